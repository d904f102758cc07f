#pragma once
// The work of the type-change editor frmEditTp without its window: the
// pending measurement-type changes of the task as grid rows, the choice of a
// type and an error per row, the restore with its test run, the history of
// changes, the workbook, the deletion of the log and the redefinition of
// original settings. The window lays the rows out and forwards its events.
//
// The destructive commands (Delete log, Redefinition) check the user's
// rights (7) where they run; the log's audit columns carry gUser.Id.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The result of the test run with the edited types.
struct TypeTestRun {
    bool solved = false;
    double qmin = 9999999;
    QString message;
};

// Runs the task as it stands, then deletes the run's listing and warnings
// and marks the task unsolved.
TypeTestRun RunTypeTest();

class TypeChangeEditing {
public:
    // Reloads the task and lists its pending changes (the automatic restore
    // runs there). False when the window is not to open: no changes and the
    // user declined, or no log at all (reported).
    bool load();

    StringTable& rows() { return rows_; }
    const StringTable& rows() const { return rows_; }
    bool isEmpty() const { return IsEmptyTable(rows_); }
    // The row's type differs from its type at load.
    bool isEdited(int row) const;
    bool isEdited() const;

    // The types the type list offers: the row's current type, then its
    // original type when that differs, else "N".
    QStringList typeChoices(int row) const;
    // Sets the row's type; a changed type brings the task's measured value
    // and the original error (for "M").
    void chooseType(int row, const QString& type);
    // The error cell of a row of type M; false (cell unchanged) for a text
    // that is no error.
    bool setError(int row, const QString& text);
    bool errorEditable(int row) const;

    // OK: with edited rows and the user's consent, restores them (test run,
    // log, task saved). False when the task stayed as it was in its file.
    bool accept();
    // The history of type changes in the text browser.
    void showHistory() const;
    // The workbook of the log: one to three sheets; the path written, or empty.
    QString exportWorkbook() const;
    // Delete log; true when the log was deleted (the window closes).
    bool deleteLog() const;
    // Redefinition: the picker of changed variables, then ChangeOrigTypes;
    // true when variables were redefined (the window closes).
    bool redefine();
    // Makes the original settings of the picked items ("kind name;...")
    // type N; true when at least one was redefined and the task saved.
    bool changeOrigTypes(const QString& answer);

private:
    void takeLauncherHistory();
    bool restoreEditedRows();
    QString caption() const;

    StringTable rows_;
    QStringList loadedTypes_;
};

// The grid row of one picked item of the kind TCH ("kind name").
QStringList RedefinitionRow(const QString& item);
// Writes one grid row (type, value, error) into the task.
void ApplyTypeRow(const QStringList& row);

}  // namespace voran
