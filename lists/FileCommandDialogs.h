#pragma once

#include "shell/ItemMenuHooks.h"
#include "shell/Trash.h"

#include <QString>

#include <string>
#include <vector>

class QWidget;

/// Asks, with "Да" and "Нет", whether to move `paths` to the trash; true on "Да".
bool ConfirmTrash(QWidget* parent, const std::vector<std::string>& paths);
/// Asks, with "Да" and "Нет" ("Нет" the default), whether to delete for good the items the trash
/// did not take; true on "Да".
bool ConfirmPermanentDelete(QWidget* parent, const std::vector<FileOpFailure>& refused);
/// Asks, with "Да" and "Нет" ("Нет" the default), whether to delete `paths` for good, saying
/// that it cannot be undone; true on "Да".
bool ConfirmDeleteForGood(QWidget* parent, const std::vector<std::string>& paths);
/// Asks "Открыть N объектов?" (the word in the plural form N takes: 21 объект, 22 объекта;
/// "Нет" the default) when `count` is above kOpenWithoutAsking;
/// true without a question for fewer.
bool ConfirmOpenMany(QWidget* parent, std::size_t count);
/// Tells the user that a file command failed (warning icon, one OK button); a non-empty
/// `detail` (the system's own messages) is offered behind the box's details button.
void ShowCommandError(QWidget* parent, const QString& text, const QString& detail = {});
/// Deletes `paths` for good after ConfirmDeleteForGood; what could not be deleted is reported.
void DeleteWithConfirmation(QWidget* parent, const std::vector<std::string>& paths);
/// The whole delete of `paths`: confirmation, the trash, and for what the trash refused a
/// second question before deleting for good; what still could not be deleted is reported.
void TrashWithConfirmation(QWidget* parent, const std::vector<std::string>& paths);
