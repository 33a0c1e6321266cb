// Starts a virtual X server (Xvfb) of a test's own, on a display number the server picks itself.
#pragma once

#include <optional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace kugidama::testing {

// Starts Xvfb in `server` with `screens` (e.g. {"-screen", "0", "1024x768x24"}) and gives its
// display (":N") once it accepts connections; nothing when it did not come up within ten seconds.
// The caller owns the process and ends it.
//
// Xvfb picks a free display number itself and writes it to its standard output: choosing one
// here would race with X tests running beside this one. Its warnings go nowhere: a pipe nobody
// reads would fill up and stall the server. With -noreset it stays as it is when its last client
// leaves: a reset drops a client that connects meanwhile (a screenshot taken before the saver had
// connected made the saver fail to open the display, now and then), and a reset of a server with
// two screens can crash it.
inline std::optional<QString> StartVirtualXServer(QProcess& server, const QStringList& screens) {
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start("Xvfb", QStringList{"-displayfd", "1", "-noreset", "-nolisten", "tcp"} + screens);
    if (!server.waitForStarted(5000)) {
        return std::nullopt;
    }
    QByteArray announced;
    QElapsedTimer waited;
    waited.start();
    while (!announced.contains('\n') && waited.elapsed() < 10000 &&
           server.state() == QProcess::Running) {
        server.waitForReadyRead(100);
        announced += server.readAllStandardOutput();
    }
    if (!announced.contains('\n')) {
        return std::nullopt;
    }
    return QString(":%1").arg(QString::fromLatin1(announced).trimmed());
}

}  // namespace kugidama::testing
