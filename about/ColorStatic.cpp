/*
 * Paints a label's plain text in its own font and colours in place of QLabel's drawing. The
 * setters store a change and, for font and background, request a repaint; m_crText is a public
 * field, so writing it requests none.
 */
#include "about/ColorStatic.h"

#include <QPaintEvent>
#include <QPainter>

// Both colours are taken from the palette once; later palette changes do not reach them.
CColorStatic::CColorStatic(QWidget* parent)
    : QLabel(parent), m_crText(palette().color(QPalette::WindowText)),
      m_crBack(palette().color(QPalette::Window)) {}

CColorStatic::~CColorStatic() = default;

// Starts from the current font, so calls to the font setters add up in any order.
void CColorStatic::SetBold(bool bold) {
    QFont changed = font();
    changed.setWeight(bold ? QFont::Bold : QFont::Normal);
    ApplyFont(changed);
}

void CColorStatic::SetFontHeight(int pixels) {
    QFont changed = font();
    changed.setPixelSize(pixels);
    ApplyFont(changed);
}

void CColorStatic::SetUnderline(bool underline) {
    QFont changed = font();
    changed.setUnderline(underline);
    ApplyFont(changed);
}

void CColorStatic::ApplyFont(const QFont& font) {
    setFont(font);
    update();
}

void CColorStatic::SetBkColor(const QColor& color) {
    m_crBack = color;
    update();
}

void CColorStatic::SetHoverCursor(const std::optional<QCursor>& cursor) {
    m_hCursor = cursor;
    if (cursor)
        setCursor(*cursor);
    else
        unsetCursor();
}

void CColorStatic::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), m_crBack);
    painter.setFont(font());
    painter.setPen(m_crText);
    const int flags = static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
    painter.drawText(contentsRect(), flags, text());
}
