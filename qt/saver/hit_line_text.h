// A big-hit line as the list box shows it. The core keeps each line as the Shift-JIS (code page
// 932) bytes the history file holds; only the list box turns them into text.
#pragma once

#include <QString>
#include <string>

namespace kugidama {

QString DecodeHitLine(const std::string& line);

}  // namespace kugidama
