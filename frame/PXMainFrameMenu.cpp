// The main menu, its accelerators, the command update pass and the routing of the menu
// commands to the two result lists.

#include "PXMainFrame.h"

#include "ListInsight.h"
#include "ResultsExport.h"

#include "lists/FileListView.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "res/CommandIds.h"
#include "res/InsightStrings.h"
#include "res/Strings.h"
#include "settings/CompareSettings.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace {

bool IsViewCommand(int id) {
    switch (id) {
    case Cmd::ViewLargeIcons:
    case Cmd::ViewSmallIcons:
    case Cmd::ViewList:
    case Cmd::ViewDetails:
        return true;
    default:
        return false;
    }
}

bool IsSortCommand(int id) {
    switch (id) {
    case Cmd::SortByName:
    case Cmd::SortByFolder:
    case Cmd::SortByType:
    case Cmd::SortBySize:
    case Cmd::SortByDate:
        return true;
    default:
        return false;
    }
}

// The commands that act on the selected items of the lists.
bool IsSelectionCommand(int id) {
    switch (id) {
    case Cmd::CreateLink:
    case Cmd::Delete:
    case Cmd::Rename:
    case Cmd::Properties:
    case Cmd::OpenContainingFolder:
    case Cmd::EditCut:
    case Cmd::EditCopy:
        return true;
    default:
        return false;
    }
}

int ViewModeOf(int id) {
    switch (id) {
    case Cmd::ViewLargeIcons:
        return CFileListView::ModeIcon;
    case Cmd::ViewSmallIcons:
        return CFileListView::ModeSmallIcon;
    case Cmd::ViewList:
        return CFileListView::ModeList;
    default:
        return CFileListView::ModeReport;
    }
}

int SortColumnOf(int id) {
    switch (id) {
    case Cmd::SortByFolder:
        return 1;
    case Cmd::SortBySize:
        return 2;
    case Cmd::SortByType:
        return 3;
    case Cmd::SortByDate:
        return 4;
    default:
        return 0;
    }
}

bool ShowsIcons(const CFileListView* list) {
    const int mode = list->GetViewMode();
    return mode == CFileListView::ModeIcon || mode == CFileListView::ModeSmallIcon;
}

} // namespace

// --- Building the menu -----------------------------------------------------------------------

QMenu* CPXMainFrame::AddMenu(const char* title) {
    QMenu* menu = menuBar()->addMenu(QString::fromUtf8(title));
    connect(menu, &QMenu::aboutToShow, this, &CPXMainFrame::UpdateCommandUI);
    ShowMenuPrompts(menu);
    // Once the menu closes, the message pane shows the idle text.
    connect(menu, &QMenu::aboutToHide, this,
            [this] { m_pMessagePane->setText(QString::fromUtf8(Str::IdleText)); });
    return menu;
}

// While a menu is open the message pane shows the highlighted item's prompt. None of our items
// has one (the standard commands' prompts would be English), so the pane is empty.
void CPXMainFrame::ShowMenuPrompts(QMenu* menu) {
    const auto clear = [this] { m_pMessagePane->setText(QString()); };
    connect(menu, &QMenu::aboutToShow, this, clear);
    connect(menu, &QMenu::hovered, this, clear);
}

// A text's part after "\t" is shown in the menu's shortcut column; it registers no shortcut.
QAction* CPXMainFrame::AddCommand(QMenu* menu, int id, const char* text) {
    auto* action = new QAction(QString::fromUtf8(text), this);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    if (menu != nullptr)
        menu->addAction(action);
    addAction(action);
    m_actions[id] = action;
    return action;
}

