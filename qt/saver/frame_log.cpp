#include "qt/saver/frame_log.h"

#include <QDir>
#include <QSaveFile>
#include <chrono>

#include "core/records/program_error.h"

namespace kugidama {

namespace {

// A minute of ticks, so that a measured run does not grow its list while it is measured.
constexpr std::size_t kReservedEntries = 60 * 50 + 1;

}  // namespace

FrameLog::FrameLog(QString path) : path_(std::move(path)) {
    if (Enabled()) {
        entries_.reserve(kReservedEntries);
    }
}

void FrameLog::Record(Kind kind) {
    if (!Enabled()) {
        return;
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    Record(kind, std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

void FrameLog::Record(Kind kind, std::int64_t microseconds) {
    if (Enabled()) {
        entries_.push_back({kind, microseconds});
    }
}

void FrameLog::Write() const {
    if (!Enabled()) {
        return;
    }
    QByteArray text;
    text.reserve(static_cast<qsizetype>(entries_.size()) * 24);
    for (const Entry& entry : entries_) {
        text += entry.kind == Kind::kFirst ? "first " : "tick ";
        text += QByteArray::number(static_cast<qlonglong>(entry.microseconds));
        text += '\n';
    }
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw ProgramError(QStringLiteral("%1 に書き込めません: %2")
                               .arg(QDir::toNativeSeparators(path_), file.errorString())
                               .toStdString());
    }
}

}  // namespace kugidama
