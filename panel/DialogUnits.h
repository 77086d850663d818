#pragma once

#include <QRect>

class QFont;
class QWidget;

/// Converts dialog-template units to pixels for one font, as Windows does for dialogs:
/// x = dlu × average character width / 4, y = dlu × character height / 8.
class DialogUnits {
public:
    /// Measures `font`: the average width of the 52 Latin letters, rounded, and the line height.
    explicit DialogUnits(const QFont& font);

    /// Pixels of `dlu` horizontal dialog units.
    int X(int dlu) const;
    /// Pixels of `dlu` vertical dialog units.
    int Y(int dlu) const;
    /// The pixel rectangle of a template control at (x, y) with size cx × cy, all in dialog units.
    QRect Rect(int x, int y, int cx, int cy) const;

    /// Average character width in pixels (the horizontal base unit).
    int BaseX() const { return m_nBaseX; }
    /// Character height in pixels (the vertical base unit).
    int BaseY() const { return m_nBaseY; }

private:
    int m_nBaseX; ///< average character width, pixels
    int m_nBaseY; ///< character height, pixels
};

/// Places a text control (label, check box, radio button) at its template rectangle in pixels,
/// widened and vertically centred where its text would otherwise be clipped.
void PlaceText(QWidget* control, const QRect& rc);