void CPXMainFrame::CreateMenus() {
    QMenu* file = AddMenu("&Файл");
    AddCommand(file, Cmd::CreateLink, "Создать &ярлык");
    AddCommand(file, Cmd::Delete, "&Удалить");
    AddCommand(file, Cmd::Rename, "Переи&меновать");
    AddCommand(file, Cmd::Properties, "Сво&йства");
    file->addSeparator();
    AddCommand(file, Cmd::OpenContainingFolder, "Открыть содер&жащую объект папку");
    file->addSeparator();
    AddCommand(file, Cmd::ExportResults, "&Экспорт результатов...");
    file->addSeparator();
    AddCommand(file, Cmd::AppExit, "&Закрыть");

    QMenu* edit = AddMenu("&Правка");
    AddCommand(edit, Cmd::EditUndo, "О&тменить\tCtrl+Z");
    edit->addSeparator();
    AddCommand(edit, Cmd::EditCut, "&Вырезать\tCtrl+X");
    AddCommand(edit, Cmd::EditCopy, "&Копировать\tCtrl+C");
    edit->addSeparator();
    AddCommand(edit, Cmd::EditSelectAll, "Выделить в&се\tCTRL+A");
    AddCommand(edit, Cmd::InvertSelection, "Обратить в&ыделение");

    QMenu* view = AddMenu("&Вид");
    auto* modes = new QActionGroup(this);
    modes->setExclusive(true);
    modes->addAction(AddCommand(view, Cmd::ViewLargeIcons, "&Крупные значки"));
    modes->addAction(AddCommand(view, Cmd::ViewSmallIcons, "&Мелкие значки"));
    modes->addAction(AddCommand(view, Cmd::ViewList, "Спис&ок"));
    modes->addAction(AddCommand(view, Cmd::ViewDetails, "&Таблица"));
    for (QAction* action : modes->actions())
        action->setCheckable(true);
    view->addSeparator();
    QMenu* arrange = view->addMenu(QString::fromUtf8("&Упорядочить значки"));
    connect(arrange, &QMenu::aboutToShow, this, &CPXMainFrame::UpdateCommandUI);
    ShowMenuPrompts(arrange);
    AddCommand(arrange, Cmd::SortByName, "по &имени");
    AddCommand(arrange, Cmd::SortByFolder, "по &папке");
    AddCommand(arrange, Cmd::SortByType, "по &типу");
    AddCommand(arrange, Cmd::SortBySize, "по ра&змеру");
    AddCommand(arrange, Cmd::SortByDate, "по дат&е");
    arrange->addSeparator();
    AddCommand(arrange, Cmd::AutoArrange, "&автоматически")->setCheckable(true);
    AddCommand(view, Cmd::LineUpIcons, "В&ыстроить значки");
    view->addSeparator();
    AddCommand(view, Cmd::CandidatePanel, Str::MenuCandidatePanel)->setCheckable(true);
    AddCommand(view, Cmd::FolderCoverage, Str::MenuFolderCoverage);
    AddCommand(view, Cmd::WholeLeftList, Str::MenuWholeLeftList);
    AddCommand(view, Cmd::ReasonColumn, Str::MenuReasonColumn)->setCheckable(true);
    AddCommand(view, Cmd::FilesOnly, Str::MenuFilesOnly)->setCheckable(true);

    QMenu* options = AddMenu("П&араметры");
    AddCommand(options, Cmd::SaveResults, "&Сохранять результаты")->setCheckable(true);

    QMenu* help = AddMenu("&?");
    AddCommand(help, Cmd::AppAbout, "&О программе...");
}

