#pragma once

class QFileDialog;

/// Makes the file list of Qt's own file dialog speak Russian whatever the system locale is: a
/// file's size in kilobytes as the result lists give it ("5333 КБ"), its type as the MIME
/// database names it ("Папка", "Текстовый документ"), and its date in the Russian short format.
/// Qt takes these texts from the system locale, which is often C (English) on this platform.
/// Call before the dialog is shown; a native dialog of the desktop keeps its own texts.
void UseRussianFileTexts(QFileDialog& dialog);
