// The day's big-hit list: how one line is built, and how the lines travel through the history
// file from one saver run to the next. Lines are Shift-JIS (code page 932) bytes from the moment
// they are built; only the list box decodes them, so the file always gets back exactly what it
// gave.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTime>
#include <string>

#include "core/records/hit_history_record.h"
#include "core/records/settings_record.h"

namespace kugidama {

// The four pieces of a line, each as Shift-JIS bytes. Joined they make 30 columns in a font where a
// full-width character takes two, so they stand under the list panel's column heads.

// Three full-width copies of the symbol's name, a full-width blank and an ASCII blank.
std::string HitSymbolPiece(int theme, int symbol);
// The spin count right-aligned in five characters; a longer number is written whole.
std::string HitCountPiece(int count);
// The mode the hit was drawn in: time-short (type D only), probability-change, or blanks.
std::string HitModePiece(int speck, bool kakuhenMode);
// H:mm:ss on the 24-hour clock; a one-digit hour gets a blank in front to keep the width.
std::string HitTimePiece(const QTime& time);

// The whole line of a big hit on `leftSymbol`. The count is the day's spins since the last big hit
// when the list is kept across runs, else this run's.
std::string BuildHitLine(const Settings& settings, int sessionSpins, bool kakuhenMode,
                         int leftSymbol, const QTime& time);

// Adds the line as the newest; false, and nothing kept, once the list holds its 1000 lines.
bool AddHitLine(HitHistory& history, std::string line);

// Empties the list, then reads the history file into it when the file is there and the day has
// counted spins already (a new day starts with allcount 0, so an earlier day's file is never read).
// Lines beyond the list's capacity are ignored. Throws ProgramError with the reason when something
// is there but cannot be read: no regular file, unreadable, or far larger than any history.
void LoadHitHistory(HitHistory& history, const QString& path, int allcount);

// Splits the bytes of a history file into lines: a line runs up to its CR, an LF right after the
// CR is skipped, and a 0x1A byte or the end of the data ends the file; a last line without CR LF is
// still a line.
void ParseHitHistory(const QByteArray& bytes, HitHistory& history);

// Replaces the history file with the lines in use, each followed by CR LF. The file is replaced in
// one step, so a failed write leaves the previous file as it was. Throws ProgramError with the
// reason; something there that is not a regular file (a device, a pipe) is never replaced.
void SaveHitHistory(const HitHistory& history, const QString& path);

// A line as the list box shows it.
QString DecodeHitLine(const std::string& line);

}  // namespace kugidama
