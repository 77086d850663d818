#pragma once

#include <QTabWidget>

class CPXPageAdditional;
class CPXPageSelectFolder;

/// The property sheet embedded in the dialog bar: the folder page ("Выбор папок и файлов")
/// and the options page ("Дополнительно"), in that tab order. User interface thread.
class CPXPropertySheet : public QTabWidget {
    Q_OBJECT

public:
    /// Creates both pages (not yet initialised) and sizes the sheet to hold the larger one.
    explicit CPXPropertySheet(QWidget* parent = nullptr);
    ~CPXPropertySheet() override;

    /// Once: initialises the folder page, then the options page (each loads its settings),
    /// and leaves the options page on top. Later calls do nothing.
    void InitPages();
    /// True once InitPages has run.
    bool PagesInitialised() const { return m_bPagesSized; }

    /// The folder page.
    CPXPageSelectFolder* GetPageSelectFolder() const { return m_pPageSelectFolder; }
    /// The options page.
    CPXPageAdditional* GetPageAdditional() const { return m_pPageAdditional; }
    /// Brings `page` (one of the two pages) to the top.
    void SetActivePage(QWidget* page);

protected:
    /// Initialises the pages at the first effective layout if nobody did it before.
    void resizeEvent(QResizeEvent* event) override;

private:
    CPXPageSelectFolder* m_pPageSelectFolder = nullptr;
    CPXPageAdditional* m_pPageAdditional = nullptr;
    bool m_bPagesSized = false; ///< both pages created and initialised
};
