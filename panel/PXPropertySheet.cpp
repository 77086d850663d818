/*
 * Hosts the folder page and the options page as tabs and puts off loading their settings until the
 * sheet gets a resize event with a positive width, unless InitPages is called earlier.
 */
#include "panel/PXPropertySheet.h"

#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"

#include <QResizeEvent>

namespace {

constexpr const char* kFolderPageCaption = "Выбор папок и файлов";
constexpr const char* kOptionsPageCaption = "Дополнительно";

} // namespace

CPXPropertySheet::CPXPropertySheet(QWidget* parent)
    : QTabWidget(parent), m_pPageSelectFolder(new CPXPageSelectFolder(this)),
      m_pPageAdditional(new CPXPageAdditional(this)) {
    addTab(m_pPageSelectFolder, QString::fromUtf8(kFolderPageCaption));
    addTab(m_pPageAdditional, QString::fromUtf8(kOptionsPageCaption));
    // The tab widget's hint covers the larger page plus the tab bar and frame.
    resize(sizeHint());
}

CPXPropertySheet::~CPXPropertySheet() = default;

void CPXPropertySheet::InitPages() {
    if (m_bPagesSized)
        return;
    // Set before the steps below, so a resize event raised while they run finds the flag and
    // returns instead of initialising the pages twice.
    m_bPagesSized = true;
    setCurrentWidget(m_pPageSelectFolder);
    m_pPageSelectFolder->OnInitDialog();
    setCurrentWidget(m_pPageAdditional);
    m_pPageAdditional->OnInitDialog();
}

// Any pointer other than the two pages, null included, leaves the current tab as it is.
void CPXPropertySheet::SetActivePage(QWidget* page) {
    if (page == m_pPageSelectFolder || page == m_pPageAdditional)
        setCurrentWidget(page);
}

void CPXPropertySheet::resizeEvent(QResizeEvent* event) {
    QTabWidget::resizeEvent(event);
    if (event->size().width() > 0)
        InitPages();
}
