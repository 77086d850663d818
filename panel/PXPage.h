#pragma once

#include <QWidget>

#include <vector>

/// What the two pages of the property sheet share: the size they are laid out for, in dialog
/// units of their font; Enter on any of their controls, which starts a comparison unless the
/// control has an Enter action of its own; and controls kept at the right edge on resizes.
class CPXPage : public QWidget {
    Q_OBJECT

public:
    /// The size the page is laid out for, in pixels of its font.
    QSize sizeHint() const override;
    /// Same as sizeHint: the page is laid out for its template size.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// Enter was pressed on a control of the page that has no Enter action of its own: start a
    /// comparison.
    void startRequested();

protected:
    /// How a control follows the page's right edge.
    enum class EdgeAnchor {
        Stretch, ///< keeps its left edge and grows or shrinks (StretchToRight)
        Move,    ///< keeps its size and moves (MoveKeepRight)
    };

    /// A page laid out for `width` × `height` dialog units.
    CPXPage(int width, int height, QWidget* parent);

    /// Sends Enter on `control` (and on a combo box's edit field) through OnEnterKey.
    void WatchEnterKey(QWidget* control);
    /// Keeps `child` at `gap` pixels from the right edge on every resize, in the order the
    /// anchors were added. Gaps are measured once, with the controls at their template places.
    void AnchorToRightEdge(QWidget* child, int gap, EdgeAnchor how);
    /// Enter on a watched control: returns true when the page acted on it itself (a browse
    /// button opens its dialog); otherwise the page requests the start. The default acts on none.
    virtual bool OnEnterKey(QObject* watched);

    /// Applies the right-edge anchors.
    void resizeEvent(QResizeEvent* event) override;
    /// Routes Enter on the watched controls (see OnEnterKey).
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Anchor {
        QWidget* child;
        int gap;
        EdgeAnchor how;
    };

    int m_nLayoutWidth;            ///< dialog units
    int m_nLayoutHeight;           ///< dialog units
    std::vector<Anchor> m_anchors; ///< applied in this order at every resize
};
