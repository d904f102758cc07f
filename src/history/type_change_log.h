#pragma once
// The log of measurement-type changes (HIST5 of the task's history): when
// gross-error elimination turns a measured variable into an unmeasured one,
// the change is kept with who made it, when and why, so that the error
// management can show it and put the variable back.
//
// Every row belongs to one history variable (IDX = its HIST [COUNT]); NUM
// tells the row's role:
//   0   the variable's original settings, written once by the snapshot;
//   n   change number n, pending (type N since then);
//  -n   change number n, restored (DTM2 and USR2 say when and by whom).
// Change numbers are global over the whole table (a shared history gives all
// its tasks one sequence). Every value is bound; comments and user names are
// stored as typed.
//
// Contract with gross-error elimination: before the first change of a task
// it calls SaveTypeLogSnapshot(now, "original", "original", 0) when
// EnsureTypeLogTable("") finds no original settings; for every change it
// calls LogMeasTypeChange after setting the variable to type N. When that
// returns false (comment cancelled, or the row could not be written) no row
// stands for the change, and the elimination must put the variable back to
// measured: no change goes unlogged.

#include "core/db/db.h"
#include "core/task/task.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace voran {

// What the log asks of the layers above: reloading the current task from its
// file (the automatic restore compares the log with the task as saved).
// Start-up installs it; without it the reload counts as failed.
struct TypeChangeLogServices {
    std::function<bool()> ReloadTask;
};
TypeChangeLogServices& typeChangeLogServices();

// The user text that marks a change found undone outside the error management.
inline constexpr const char* kAutomaticRestoreUser = "voranuser";
// User and comment of the snapshot's original-settings rows.
inline constexpr const char* kOriginalSettingsText = "original";

// Columns of the pending changes (ListTypeChanges), also the type-change
// editor's grid rows.
enum TypeChangeColumn {
    kTcKindShown = 0,  // VARTP: the kind code, "C<S>" or "R<N>"
    kTcNameShown,      // VARID: the name, "component<stream>", "reaction<node>"
    kTcChangedAt,      // DTM
    kTcChangedBy,      // USR
    kTcComment,        // COMM
    kTcType,           // MTP
    kTcValue,          // MVAL
    kTcError,          // MERR
    kTcKind,           // QTP
    kTcIndex,          // QID
    kTcSecond,         // CID
    kTcColumns
};

// Writes the original-settings rows (NUM `number`, DTM = DTM2 = `date`, USR =
// USR2 = `user`, COMM = `comment`) of every history variable of the task that
// has a measurement type; component rows are left out when the task has one
// component. A task without variables in the history gets them first, with no
// stored values. Nothing when the rows exist already. False when the history
// cannot be opened or a row was not written (reported as "SaveHistRec2").
bool SaveTypeLogSnapshot(double date, const QString& user, const QString& comment, int number);

// Asks for a comment and writes a pending change (the next number, type as
// the task has it now, the logged-in user). A variable that the history does
// not know yet gets its HIST row first. False, with nothing written, when the
// comment was cancelled or the row could not be written (after a beep).
bool LogMeasTypeChange(Kind kind, int index, int second);

// The comment dialog (the name dialog, kind "HD", 60 characters), repeated
// until a comment is entered; false when cancelled (after the information box).
bool AskTypeChangeComment(const QString& description, QString& comment);

// Marks the variable's latest pending change of type N restored by `user`.
// False when it has none or the mark was not written.
bool MarkTypeChangeRestored(const QString& user, Kind kind, int index, int second);

// Rewrites value and error of the variable's original-settings row of type M
// (texts that are no number are stored as Null); false (after a beep) when no
// row changed.
bool UpdateOriginalSettings(const QString& user, Kind kind, int index, int second, const QString& value,
                            const QString& error);

// The variable's original settings; false (outputs cleared) when it has none.
bool ReadOriginalSettings(Kind kind, int index, int second, QString& type, double& value, double& error);

// The pending changes of the task, oldest first, columns TypeChangeColumn.
// A change whose variable the task (reloaded from its file) no longer has as
// logged was undone outside the error management: it is marked restored by
// "voranuser" (the original value and error rewritten when they differ) and
// leaves the list. An empty list is one empty row; true when it has rows.
bool ListTypeChanges(StringTable& list);

// Every row (original settings included) of every variable of the task that
// has a change: 0 kind, 1 name, 2 USR, 3 DTM, 4 MTP, 5 error (empty for type
// N, "n%" for a relative one), 6 USR2, 7 DTM2. True when it has rows.
bool ListTypeLog(StringTable& list);

// The original-settings rows of the task: 0 kind shown, 1 name shown, 2 DTM,
// 3 MTP, 4 MVAL, 5 MERR, 6 QUT. True when it has rows.
bool ListOriginalSettings(StringTable& list);

// The printable history of type changes: the header items and the rows as
// printed; with `show` the lines go to the text browser, shown modally. True
// when the log has rows.
bool ShowTypeHistory(bool show, QStringList& header, StringTable& rows);

// Makes sure the history has its table of type changes and tells whether the
// task has original-settings rows (of `user` when not empty). A shared history
// without the table is reported (text 1428); it is never created there.
bool EnsureTypeLogTable(const QString& user);

// True when the history holds variables of the current task.
bool HasHistoryVariables();

// The question after a batch run of the error management: true when there are
// pending changes and the user wants to restore them.
bool AskRestoreChangedTypes();

// The insert of one log row; value and error texts that are no number (or the
// missing-value marker) become Null, and so does `date2` up to the year 2000.
SqlStatement SqlInsertTypeLog(long idx, double date, const QString& user, const QString& unit, const QString& type,
                              const QString& value, const QString& error, const QString& comment, double date2,
                              const QString& user2, long number);
// The next change number: one more than the largest |NUM| of the whole table.
long NextTypeChangeNumber();
// Redefinition: every change row of the variable goes, and its original row
// becomes type N with error 0, comment "updated", at `date` by `user`.
SqlStatement SqlDeleteTypeChanges(long idx);
SqlStatement SqlSetOriginalToN(long idx, double date, const QString& user);
// The whole log of the current task.
SqlStatement SqlDeleteTypeLog();

// The items of the picker's kind TCH: "kind name" and the change state, the
// pending items first, then the restored ones that are not pending too.
StringTable ListTypeChangeItems();

}  // namespace voran
