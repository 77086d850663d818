#pragma once

#include <QMargins>
#include <QWidget>

class CFileListView;
class DialogUnits;
class CPXPageAdditional;
class CPXPageSelectFolder;
class CPXPropertySheet;
class CProgressAnimation;
class QKeyEvent;
class QPushButton;
class QSplitter;

/// Ideal widths of the two result lists.
struct ColumnWidths {
    int left;  ///< pixels of the left list
    int right; ///< pixels of the right list
};

/// Smallest width either result list is given.
inline constexpr int kMinListWidth = 20;

/// The left list's share of the lists' total width: c0 / (c0 + c1); `fallback` when the total
/// is not positive (the share has no value then).
double LeftShare(int c0, int c1, double fallback);

/// Widths that keep the share `share` of the total `total`: total × share and
/// total × (1 − share), each truncated toward zero and at least kMinListWidth.
ColumnWidths SplitByShare(double share, int total);

/// Height given to the panel below the lists: `wanted` kept within [kMinBottomPanelHeight,
/// available − kMinListsHeight], so that neither the panel nor the lists disappear; 0 when
/// `available` has no room for both.
int FitBottomPanelHeight(int wanted, int available);
/// Least height of the panel below the lists, and of the lists above it.
inline constexpr int kMinBottomPanelHeight = 40;
inline constexpr int kMinListsHeight = 60;

/// The main window's working surface: the two-page property sheet at the top left, the four
/// command buttons and the progress animation kept at the right edge, and below the sheet the
/// splitter with the two result lists, hidden until the first comparison. The bar runs no
/// command itself: it asks the main window through commandRequested(). User interface thread.
class CPXDialogBar : public QWidget {
    Q_OBJECT

public:
    /// Builds the sheet (both pages initialised), the buttons, the animation and the hidden
    /// splitter; restores the lists' columns and widths from the INI file. Give the main window
    /// as `parent`, so that the pages reach its title.
    explicit CPXDialogBar(QWidget* parent);
    ~CPXDialogBar() override;

    /// The property sheet holding both pages.
    CPXPropertySheet* GetSheet() const;
    /// The folder page ("Выбор папок и файлов").
    CPXPageSelectFolder* GetPageSelectFolder() const;
    /// The options page ("Дополнительно").
    CPXPageAdditional* GetPageAdditional() const;

    /// The command button with id Cmd::Start … Cmd::Compare, or nullptr for another id.
    QPushButton* GetButton(int id) const;
    /// Enables or disables the command button `id` (other ids are ignored).
    void SetButtonEnabled(int id, bool enabled);
    /// The progress animation (control 1030).
    CProgressAnimation* GetAnimation() const;

    /// The result list in splitter column `column`: 0 the left list, 1 the right list.
    CFileListView* GetListPane(int column) const;
    /// The splitter holding the two lists.
    QSplitter* GetSplitter() const;
    /// True when the splitter with the lists is shown.
    bool IsSplitterVisible() const;
    /// Shows or hides the splitter and lays it out at once.
    void ShowSplitter(bool show);

    /// Puts `panel` (made a child of the bar) below the lists: shown with them while wanted,
    /// with the height read from the INI file ("Window", "CandidatePanelHeight").
    void SetBottomPanel(QWidget* panel);
    /// Shows (while the lists are shown) or hides the panel below the lists.
    void SetBottomPanelWanted(bool wanted);
    /// Whether the panel below the lists is wanted (shown whenever the lists are).
    bool IsBottomPanelWanted() const { return m_bBottomWanted; }
    /// Asks for a height of the panel below the lists; it is kept within the room there.
    void SetBottomPanelHeight(int height);
    /// The height asked for the panel below the lists.
    int GetBottomPanelHeight() const { return m_nBottomHeight; }
    /// Height the panel below the lists adds to the lists' room when it is wanted (its asked
    /// height and the gap above it), else 0: what a window expanding for the lists adds.
    int GetBottomPanelExtra() const;

    /// Height the bar needs: the template height while the lists are shown, else the sheet's
    /// height plus its margins above and below (sheet height + 17).
    int GetRequiredHeight() const;
    /// Width of the bar's template in pixels; the bar is never made narrower.
    int GetDefaultWidth() const;
    /// Height of the bar's template in pixels.
    int GetDefaultHeight() const;

    /// true: plays the animation endlessly, then asks for one idle pass (idleRequested);
    /// false: stops it and shows its first frame.
    void PlayAnimation(bool play);
    /// Writes both lists' widths to "Window" (only once the lists have been laid out with a
    /// positive width) and always both lists' column settings ("Left list", "Right list"),
    /// and the height and shown state of the panel below the lists when there is one.
    void SaveLayout();

    /// True once the splitter has had a positive total width.
    bool ColumnsSized() const { return m_bColumnsSized; }

    /// The template width and the required height.
    QSize sizeHint() const override;
    /// Same as sizeHint: the bar is laid out for its template.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    /// A button was clicked, or Enter was pressed on it: the main window runs command `id`
    /// when that command is enabled.
    void commandRequested(int id);
    /// Emitted once by PlayAnimation(true): run one pass of idle processing now.
    void idleRequested();

protected:
    /// Keeps buttons, animation and sheet anchored and the lists' share of the width.
    void resizeEvent(QResizeEvent* event) override;
    /// Tab from the last enabled button to the left list; Enter on a button.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateButtons(const DialogUnits& du);
    void CreateAnimation(const DialogUnits& du);
    void CreateSplitter();
    void RestoreListWidths();
    void KeepColumnClearOfSheet();
    void MeasureGaps();
    void LayOut(int cx, int cy);
    void LayOutSplitter(int cx, int cy);
    int ListsTotalWidth() const;
    void ApplyWidths(int left, int total);
    int LastEnabledButton() const;
    bool HandleButtonKey(int index, const QKeyEvent* key);

    CPXPropertySheet* m_pSheet = nullptr;
    QSplitter* m_pSplitter = nullptr;
    CProgressAnimation* m_pAnimation = nullptr;
    QPushButton* m_pButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_nDefaultWidth = 0;                ///< template width, pixels
    int m_nDefaultHeight = 0;               ///< template height, pixels
    int m_nGapButtons = -1;                 ///< right gap of the buttons, -1 until measured
    int m_nGapSheet = -1;                   ///< right gap of the property sheet, -1 until measured
    int m_nGapAnimation = -1;               ///< right gap of the animation, -1 until measured
    QMargins m_rcSheetMargins{4, 10, 0, 7}; ///< left/top place the sheet; bottom: space below it
    QMargins m_rcListMargins{0, 2, 0, 0};   ///< around the splitter, below the sheet's margin
    bool m_bColumnsSized = false;           ///< the splitter has had a positive total width
    bool m_bSplitterPlaced = false;         ///< the splitter has been laid out while shown
    int m_nIdealLeft = 0;                   ///< left width restored from the INI file
    int m_nIdealRight = 0;                  ///< right width restored from the INI file
    double m_dLastShare = 0.5;              ///< share used when the widths read add up to nothing
    QWidget* m_pBottomPanel = nullptr;      ///< the panel below the lists, or null
    bool m_bBottomWanted = true;            ///< the panel below the lists is shown with them
    int m_nBottomHeight = 110;              ///< height asked for the panel below the lists
};
