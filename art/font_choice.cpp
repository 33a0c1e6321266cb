#include "art/font_choice.h"

#include <QFontInfo>

#include <stdexcept>
#include <string>

namespace kugidama {

QFont RequireFont(const FontChoice& choice, int pixel_size, QFont::Weight weight) {
    const QString family = QString::fromLatin1(choice.family);
    QFont font(family);
    font.setPixelSize(pixel_size);
    font.setWeight(weight);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The database may list a family under several foundries ("C059 [UKWN]"); what matters is that
    // the face actually chosen is the family asked for.
    const QString chosen = QFontInfo(font).family();
    if (chosen != family && !chosen.startsWith(family + QStringLiteral(" ["))) {
        throw std::runtime_error(std::string("the font family ") + choice.family + " is missing (" +
                                 chosen.toStdString() +
                                 " would stand in); install the Debian package " +
                                 choice.debian_package);
    }
    return font;
}

}  // namespace kugidama
