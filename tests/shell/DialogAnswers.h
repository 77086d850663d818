#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QTimer;

/// Answers the message boxes that file commands open, in order: each box that becomes the
/// active modal window is recorded and closed with the button whose text is the next answer.
/// A box with no answer left is closed with Escape and recorded as unexpected.
class CDialogAnswers : public QObject {
    Q_OBJECT

public:
    /// Starts watching; `answers` are button texts ("Да", "Нет", "OK"); an empty text takes
    /// the box's default button, as Enter would.
    explicit CDialogAnswers(QStringList answers);
    ~CDialogAnswers() override;

    /// The texts of the boxes seen so far.
    QStringList m_seen;
    /// Their detailed texts (empty where a box has none), in the same order.
    QStringList m_details;
    /// For each box, its width less what its title needs in a title bar (the title's text and
    /// room for the bar's icon and buttons): negative when a window manager would cut it off.
    QList<int> m_titleRoom;
    /// Boxes that came when no answer was left.
    int m_nUnexpected = 0;
    /// Answers not used yet.
    QStringList m_answers;

private:
    void Check();

    QTimer* m_pTimer = nullptr;
};

/// Picks the entry with `text` from the popup menu that opens next (Escape when `text` is empty
/// or not in the menu).
void ChooseFromPopup(const QString& text);
