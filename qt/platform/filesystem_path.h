// The core names files by std::filesystem::path; Qt's file classes and messages take QString.
// Both ways go through the system's own file name encoding, so a name comes back as it went.
#pragma once

#include <QString>
#include <filesystem>

namespace kugidama::platform {

QString QStringFromPath(const std::filesystem::path& path);
std::filesystem::path PathFromQString(const QString& text);

}  // namespace kugidama::platform
