/*
 * Decodes one line's bytes from windows-932, with a fresh decoder for each call.
 */
#include "qt/saver/hit_line_text.h"

#include <QStringDecoder>

namespace kugidama {

QString DecodeHitLine(const std::string& line) {
    QStringDecoder decoder("windows-932");
    return decoder(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
}

}  // namespace kugidama
