#include "core/storage/hit_history.h"

#include <QDir>
#include <QStringDecoder>

#include "core/engine/machine_types.h"
#include "core/engine/reel_motion.h"
#include "core/records/reel_themes.h"
#include "core/storage/data_file_reading.h"
#include "core/storage/data_file_writing.h"
#include "core/records/program_error.h"

namespace kugidama {

namespace {

// Shift-JIS codes of the characters a line is made of.
constexpr char kFullWidthBlank[] = "\x81\x40";
constexpr char kTimeShortWord[] = "\x8E\x9E\x92\x5A\x92\x86";  // 時短中
constexpr char kKakuhenWord[] = "\x8A\x6D\x95\xCF\x92\x86";    // 確変中

std::string TwoBytes(unsigned code) {
    return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
}

// The Shift-JIS code of a symbol's name, or 0 when the theme or symbol has none.
unsigned SymbolNameCode(int theme, int symbol) {
    const ReelTheme* row = FindReelTheme(theme);
    if (row == nullptr || symbol < 0 || symbol >= kSymbolsPerReel) {
        return 0;
    }
    return row->symbolNames[static_cast<std::size_t>(symbol)];
}

[[noreturn]] void Fail(const char* what, const QString& path, const QString& reason) {
    const QString text = QStringLiteral("%1 %2: %3")
                             .arg(QDir::toNativeSeparators(path), QString::fromUtf8(what), reason);
    throw ProgramError(text.toStdString());
}

}  // namespace

std::string HitSymbolPiece(int theme, int symbol) {
    const unsigned code = SymbolNameCode(theme, symbol);
    // A theme or symbol without a name keeps the piece's width with blanks.
    const std::string name = code != 0 ? TwoBytes(code) : std::string(kFullWidthBlank);
    return name + name + name + kFullWidthBlank + " ";
}

std::string HitCountPiece(int count) {
    std::string digits = std::to_string(count);
    if (digits.size() < 5) {
        digits.insert(0, 5 - digits.size(), ' ');
    }
    return digits;
}

std::string HitModePiece(int speck, bool kakuhenMode) {
    if (kakuhenMode && MachineTypeFor(speck).timeShortSpins > 0) {
        return std::string(" ") + kTimeShortWord + " ";
    }
    if (kakuhenMode) {
        return std::string(" ") + kKakuhenWord + " ";
    }
    return std::string(" ") + kFullWidthBlank + kFullWidthBlank + kFullWidthBlank + " ";
}

std::string HitTimePiece(const QTime& time) {
    std::string text = time.toString(QStringLiteral("H:mm:ss")).toStdString();
    if (text.size() == 7) {
        text.insert(0, 1, ' ');
    }
    return text;
}

std::string BuildHitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                         int leftSymbol, const QTime& time) {
    const int count = settings.keep ? settings.hamaricount : sessionSpins;
    return HitSymbolPiece(settings.digital, leftSymbol) + HitCountPiece(count) +
           HitModePiece(settings.speck, kakuhenMode) + HitTimePiece(time);
}

bool AddHitLine(HitHistory& history, std::string line) {
    if (history.count >= HitHistory::kCapacity) {
        return false;
    }
    history.lines[static_cast<std::size_t>(history.count)] = std::move(line);
    ++history.count;
    return true;
}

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
