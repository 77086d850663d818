#pragma once

// The program's string table: every user-visible text that more than one window uses, or that
// stands on its own. UTF-8. Keep the texts exactly as they are; the numbers are the resource ids.

namespace Str {

inline constexpr const char* AppTitle = "pairview"; // 57344: application name and window class
inline constexpr const char* FrameTitle = "Сравнение папок на совпадение"; // 120
inline constexpr const char* IdleText = " ";                               // 57345

// Result list columns.
inline constexpr const char* ColumnName = "Имя";         // 200
inline constexpr const char* ColumnFolder = "Папка";     // 201
inline constexpr const char* ColumnSize = "Размер";      // 202
inline constexpr const char* ColumnType = "Тип";         // 203
inline constexpr const char* ColumnModified = "Изменен"; // 204
inline constexpr const char* KilobyteSuffix = " КБ";     // 205
inline constexpr const char* DateTimeFormat = "%c";      // 206

inline constexpr const char* TimeLocaleName = "Russian"; // 207; mapped to ru_RU.UTF-8 here
inline constexpr const char* ChooseFolderTitle = "Выберите папку:"; // 208
inline constexpr const char* DefaultLogName = "Compare.log";        // 209
inline constexpr const char* DefaultMask = "*.*";                   // 210
inline constexpr const char* DefaultCheckFolder = "/";              // 211 ("C:\" on Windows)
inline constexpr const char* DefaultSearchFolder = "/";             // 212

inline constexpr const char* TitleMatch = "Сравнение папок на совпадение";             // 213
inline constexpr const char* TitleDiffer = "Сравнение папок на различие";              // 214
inline constexpr const char* FoundCount = "Найдено файлов: ";                          // 215
inline constexpr const char* LogTimeFormat = "%H:%M:%S";                               // 216
inline constexpr const char* LogBegin = "Начало сравнения";                            // 217
inline constexpr const char* LogEnd = "Конец сравнения";                               // 218
inline constexpr const char* LogComparing = "Сравниваем";                              // 219
inline constexpr const char* LogWith = "с";                                            // 220
inline constexpr const char* LogForMatch = "на совпадение";                            // 221
inline constexpr const char* LogForDifference = "на различие";                         // 222
inline constexpr const char* LogResults = "Результаты:";                               // 223
inline constexpr const char* LogFileFilter = "LOG файл (*.log)|*.log|Все файлы|*.*||"; // 224

// About box description: the first sentence is followed by 30 spaces.   // 225
inline constexpr const char* AboutDescription =
    "Программа предназначена для сравнения двух директорий."
    "                              "
    "Сравнение осуществляется по дате, размеру и содержимому файлов с возможностью различать "
    "регистр символов или игнорировать выбранные символы.";

inline constexpr const char* Scanning = "Производится построение списка файлов "; // 227
inline constexpr const char* NoFolderGiven = "Не задан путь для сравнения !";     // 229
inline constexpr const char* FolderMissing =
    "Папка \"%s\" не существует. Проверьте указанное имя и повторите попытку."; // 230
inline constexpr const char* Stopping =
    "Процесс сравнения папок прерван. Пожалуйста подождите..."; // 231

// Texts of our own, with no number.
inline constexpr const char* LogNotAFile =
    "Файл результатов \"%s\" не является обычным файлом. Укажите другое имя и повторите попытку.";
inline constexpr const char* CompareToolFailed = "Не удалось запустить программу сравнения \"%s\".";
inline constexpr const char* CompareToolWhere =
    "Программа сравнения задается в файле настроек: раздел [windiff], ключ Run.";

// How a run ended when it could not read everything, or failed.
inline constexpr const char* UnreadCount = ", не прочитано: ";         // after the found count
inline constexpr const char* RunCountsBroken = ", сравнение прервано"; // after the counts
// After the found count in the "не совпадают" mode: entries not listed because a file of their
// name at another path matched them.
inline constexpr const char* MovedCount = ", совпали только с файлом по другому пути: ";
// The same in the pane that keeps the run's counts.
inline constexpr const char* MovedCountShort = ", по другому пути: ";
// Before the run's texts in the message pane when the two folders overlap.
inline constexpr const char* RootsSame = "Папки совпадают: файл не считается копией самого себя.";
inline constexpr const char* SearchInsideCheck =
    "Папка поиска лежит внутри проверяемой: файл не считается копией самого себя.";
inline constexpr const char* CheckInsideSearch =
    "Проверяемая папка лежит внутри папки поиска: файл не считается копией самого себя.";
inline constexpr const char* RunFailed = "Сравнение прервано: "; // then the reason and "."
inline constexpr const char* LogUnread = "Не прочитано"; // log line: "<this> (<reason>): <path>"
inline constexpr const char* FailOutOfMemory = "недостаточно памяти";
inline constexpr const char* FailInternal = "внутренняя ошибка";

// Progress of content comparison, beside the found count: the bytes compared of those to
// compare, the rate and the time left (the window's status bar).
inline constexpr const char* ProgressCompared = "Сравнено: "; // then "<done> из <total>"
inline constexpr const char* ProgressOf = " из ";
inline constexpr const char* ProgressRate = "Скорость: "; // then "<rate>/с"
inline constexpr const char* ProgressPerSecond = "/с";
inline constexpr const char* ProgressLeft = "Осталось: "; // then "h:mm:ss"
inline constexpr const char* UnitBytes = " Б";
inline constexpr const char* UnitKilobytes = " КБ";
inline constexpr const char* UnitMegabytes = " МБ";
inline constexpr const char* UnitGigabytes = " ГБ";
inline constexpr const char* UnitTerabytes = " ТБ";

inline constexpr const char* BadSetting =
    "Неверное значение в файле настроек \"%1\": [%2] %3=%4. Исправьте его и повторите попытку.";
inline constexpr const char* ExportTitle = "Экспорт результатов";
inline constexpr const char* ExportFailed = "Не удалось записать файл \"%1\": %2";

} // namespace Str
