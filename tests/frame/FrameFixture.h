#pragma once

// A main window on a fresh INI file in a temp folder, with helpers to fill in its inputs, to run
// a comparison to its end and to answer its message boxes.

#include "frame/PXMainFrame.h"
#include "lists/FileListModel.h"
#include "lists/FileListView.h"
#include "panel/PXDialogBar.h"
#include "panel/PXPageAdditional.h"
#include "panel/PXPageSelectFolder.h"
#include "panel/PXPropertySheet.h"
#include "res/CommandIds.h"
#include "settings/ProfileStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <sys/time.h>

#include <memory>

/// Writes `data` to `path` (folders created) with the modification time `mtime`. Any step that
/// fails fails the running test, so that no test goes on with a fixture it did not get.
inline void MakeFile(const QString& path, const QByteArray& data, qint64 mtime = 1700000000) {
    QVERIFY2(QDir().mkpath(QFileInfo(path).path()), qPrintable(QFileInfo(path).path()));
    QFile file(path);
    const auto failure = [&file] {
        return (file.fileName() + QLatin1String(": ") + file.errorString()).toLocal8Bit();
    };
    QVERIFY2(file.open(QIODevice::WriteOnly), failure().constData());
    QVERIFY2(file.write(data) == data.size(), failure().constData());
    QVERIFY2(file.flush(), failure().constData());
    file.close();
    const timeval times[2] = {{static_cast<time_t>(mtime), 0}, {static_cast<time_t>(mtime), 0}};
    QVERIFY2(::utimes(QFile::encodeName(path).constData(), times) == 0, qPrintable(path));
}

/// The lines of a UTF-8 text file, without their line feeds; none when it cannot be read.
inline QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

/// What a message box showed before the helper closed it with OK.
struct SeenBox {
    bool seen = false;
    QString title;
    QString text;
    QString informative;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

/// Closes the next modal message box with OK, recording what it showed.
inline void CloseNextBox(SeenBox* seen, int attempts = 200) {
    QTimer::singleShot(10, qApp, [seen, attempts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            if (attempts > 0)
                CloseNextBox(seen, attempts - 1);
            return;
        }
        seen->seen = true;
        seen->title = box->windowTitle();
        seen->text = box->text();
        seen->informative = box->informativeText();
        seen->icon = box->icon();
        seen->buttons = box->standardButtons();
        box->button(QMessageBox::Ok)->click();
    });
}

/// A temp folder holding the INI file, plus a main window created on it.
class FrameFixture {
public:
    FrameFixture() { UseIni(); }

    /// Points the settings store at this fixture's INI file.
    void UseIni() const { SetProfileFileName(QFile::encodeName(IniPath()).toStdString()); }
    QString IniPath() const { return m_dir.filePath(QStringLiteral("pairview.INI")); }
    QString Path(const QString& name) const { return m_dir.filePath(name); }

    /// Creates and shows the window, active, with logging off (the default log lies beside the
    /// test program).
    CPXMainFrame* Create(bool logOff = true) {
        UseIni();
        m_frame = std::make_unique<CPXMainFrame>();
        if (logOff) {
            Options()->m_bSaveResults = false;
            Options()->UpdateLogControls();
        }
        m_frame->show();
        m_frame->activateWindow();
        m_bActive = QTest::qWaitForWindowActive(m_frame.get());
        return m_frame.get();
    }
    /// Closes and deletes the window, as the program does at its end.
    void Destroy() {
        if (m_frame)
            m_frame->close();
        m_frame.reset();
    }

    /// Whether the window became active after Create.
    bool Active() const { return m_bActive; }
    CPXMainFrame* Frame() const { return m_frame.get(); }
    CPXDialogBar* Bar() const { return m_frame->GetDialogBar(); }
    CPXPageSelectFolder* Folders() const { return Bar()->GetPageSelectFolder(); }
    CPXPageAdditional* Options() const { return Bar()->GetPageAdditional(); }
    CFileListView* List(int column) const { return Bar()->GetListPane(column); }
    QPushButton* Button(int id) const { return Bar()->GetButton(id); }

    void SetFolders(const QString& check, const QString& search, bool subfolders = true,
                    const QString& mask = QStringLiteral("*.*")) {
        Folders()->GetMaskCombo()->setEditText(mask);
        Folders()->GetCheckFolderCombo()->setEditText(check);
        Folders()->GetFindFolderCombo()->setEditText(search);
        auto* box = Folders()->findChild<QAbstractButton*>(QString::number(Ctl::Subfolders));
        box->setChecked(subfolders);
    }
    void SetMatchMode(bool match) {
        const int id = match ? Ctl::ModeMatch : Ctl::ModeDiffer;
        Options()->findChild<QRadioButton*>(QString::number(id))->click();
    }
    void SetCriteria(bool content, bool size, bool date) {
        const int ids[3] = {Ctl::ByContent, Ctl::BySize, Ctl::ByDate};
        const bool on[3] = {content, size, date};
        for (int i = 0; i < 3; ++i)
            Options()->findChild<QAbstractButton*>(QString::number(ids[i]))->setChecked(on[i]);
    }
    /// Logging on with `name`, or off when `name` is empty.
    void SetLog(const QString& name) {
        Options()->m_bSaveResults = !name.isEmpty();
        Options()->UpdateLogControls();
        if (!name.isEmpty())
            Options()->GetLogEdit()->setText(name);
    }

    /// Clicks Start and waits until the run has been handled to its end.
    bool RunToEnd() {
        QTest::mouseClick(Button(Cmd::Start), Qt::LeftButton);
        return WaitForEnd();
    }
    bool WaitForEnd() {
        return QTest::qWaitFor([this] { return m_frame->IsRunIdle(); }, 120000);
    }
    /// Runs one pass of the event loop at a time until `done` holds.
    template <typename Done> bool Spin(Done done, int passes = 1000000) {
        while (!done() && passes-- > 0)
            QCoreApplication::processEvents();
        return done();
    }

    /// Selects `row` of list `column` alone.
    void Select(int column, int row) const {
        CFileListView* list = List(column);
        list->selectionModel()->select(list->model()->index(row, 0),
                                       QItemSelectionModel::ClearAndSelect |
                                           QItemSelectionModel::Rows);
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<CPXMainFrame> m_frame;
    bool m_bActive = false;
};
