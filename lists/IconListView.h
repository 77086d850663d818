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
    /// Lays out all items (and notes whether that happened at the size actually shown).
    void doItemsLayout() override;

protected:
    /// Applies the text position to every item's style option.
    void initViewItemOption(QStyleOptionViewItem* option) const override;
    /// Appends at the end of a large list wait for the throttled layout.
    void rowsInserted(const QModelIndex& parent, int start, int end) override;
    /// A layout made while hidden is made again once the view has its real size.
    void resizeEvent(QResizeEvent* event) override;
    /// As resizeEvent, for a view shown at the size it already had.
    void showEvent(QShowEvent* event) override;

private:
    void LayOutIfMadeHidden();

    bool m_bTextBeside = false;
    bool m_bLaidOutShown = false;
    CLayoutThrottle* m_pThrottle;
};
