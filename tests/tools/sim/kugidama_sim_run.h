// kugidama-sim run to its end as a user would run it, with what it printed as text.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QProcess>
#include <QStringList>

#include "tests/program_run.h"

namespace kugidama::testing {

struct SimRun {
    int exitStatus = -1;  // -1 when it did not end by itself
    std::string out;
    std::string err;
    std::vector<std::string> lines;  // out, line by line
};

inline SimRun RunSim(const QStringList& arguments) {
    const ProgramRun program = RunProgram(QStringLiteral(KUGIDAMA_SIM_PATH), arguments);
    SimRun run;
    if (program.finished && program.status == QProcess::NormalExit) {
        run.exitStatus = program.code;
    }
    run.out = program.out.toStdString();
    run.err = program.errors.toStdString();
    for (const QByteArray& line : program.out.split('\n')) {
        run.lines.push_back(line.toStdString());
    }
    // The last line ends with its line break: nothing stands after it.
    if (!run.lines.empty() && run.lines.back().empty()) {
        run.lines.pop_back();
    }
    return run;
}

// kugidama-sim refuses `arguments`: it names `problem`, then prints `usage`, both on stderr,
// prints nothing on stdout and ends with status 2.
inline void ExpectRefused(const QStringList& arguments, const std::string& problem,
                          const std::string& usage) {
    SCOPED_TRACE(arguments.join(' ').toStdString());
    const SimRun run = RunSim(arguments);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "kugidama-sim: " + problem + "\n" + usage);
}

}  // namespace kugidama::testing