// Accelerator table 120. There is deliberately no Ctrl+A, although the menu text shows it.
void CPXMainFrame::CreateAccelerators() {
    m_actions[Cmd::EditCopy]->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)});
    m_actions[Cmd::EditCut]->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_Delete), QKeySequence(Qt::CTRL | Qt::Key_X)});
    m_actions[Cmd::EditUndo]->setShortcuts(
        {QKeySequence(Qt::ALT | Qt::Key_Backspace), QKeySequence(Qt::CTRL | Qt::Key_Z)});
    // Start and Stop have no menu items; their actions live on the window only. Keypad Enter
    // matches Ctrl+Enter once Qt drops the keypad modifier.
    AddCommand(nullptr, Cmd::Start, "Start")
        ->setShortcuts(
            {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AddCommand(nullptr, Cmd::Stop, "Stop")->setShortcut(QKeySequence(Qt::Key_Escape));
    for (auto& [id, action] : m_actions)
        action->setShortcutContext(Qt::WindowShortcut);
}

QAction* CPXMainFrame::GetCommandAction(int id) const {
    const auto found = m_actions.find(id);
    return found == m_actions.end() ? nullptr : found->second;
}

// --- Enabling --------------------------------------------------------------------------------

bool CPXMainFrame::HasSelection() const {
    return ListPane(0)->HasSelectedItem() || ListPane(1)->HasSelectedItem();
}

bool CPXMainFrame::IsCommandEnabled(int id) const {
    const bool listsShown = m_wndDialogBar->IsSplitterVisible();
    if (IsViewCommand(id) || IsSortCommand(id))
        return listsShown;
    if (IsSelectionCommand(id))
        return HasSelection();
    switch (id) {
    case Cmd::Start:
    case Cmd::Reset:
        return IsRunIdle();
    case Cmd::Stop:
        return !IsRunIdle();
    case Cmd::Compare:
        return HasCompareCommand() && ListPane(0)->HasSelectedItem() &&
               ListPane(1)->HasSelectedItem();
    case Cmd::AutoArrange:
    case Cmd::LineUpIcons:
        return listsShown && ShowsIcons(ListPane(0));
    case Cmd::EditSelectAll:
    case Cmd::InvertSelection:
        return listsShown;
    case Cmd::SaveResults:
    case Cmd::FilesOnly:
    case Cmd::AppAbout:
    case Cmd::AppExit:
        return true;
    case Cmd::ExportResults:
        return IsRunIdle() && ListPane(0)->GetItemCount() + ListPane(1)->GetItemCount() > 0;
    case Cmd::CandidatePanel:
    case Cmd::ReasonColumn:
        return listsShown;
    case Cmd::FolderCoverage:
        return m_pInsight && m_pInsight->HasCoverage() && IsRunIdle();
    case Cmd::WholeLeftList:
        return m_pInsight && m_pInsight->IsLeftFiltered() && IsRunIdle();
    default:
        return false; // Cmd::EditUndo has no handler
    }
}

void CPXMainFrame::UpdateCommandUI() {
    // Start and Stop have no menu items: their actions stay enabled so that Ctrl+Enter and Esc
    // are always taken by the window (OnCommand checks them) and never reach a focused button,
    // which would run its own command on Enter.
    for (auto& [id, action] : m_actions)
        action->setEnabled(id == Cmd::Start || id == Cmd::Stop || IsCommandEnabled(id));
    UpdateMarks();
    UpdateButtons();
}

// The marks of the view commands follow the left list only.
void CPXMainFrame::UpdateMarks() {
    const CFileListView* left = ListPane(0);
    const int mode = left->GetViewMode();
    for (int id : {Cmd::ViewLargeIcons, Cmd::ViewSmallIcons, Cmd::ViewList, Cmd::ViewDetails})
        m_actions[id]->setChecked(ViewModeOf(id) == mode);
    m_actions[Cmd::AutoArrange]->setChecked(left->m_bAutoArrange);
    m_actions[Cmd::SaveResults]->setChecked(OptionsPage()->m_bSaveResults);
    m_actions[Cmd::FilesOnly]->setChecked(ReadFilesOnly());
    m_actions[Cmd::ReasonColumn]->setChecked(left->IsReasonShown());
    if (m_pInsight)
        m_actions[Cmd::CandidatePanel]->setChecked(m_pInsight->IsPanelWanted());
}

void CPXMainFrame::UpdateButtons() {
    // Enable before disable, so that a focused button that goes grey hands the focus on to an
    // enabled one.
    const int ids[] = {Cmd::Start, Cmd::Stop, Cmd::Reset, Cmd::Compare};
    for (int pass = 0; pass < 2; ++pass) {
        for (int id : ids) {
            const bool enabled = IsCommandEnabled(id);
            if (enabled == (pass == 0))
                m_wndDialogBar->SetButtonEnabled(id, enabled);
        }
    }
}

// --- Carrying out a command ------------------------------------------------------------------

void CPXMainFrame::OnCommand(int id) {
    if (!IsCommandEnabled(id))
        return;
    switch (id) {
    case Cmd::Start:
        OnStart();
        break;
    case Cmd::Stop:
        OnStop();
        break;
    case Cmd::Reset:
        OnReset();
        break;
    case Cmd::Compare:
        OnCompare();
        break;
    case Cmd::ExportResults:
        ExportResults(this, *ListPane(0), *ListPane(1));
        break;
    case Cmd::AppExit:
        close();
        break;
    case Cmd::AppAbout:
        Q_EMIT aboutRequested();
        break;
    case Cmd::SaveResults:
        OptionsPage()->m_bSaveResults = !OptionsPage()->m_bSaveResults;
        OptionsPage()->UpdateLogControls();
        break;
    case Cmd::CandidatePanel:
        m_pInsight->TogglePanel();
        break;
    case Cmd::FolderCoverage:
        m_pInsight->ShowFolderView();
        break;
    case Cmd::WholeLeftList:
        m_pInsight->ShowWholeLeftList();
        break;
    case Cmd::ReasonColumn: {
        // Both lists follow the left one; each keeps it with its own columns.
        const bool shown = !ListPane(0)->IsReasonShown();
        ListPane(0)->SetReasonShown(shown);
        ListPane(1)->SetReasonShown(shown);
        break;
    }
    case Cmd::FilesOnly:
        // Kept in the settings file at once; the next Start applies it.
        WriteFilesOnly(!ReadFilesOnly());
        break;
    default:
        if (!RunListCommand(id))
            RunViewCommand(id);
        break;
    }
    UpdateCommandUI();
}

// The file and edit commands: each list acts on its own selection, the left list first.
bool CPXMainFrame::RunListCommand(int id) {
    CFileListView* lists[2] = {ListPane(0), ListPane(1)};
    const char* verb = nullptr;
    switch (id) {
    case Cmd::CreateLink:
        verb = "link";
        break;
    case Cmd::Properties:
        verb = "properties";
        break;
    case Cmd::EditCut:
        verb = "cut";
        break;
    case Cmd::EditCopy:
        verb = "copy";
        break;
    case Cmd::Rename:
        (lists[0]->HasSelectedItem() ? lists[0] : lists[1])->EditSelectedLabel();
        return true;
    case Cmd::Delete:
    case Cmd::OpenContainingFolder:
    case Cmd::EditSelectAll:
    case Cmd::InvertSelection:
        break;
    default:
        return false;
    }
    for (CFileListView* list : lists) {
        if (verb != nullptr)
            list->InvokeVerbOnSelection(verb);
        else if (id == Cmd::Delete)
            list->DeleteSelectedFiles();
        else if (id == Cmd::OpenContainingFolder)
            list->OpenSelectedFolders();
        else if (id == Cmd::EditSelectAll)
            list->SelectAllItems();
        else
            list->InvertSelection();
    }
    return true;
}

// The view, sort and arrange commands reach both lists alike.
void CPXMainFrame::RunViewCommand(int id) {
    for (int column = 0; column < 2; ++column) {
        CFileListView* list = ListPane(column);
        if (IsViewCommand(id)) {
            list->SetViewMode(ViewModeOf(id));
        } else if (IsSortCommand(id)) {
            list->SortByColumn(SortColumnOf(id), true);
        } else if (id == Cmd::AutoArrange) {
            list->m_bAutoArrange = !list->m_bAutoArrange;
            list->ArrangeIfAuto();
        } else if (id == Cmd::LineUpIcons) {
            list->Arrange();
        }
    }
}
