// What every fuzz target shares: a check that stops the run when a property does not hold, and a
// scratch folder for the targets that go through the disk.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace kugidama::fuzz {

// Stops the fuzzer with the broken property, so libFuzzer keeps the input as a crash.
inline void Require(bool holds, const char* property) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// `name` in a folder of the run's own, in memory where the system has such a folder: a save
// flushes its file to the disk, and on a real disk that would make the run a hundred times slower.
// A crash leaves the folder behind, so scripts/fuzz.sh names a parent (KUGIDAMA_FUZZ_SCRATCH) that
// it removes afterwards.
inline QString ScratchFilePath(const QString& name) {
    static QTemporaryDir folder([] {
        QString parent = qEnvironmentVariable("KUGIDAMA_FUZZ_SCRATCH");
        if (parent.isEmpty()) {
            parent = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm")
                                                               : QDir::tempPath();
        }
        return parent + QStringLiteral("/kugidama-fuzz-XXXXXX");
    }());
    Require(folder.isValid(), "a scratch folder can be made");
    return folder.filePath(name);
}

}  // namespace kugidama::fuzz
