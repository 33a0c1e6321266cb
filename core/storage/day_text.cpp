#include "core/storage/day_text.h"

namespace kugidama {

std::string ShortDateText(const QDate& day, const QLocale& locale) {
    return locale.toString(day, QLocale::ShortFormat).toStdString();
}

bool DateTextNamesDay(const std::string& stored, const QDate& day, const QLocale& locale) {
    return stored == ShortDateText(day, locale) || stored == ShortDateText(day, QLocale::c());
}

}  // namespace kugidama
