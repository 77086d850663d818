#pragma once

#include <QListView>

class CLayoutThrottle;

/// The list view used for the icon, small-icon and list modes. Icon modes normally put the
/// text under the icon; the small-icon mode puts it beside the icon, as in the list mode.
/// Its re-layouts are spaced out while a large list grows (see CLayoutThrottle).
class CIconListView : public QListView {
    Q_OBJECT

public:
    /// A list view with the text under the icon.
    explicit CIconListView(QWidget* parent = nullptr);
    /// Puts the item text beside the icon (true) or under it (false).
    void SetTextBesideIcon(bool beside);
    /// Places one item's icon at `position` (content coordinates), as dragging it does.
    void MoveItem(const QModelIndex& index, const QPoint& position);
    /// Lays out rows appended since the last layout now.
    void FlushPendingLayout();

protected:
    /// Applies the text position to every item's style option.
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    /// Appends at the end of a large list wait for the throttled layout.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;

private:
    bool m_bTextBeside = false;
    CLayoutThrottle* m_pThrottle;
};
