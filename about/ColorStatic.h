#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>

#include <optional>

/// A static text with its own font, text colour, background and hover cursor.
class CColorStatic : public QLabel {
    Q_OBJECT

public:
    /// An empty static in the parent's font, window-text colour and window background.
    explicit CColorStatic(QWidget* parent = nullptr);
    ~CColorStatic() override;

    /// Bold (weight 700) or normal (400), keeping the other font settings.
    void SetBold(bool bold);
    /// Character height in pixels, keeping the other font settings.
    void SetFontHeight(int pixels);
    /// Underline on or off, keeping the other font settings.
    void SetUnderline(bool underline);
    /// Makes `font` the control's own font and repaints.
    void ApplyFont(const QFont& font);
    /// Replaces the background colour.
    void SetBkColor(const QColor& color);
    /// The cursor shown over the control; it also makes the control take clicks. None restores
    /// the parent's cursor.
    void SetHoverCursor(const std::optional<QCursor>& cursor);
    /// The cursor set by SetHoverCursor, if any.
    const std::optional<QCursor>& HoverCursor() const { return m_hCursor; }
    /// The background colour.
    QColor BkColor() const { return m_crBack; }

    /// Text colour; the owner sets it directly.
    QColor m_crText;

protected:
    /// Paints the background colour and the text in m_crText.
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_crBack;
    std::optional<QCursor> m_hCursor;
};
