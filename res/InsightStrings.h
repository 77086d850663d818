/*
 * Holds Russian interface texts as constants in Str, with no logic of their own. Being inline
 * constexpr, each has one definition however many sources include the header. Texts that end in a
 * space are openings for something to be appended, and trimming the space would run the two
 * together. An & in a menu text marks the letter after it as the keyboard mnemonic.
 */
#pragma once

// Texts of the candidate panel and the folder view (UTF-8).

namespace Str {

// Menu "Вид".
inline constexpr const char* MenuCandidatePanel = "Панель &кандидатов";
inline constexpr const char* MenuFolderCoverage = "По &папкам...";
inline constexpr const char* MenuWholeLeftList = "Весь &левый список";
inline constexpr const char* MenuFilesOnly = "Только &файлы";
inline constexpr const char* MenuReasonColumn = "Столбец «&Причина»";

// Result lists: the reason column, hidden until shown from the "Вид" menu.
inline constexpr const char* ColumnReason = "Причина";
// In English the reasons run: no file of that name, folder against file, size, date, content, not
// read, matches, in another folder, renamed copy.
inline constexpr const char* ReasonMissing = "нет файла с таким именем";
inline constexpr const char* ReasonKind = "папка и файл";
inline constexpr const char* ReasonSize = "размер";
inline constexpr const char* ReasonDate = "дата";
inline constexpr const char* ReasonContent = "содержимое";
inline constexpr const char* ReasonUnread = "не прочитано";
inline constexpr const char* ReasonEqual = "совпадает";
inline constexpr const char* ReasonMoved = "в другой папке";
inline constexpr const char* ReasonRenamed = "переименованная копия";

// Candidate panel.
inline constexpr const char* CandidatesOf = "Кандидаты для ";
// Reads "The other folder has no files of that name: ", so the name comes last.
inline constexpr const char* CandidatesNone = "В другой папке нет файлов с таким именем: ";
inline constexpr const char* CandidatesSelectOne =
    "Выделите один файл, чтобы увидеть его кандидатов";
// Says that candidates are known only after a comparison that ran to its end.
inline constexpr const char* CandidatesAfterRun =
    "Кандидаты известны после сравнения, доведённого до конца";
inline constexpr const char* CandidatesComparing = "Сравнивается содержимое кандидатов для ";
inline constexpr const char* CandidatesGone = "Файла нет среди найденных при сравнении: ";
inline constexpr const char* ColumnVerdict = "Итог";
inline constexpr const char* ColumnByDate = "По дате";
inline constexpr const char* ColumnBySize = "По размеру";
inline constexpr const char* ColumnByContent = "По содержимому";
// Tells a candidate that matches and decides from one that merely matches. VerdictPasses has the
// same text as ReasonEqual and OutcomeEqual, so the shown words alone do not tell which constant
// was meant.
inline constexpr const char* VerdictDecides = "совпадает, решает";
inline constexpr const char* VerdictPasses = "совпадает";
inline constexpr const char* VerdictFails = "не совпадает";
inline constexpr const char* VerdictKind = "не совпадает: папка и файл";
/// The candidate is the selected file itself, reached from the other folder too.
inline constexpr const char* VerdictSameFile = "не копия: тот же самый файл";
/// The candidate folder, or the selected one, could not be read whole.
inline constexpr const char* VerdictFolderUnread = "не совпадает: папка не прочитана";
inline constexpr const char* VerdictRenamed = "совпадает, решает: переименованная копия";
inline constexpr const char* OutcomeNotAsked = "—";
inline constexpr const char* OutcomeEqual = "совпадает";
// Newer, older, larger and smaller give the direction of a difference, which OutcomeDifferent
// leaves out.
inline constexpr const char* OutcomeNewer = "новее";
inline constexpr const char* OutcomeOlder = "старше";
inline constexpr const char* OutcomeLarger = "больше";
inline constexpr const char* OutcomeSmaller = "меньше";
inline constexpr const char* OutcomeDifferent = "различается";
// Open-ended, unlike ReasonUnread, which has the same words without the colon.
inline constexpr const char* OutcomeNotRead = "не прочитано: ";
inline constexpr const char* OutcomeNotRegular = "не обычный файл";
inline constexpr const char* OutcomeNotCompared = "не сравнивалось";

// Folder view.
inline constexpr const char* FolderViewTitle = "По папкам";
// Tells the user that a double click on a folder leaves only its files in the left list, so the
// text must change if that behaviour does.
inline constexpr const char* FolderViewHint =
    "Файлы папки для проверки по папкам: сколько из них есть в папке поиска. "
    "Двойной щелчок по папке оставляет в левом списке только её файлы.";
inline constexpr const char* ColumnFiles = "Файлов";
inline constexpr const char* ColumnCovered = "Есть в другой папке";
inline constexpr const char* ColumnPercent = "%";
inline constexpr const char* FolderUnread = "Не всё удалось прочитать: ";
inline constexpr const char* FolderAll = "все файлы есть в другой папке";
inline constexpr const char* FolderNone = "ни одного файла нет в другой папке";
// The same words as MenuWholeLeftList without the mnemonic mark; a change of wording belongs in
// both.
inline constexpr const char* WholeLeftListButton = "Весь левый список";
inline constexpr const char* CloseButton = "Закрыть";
inline constexpr const char* TopFoldersOnly = "Только верхние папки";

} // namespace Str
