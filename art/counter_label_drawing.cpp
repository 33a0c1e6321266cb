#include "art/counter_label_drawing.h"

#include <QPainter>
#include <QString>

#include "art/font_choice.h"
#include "core/display/data_counter_labels.h"

namespace kugidama {

namespace {

constexpr QRgb kAmber = qRgb(255, 168, 0);

}  // namespace

QImage DrawCounterLabels() {
    const int count = static_cast<int>(kCounterLabelTexts.size());
    // Drawn in grey levels first, then every pixel either lit or dark: an LED has no half tones,
    // and a whole-multiple enlargement keeps such edges crisp.
    QImage grey(kLabelCellWidth, kLabelCellHeight * count, QImage::Format_RGB32);
    grey.fill(qRgb(0, 0, 0));
    QPainter painter(&grey);
    painter.setFont(RequireFont(kJapaneseLabelFont, 14, QFont::Normal));
    painter.setPen(QColor(255, 255, 255));
    for (int i = 0; i < count; ++i) {
        const QRect cell(0, i * kLabelCellHeight, kLabelCellWidth, kLabelCellHeight);
        painter.drawText(
            cell, Qt::AlignLeft | Qt::AlignVCenter,
            QString::fromUtf8(
                kCounterLabelTexts[static_cast<std::size_t>(i)].data(),
                static_cast<qsizetype>(kCounterLabelTexts[static_cast<std::size_t>(i)].size())));
    }
    painter.end();
    QImage labels(grey.size(), QImage::Format_RGB32);
    for (int y = 0; y < grey.height(); ++y) {
        for (int x = 0; x < grey.width(); ++x) {
            labels.setPixel(x, y, qGreen(grey.pixel(x, y)) >= 110 ? kAmber : qRgb(0, 0, 0));
        }
    }
    return labels;
}

}  // namespace kugidama
