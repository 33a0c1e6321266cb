// Runs another program to its end, for tests that try a built program (the saver, kugidama-sim,
// the picture generator) or a system tool as a user would. The program gets its arguments as a
// list, never through a shell, so no path or argument is read as shell syntax.
#pragma once

#include <functional>
#include <utility>

#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kugidama::testing {

struct ProgramRun {
    // False when the program could not be started or did not end within the limit (it is
    // killed then, and the fields below keep their defaults).
    bool finished = false;
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray out;
    QByteArray errors;

    // Ended by itself with status `expected`.
    bool EndedWith(int expected) const {
        return finished && status == QProcess::NormalExit && code == expected;
    }
};

// How a program is run: ProgramOptions().Environment(env).LimitMs(10000) and so on.
struct ProgramOptions {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Run in the child before the program (e.g. to lower a limit or hold a signal).
    std::function<void()> prepare;
    int limitMs = 60000;

    ProgramOptions& Environment(const QProcessEnvironment& value) {
        environment = value;
        return *this;
    }
    ProgramOptions& Prepare(std::function<void()> value) {
        prepare = std::move(value);
        return *this;
    }
    ProgramOptions& LimitMs(int value) {
        limitMs = value;
        return *this;
    }
};

// Whether `program` is found on the PATH.
inline bool Installed(const char* program) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty();
}

inline ProgramRun RunProgram(const QString& program, const QStringList& arguments,
                             const ProgramOptions& options = {}) {
    QProcess process;
    process.setProcessEnvironment(options.environment);
    if (options.prepare) {
        process.setChildProcessModifier(options.prepare);
    }
    process.start(program, arguments);
    ProgramRun run;
    if (!process.waitForFinished(options.limitMs)) {
        process.kill();
        process.waitForFinished(5000);
        return run;
    }
    run.finished = true;
    run.status = process.exitStatus();
    run.code = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.errors = process.readAllStandardError();
    return run;
}

}  // namespace kugidama::testing
