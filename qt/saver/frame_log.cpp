/*
 * Collects picture times in memory while a path is set and writes them out as one text on request.
 */
#include "qt/saver/frame_log.h"

#include <QDir>
#include <QSaveFile>

#include "core/records/program_error.h"

namespace kugidama {

FrameLog::FrameLog(QString path) : path_(std::move(path)) {
    // times_ holds a value exactly when Enabled() is true; Write() relies on this when it
    // dereferences times_ unchecked.
    if (Enabled()) {
        times_.emplace();
    }
}

void FrameLog::Record(Kind kind) {
    if (times_) {
        times_->Record(kind);
    }
}

void FrameLog::Record(Kind kind, std::int64_t microseconds) {
    if (times_) {
        times_->Record(kind, microseconds);
    }
}

void FrameLog::Write() const {
    if (!Enabled()) {
        return;
    }
    const QByteArray text = QByteArray::fromStdString(times_->Text());
    QSaveFile file(path_);
    // QSaveFile writes to a temporary file and replaces the target only in commit().
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        throw ProgramError(QStringLiteral("%1 に書き込めません: %2")
                               .arg(QDir::toNativeSeparators(path_), file.errorString())
                               .toStdString());
    }
}

}  // namespace kugidama
