#include "core/storage/hit_history.h"

#include <QDir>
#include <QStringDecoder>

#include "core/records/program_error.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"

namespace kugidama {

namespace {

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason) {
    const QString text = QStringLiteral("%1 %2: %3")
                             .arg(QDir::toNativeSeparators(path), QString::fromUtf8(what), reason);
    throw ProgramError(text.toStdString());
}

}  // namespace

void ParseHitHistory(const QByteArray& bytes, HitHistory& history) {
    qsizetype end = bytes.indexOf('\x1A');
    if (end < 0) {
        end = bytes.size();
    }
    qsizetype pos = 0;
    while (pos < end && history.count < HitHistory::kCapacity) {
        qsizetype cr = bytes.indexOf('\r', pos);
        if (cr < 0 || cr > end) {
            cr = end;
        }
        AddHitLine(history, bytes.sliced(pos, cr - pos).toStdString());
        pos = cr + 1;
        if (pos < end && bytes[pos] == '\n') {
            ++pos;
        }
    }
}

void LoadHitHistory(HitHistory& history, const QString& path, int allcount) {
    history.count = 0;
    if (allcount <= 0) {
        return;
    }
    const DataFileRead read = ReadDataFile(path, kHistoryFileSizeLimit);
    if (read.outcome == DataFileRead::Outcome::kRefused) {
        Fail("を読み込めません", path, read.reason);
    }
    ParseHitHistory(read.bytes, history);
}

void SaveHitHistory(const HitHistory& history, const QString& path) {
    QByteArray bytes;
    for (int i = 0; i < history.count; ++i) {
        const std::string& line = history.lines[static_cast<std::size_t>(i)];
        bytes.append(line.data(), static_cast<qsizetype>(line.size()));
        bytes.append("\r\n", 2);
    }
    const DataFileWrite write = WriteDataFile(path, bytes);
    if (!write.written) {
        Fail("に書き込めません", path, write.reason);
    }
}

QString DecodeHitLine(const std::string& line) {
    QStringDecoder decoder("windows-932");
    return decoder(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace kugidama
