/*
 * Derives two base units from a font's metrics once, then scales template coordinates by them with
 * rounding; PlaceText afterwards enlarges a control whose text needs more room.
 */
#include "DialogUnits.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

namespace {

// Windows' MulDiv: the product over the divisor, rounded half away from zero.
int MulDiv(int number, int numerator, int denominator) {
    // Widened before multiplying, so the product cannot overflow an int.
    const long long product = static_cast<long long>(number) * numerator;
    // Half the divisor turns truncation into rounding: 55 * 7 / 4 is (385 + 2) / 4 = 96, and -6 /
    // 4 is (-6 - 2) / 4 = -2.
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

} // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Windows averages the 52 letters as (width / 26 + 1) / 2, rounding to whole pixels.
    m_nBaseX = qMax(1, (width / 26 + 1) / 2);
    m_nBaseY = qMax(1, metrics.height());
}

int DialogUnits::X(int dlu) const {
    return MulDiv(dlu, m_nBaseX, 4);
}

int DialogUnits::Y(int dlu) const {
    return MulDiv(dlu, m_nBaseY, 8);
}

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const {
    return QRect(X(x), Y(y), X(cx), Y(cy));
}

void PlaceText(QWidget* control, const QRect& rc) {
    const QSize hint = control->sizeHint();
    const int height = std::max(rc.height(), hint.height());
    // A 10-pixel rectangle with a 16-pixel hint moves up by 3, keeping its centre.
    control->setGeometry(rc.x(), rc.y() + (rc.height() - height) / 2,
                         std::max(rc.width(), hint.width()), height);
}
