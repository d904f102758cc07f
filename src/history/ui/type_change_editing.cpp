/*
 * Edits the changed types of task variables, so that they can be put back, and keeps the history
 * log of those changes in step. load fills rows_ and keeps the types as read in loadedTypes_;
 * chooseType and setError then alter only the rows. accept reloads the task and hands over to
 * restoreEditedRows, which solves it on trial before marking the history and saving. redefine
 * takes the other way: variables picked in a dialog get "N" as their original setting through
 * changeOrigTypes. Both ways work on the global gTask, so they keep a copy and put it back when
 * the trial fails or the user declines.
 */
#include "history/ui/type_change_editing.h"

#include "core/core.h"
#include "history/history_access.h"
#include "history/history_db.h"
#include "history/history_variables.h"
#include "history/type_change_log.h"
#include "history/ui/launcher_history_source.h"
#include "properties/properties.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"

#include <QFile>

#include <algorithm>

namespace voran {

namespace {

// Lowest rights number that may delete the log or redefine original settings.
constexpr int kFullRights = 7;

// Compares the user's rights as a number. Blank or non-numeric rights convert to 0 and are
// refused, with a beep and a message, so callers need only return.
bool HasFullRights()
{
    if (gUser.Rights.trimmed().toInt() >= kFullRights)
        return true;
    Beep();
    ShowError(GetText(9730), GetFormCaption(false, false));
    return false;
}

// Replaces the task in memory with the stored one, which drops unsaved changes in gTask. A failed
// open is signalled by a beep alone and the caller carries on.
void ReloadTask()
{
    if (!OpenTask())
        Beep();
}

// True for an explicit Yes alone; any other way out of the box counts as a refusal, so callers can
// simply return.
bool AskNo(const QString& text, const QString& title)
{
    return MsgBox(text, MsgButtons::YesNo, MsgIcon::Question, title, 1) == MsgAnswer::Yes;
}

QString NumberText(double x) { return StrNumber(x).trimmed(); }

// The error of a row as a number: a relative one ("2%") is negative.
double RowError(const QStringList& row)
{
    return ParseTolerance(row.value(kTcType), row.value(kTcError));
}

}  // namespace

// Solves gTask with the types it holds at the moment and reports the outcome together with a ready
// message. It is a trial: the result files are removed and the task is marked unsolved again, so
// callers decide from the returned run and not from the task.
TypeTestRun RunTypeTest()
{
    TypeTestRun run;
    const int result = RunBase(gCallerForm, &gGridData);
    // Both are needed: a run without an error code must also have left a solved task.
    run.solved = result == 0 && RunSolved();
    run.qmin = GetQmin();
    if (!run.solved) {
        Beep();
        run.message = GetRunErrorText(result) + u'\n' + GetText(775);
    } else {
        run.message = GetText(1924) + u'.';
        // The limit is inclusive: a qmin of 1 gets the plain message, 1.2 the one with the
        // exclamation mark. The callers test the same limit with qmin > 1.
        if (run.qmin <= 1)
            run.message += u'\n' + GetText(1037) + QStringLiteral(".\n");
        else
            run.message += QStringLiteral("\n\n") + GetText(800) + u' ' + GetText(543) + QStringLiteral(" !\n");
        run.message += QStringLiteral("Status = ") + FormatAdaptive(run.qmin) + u'\n';
    }
    for (const char* extension : {".RES", ".WRN"})
        QFile::remove(gTaskFile.Folder + gTaskFile.Name + QLatin1String(extension));
    gTask.Solved = 0;
    return run;
}

// Writes the type, error and, where allowed, value of one row into gTask; nothing is saved here.
// Kinds other than C and those listed in the test below leave the task unchanged.
void ApplyTypeRow(const QStringList& row)
{
    const QString kind = row.value(kTcKind);
    const int index = row.value(kTcIndex).toInt();
    const int second = row.value(kTcSecond).toInt();
    const QString type = row.value(kTcType).toUpper();
    const double error = RowError(row);
    double value = 0;
    // A blank or unreadable value is not taken as 0: the type and error are still set, but the
    // measured value stays as it is.
    const bool hasValue = TryParseNumber(row.value(kTcValue), value);
    int target = index;
    if (kind == QLatin1String("C"))
        target = gTask.Master.value(index, index);  // the stream that carries the composition
    else if (ParseKind(kind) != Kind::MF && ParseKind(kind) != Kind::HF && ParseKind(kind) != Kind::M &&
             kind != QLatin1String("S") && !QStringList({"T", "P", "X", "EPS", "V"}).contains(kind))
        return;
    SetMeasurementText(ParseKind(kind), target, second, type);
    SetMeasurementError(ParseKind(kind), target, second, error);
    // MF and HF take a new type and error, but their measured value is never overwritten from a
    // row.
    if (hasValue && ParseKind(kind) != Kind::MF && ParseKind(kind) != Kind::HF)
        SetMeasuredValue(ParseKind(kind), target, second, value);
}

// Builds a table row of type "N" with error 0 from a picked item, a kind and a name parted by the
// first blank. "C H2O<S1>" gives kind C, base "H2O" and inner "S1"; other kinds use the base
// alone.
QStringList RedefinitionRow(const QString& item)
{
    const QString text = item.trimmed();
    const int blank = text.indexOf(u' ');
    const QString kind = text.left(blank);
    const QString name = text.mid(blank + 1).trimmed();
    const QString base = name.section(u'<', 0, 0);
    const QString inner = name.section(u'<', 1).section(u'>', 0, 0);
    int index = 0;
    int second = 0;
    double value = 0;
    QString description;
    if (ParseKind(kind) == Kind::C || ParseKind(kind) == Kind::RE) {
        // For C the name in the angle brackets is looked up as a stream, for RE as a node; the
        // part before the bracket is the component or reaction.
        index = FindVariableIndex(kind == QLatin1String("C") ? Kind::S : Kind::N, inner);
        const auto& names = kind == QLatin1String("C") ? gTask.Components.Name : gTask.Reactions.Name;
        // Names are searched from 1, since second = 0 stands for no match. Case is ignored, and
        // with duplicate names the last one wins.
        for (int i = 1; i < names.size(); ++i)
            if (names[i].compare(base, Qt::CaseInsensitive) == 0)
                second = i;
        // Reactions have no measured value read here, so their row carries 0.
        if (kind == QLatin1String("C"))
            value = GetMeasuredValue(ParseKind(kind), index, second);
        description = GetVariableTextOrBasis(ParseKind(kind), index, second);
        if (!GetVariableText(ParseKind(kind), index, second).isEmpty())
            description = GetText(kind == QLatin1String("C") ? 126 : 105) + u' ' + description;
    } else {
        index = FindVariableIndex(ParseKind(kind), base);
        value = GetMeasuredValue(ParseKind(kind), index);
        description = DescribeVariable(ParseKind(kind.trimmed().toUpper()), index);
        const QString own = GetVariableText(ParseKind(kind), index);
        if (!own.isEmpty())
            description += QStringLiteral(" (") + own + u')';
    }
    QStringList row(kTcColumns);
    row[kTcKindShown] = kind;
    row[kTcComment] = description;
    row[kTcType] = QStringLiteral("N");
    row[kTcValue] = NumberText(value);
    row[kTcError] = QStringLiteral("0");
    row[kTcKind] = kind;
    row[kTcIndex] = QString::number(index);
    row[kTcSecond] = QString::number(second);
    return row;
}

// Under error management (a GEE request) the task's shared history is the
// one the launcher works with. A task that keeps its history in its own file
// has no shared history to hand over, and a choice left open keeps the task's
// own, so that the editor never reads the changes of another storage.
void TypeChangeEditing::takeLauncherHistory()
{
    // Without a batch mode, or for a task that names no shared history, the setting stays
    // untouched.
    if (gBatch.Mode.trimmed().isEmpty() || gTaskData.HistoryDtb.trimmed().isEmpty())
        return;
    QString description;
    QString error;
    const QString id = GetLauncherHistoryDb(gTaskData.HistoryDtb, description, error);
    if (!id.isEmpty())
        gTaskData.HistoryDtb = id;
}

QString TypeChangeEditing::caption() const { return GetFormCaption(true, false); }

// Must run before the other methods, which rely on rows_ and loadedTypes_. False means that the
// editor should not open: either there is no type log, or nothing is left to restore and the user
// chose not to continue.
bool TypeChangeEditing::load()
{
    ReloadTask();
    gEditAccepted = false;
    // Has to come before the list is read, because it may switch the history that the list comes
    // from.
    takeLauncherHistory();
    ListTypeChanges(rows_);
    loadedTypes_.clear();
    if (isEmpty()) {
        const QString title = QStringLiteral("Types to restore: ");
        const QString text = GetText(12) + QStringLiteral(" \"") + gTaskFile.Name + QStringLiteral("\":\n\n");
        StringTable log;
        // An empty list has two meanings. With no log there is nothing to edit and loading ends;
        // with a log the changes have all been restored, and the user may still go on with an
        // empty table.
        if (!ListTypeLog(log)) {
            ShowError(text + GetText(1174) + u'\n' + GetText(422), title);
            return false;
        }
        if (!AskNo(text + QStringLiteral("Task is fully restored.\nStill continue ?"), title))
            return false;
        rows_ = EmptyStringTable(kTcColumns);
    }
    // These types are the baseline for isEdited, and their count bounds the loops over the edited
    // rows.
    for (int r = 0; r < ItemRowCount(rows_); ++r)
        loadedTypes_.append(rows_(r, kTcType));
    return true;
}

// Compares the type alone, so a row set back to its loaded type is no longer edited, and a new
// error by itself does not make it so. Rows outside the loaded range, negative ones included, are
// unedited.
bool TypeChangeEditing::isEdited(int row) const
{
    return row >= 0 && row < loadedTypes_.size() && rows_(row, kTcType) != loadedTypes_[row];
}

bool TypeChangeEditing::isEdited() const
{
    for (int r = 0; r < loadedTypes_.size(); ++r)
        if (isEdited(r))
            return true;
    return false;
}

// Offers two types, the current one first. The second is the original type if it differs,
// otherwise "N": current N with original M gives N, M; current M with original M gives M, N.
QStringList TypeChangeEditing::typeChoices(int row) const
{
    if (isEmpty())
        return {};
    QString original;
    double value = 0;
    double error = 0;
    if (!ReadOriginalSettings(ParseKind(rows_(row, kTcKind)), rows_(row, kTcIndex).toInt(), rows_(row, kTcSecond).toInt(),
                              original, value, error))
        Beep();
    const QString current = rows_(row, kTcType);
    return {current, !original.isEmpty() && original != current ? original : QStringLiteral("N")};
}

// Changes the row, not the task. The value is taken from the task in memory and the error from the
// original settings, written in the form that suits the new type; an error typed earlier is thus
// replaced.
void TypeChangeEditing::chooseType(int row, const QString& type)
{
    if (isEmpty() || rows_(row, kTcType) == type)
        return;
    const QString kind = rows_(row, kTcKind);
    const int index = rows_(row, kTcIndex).toInt();
    const int second = rows_(row, kTcSecond).toInt();
    QString original;
    double value = 0;
    double error = 0;
    ReadOriginalSettings(ParseKind(kind), index, second, original, value, error);
    rows_(row, kTcType) = type;
    rows_(row, kTcValue) = NumberText(GetMeasuredValue(ParseKind(kind), index, second));
    rows_(row, kTcError) = FormatTolerance(type, error);
}

// An error can be entered only for a row of type "M"; setError relies on this check too.
bool TypeChangeEditing::errorEditable(int row) const
{
    return !isEmpty() && rows_(row, kTcType) == QLatin1String("M");
}

// Keeps the text as typed, so "2%" stays relative until RowError turns it into a negative number.
// An unreadable entry is refused and the old error stays.
bool TypeChangeEditing::setError(int row, const QString& text)
{
    if (!errorEditable(row))
        return false;
    // A lone percent sign counts as an empty entry, and an empty entry is accepted without
    // parsing.
    const QString entry = text.trimmed() == QLatin1String("%") ? QString() : text.trimmed();
    if (!entry.isEmpty() && !TryParseTolerance(QStringLiteral("M"), entry))
        return false;
    rows_(row, kTcError) = entry;
    return true;
}

// Reloads the task even when nothing was edited or the user declines, so what was changed in
// memory is gone in either case. True means that the edited types were restored and the task
// saved.
bool TypeChangeEditing::accept()
{
    const bool edited = isEdited();
    ReloadTask();
    gCancelled = false;
    if (!edited || !AskNo(GetText(894) + u'\n' + GetText(895), caption()))
        return false;
    return restoreEditedRows();
}

// Expects gTask freshly loaded, as accept leaves it. Nothing is written to the history or the task
// file until the trial run has passed, so the early returns need only put gTask back.
bool TypeChangeEditing::restoreEditedRows()
{
    if (isEmpty())
        return false;
    const TaskModel asLoaded = gTask;
    // The edited rows are applied together before the run, since the trial has to judge the
    // combined change and not one variable at a time.
    for (int r = 0; r < loadedTypes_.size(); ++r)
        if (isEdited(r))
            ApplyTypeRow(TableRow(rows_, r));
    const TypeTestRun run = RunTypeTest();
    const QString title = GetFormCaption(false, true);
    if (!run.solved) {
        ShowError(run.message + QStringLiteral("\n\n") + GetText(422), title);
        gTask = asLoaded;
        return false;
    }
    // A solved task with qmin above 1 is not refused outright: the user may accept it here, unlike
    // in changeOrigTypes.
    if (run.qmin > 1) {
        Beep();
        if (!AskNo(run.message + QStringLiteral("\n\n") + GetText(162), title)) {
            gTask = asLoaded;
            return false;
        }
    }
    for (int r = 0; r < loadedTypes_.size(); ++r) {
        if (!isEdited(r))
            continue;
        const QStringList row = TableRow(rows_, r);
        // Applied again after the trial, so that the saved task carries the row's settings
        // whatever the run left in gTask.
        ApplyTypeRow(row);
        const Kind kind = ParseKind(row[kTcKind]);
        const int index = row[kTcIndex].toInt();
        const int second = row[kTcSecond].toInt();
        MarkTypeChangeRestored(gUser.Id, kind, index, second);
        QString type;
        double value = 0;
        double error = 0;
        if (!ReadOriginalSettings(kind, index, second, type, value, error))
            Beep();
        const double rowError = RowError(row);
        // Errors are compared as numbers, so a different spelling of the same tolerance does not
        // touch the original settings. The number is also what gets stored, its sign telling a
        // relative error from an absolute one.
        if (rowError != error)
            UpdateOriginalSettings(gUser.Id, kind, index, second, row[kTcValue], NumberText(rowError));
    }
    SaveTask();
    return true;
}

void TypeChangeEditing::showHistory() const
{
    QStringList header;
    StringTable rows;
    ShowTypeHistory(true, header, rows);
}

// Writes up to three sheets: the original settings, the history and the changes still pending.
// Pending changes are looked for only when there is a history, and without original settings no
// workbook is made and the path is empty.
QString TypeChangeEditing::exportWorkbook() const
{
    const QString title = QStringLiteral("Error management: ");
    StringTable original;
    if (!ListOriginalSettings(original)) {
        ShowError(caption() + QStringLiteral("\n\n") + GetText(1174) + u'\n' + GetText(422), title);
        return QString();
    }
    // Column 3 is the type and column 5 the error; for type "N" the error is blanked rather than
    // shown as a number.
    for (int r = 0; r < ItemRowCount(original); ++r)
        if (original(r, 3) == QLatin1String("N"))
            original(r, 5).clear();
    QList<ExcelSheet> sheets;
    sheets.append({QStringLiteral("Original"), QStringLiteral("Original settings of types"),
                   {"Sort", "Variable", "SavedAt", "Type", "Value", "Error", "Unit"},
                   {"@", "@", "@", "@", "", "", "@"}, ColumnMajorTable(original), {}});
    QStringList header;
    StringTable history;
    if (!ShowTypeHistory(false, header, history)) {
        ShowInfo(QStringLiteral("Still no attempt to change type !"), title);
    } else {
        header[0] = QStringLiteral("Sort");
        sheets.append({QStringLiteral("History"), QStringLiteral("History of type changes"), header,
                       {"@", "@", "@", "@", "", "@", "@", "@"}, ColumnMajorTable(history), {}});
        StringTable pending;
        if (ListTypeChanges(pending)) {
            QString heading = QStringLiteral("Currently changed types of variables");
            if (!gTask.BalanceEnd.trimmed().isEmpty())
                heading += QStringLiteral(" ... ") + GetText(482) + QStringLiteral(": ") +
                           FormatBalanceInterval(gTask.BalanceEnd);
            // The table is sized by its last indices, not by counts: 3 pending rows give 2.
            // Columns from kTcKind on serve the program and are left out.
            StringTable shown(ItemRowCount(pending) - 1, kTcKind - 1);
            for (int r = 0; r < ItemRowCount(pending); ++r)
                for (int c = 0; c < kTcKind; ++c)
                    shown(r, c) = c == kTcError && pending(r, kTcType) == QLatin1String("N") ? QString()
                                                                                             : pending(r, c);
            QStringList captions;
            for (int text : {653, 184, 274, 1347, 124, 121, 1626, 1303})
                captions.append(GetText(text));
            sheets.append({QStringLiteral("Changed"), heading, captions, QStringList(kTcKind, QStringLiteral("@")),
                           ColumnMajorTable(shown), {}});
        }
    }
    // The writer puts the last sheet first.
    std::reverse(sheets.begin(), sheets.end());
    gPrintJob.Folder = gTaskFile.Folder;
    gPrintJob.BaseName = gTaskFile.Name;
    gPrintJob.FileName = gTaskFile.Name + QStringLiteral(".XLS");
    return SaveExcelSheets(sheets, 7);
}

// Removes the whole type log after one question, whose wording depends on whether changes are
// still pending. Once it is gone, the original settings can no longer be restored from it.
bool TypeChangeEditing::deleteLog() const
{
    if (!HasFullRights())
        return false;
    const QString title = QStringLiteral("Error management: ");
    const QString start = GetFormCaption(false, true) + QStringLiteral("\n\n");
    StringTable original;
    if (!ListOriginalSettings(original)) {
        ShowInfo(start + GetText(1174) + u'\n' + GetText(422), title);
        return false;
    }
    StringTable pending;
    QString question;
    if (ListTypeChanges(pending)) {
        question = start + QStringLiteral("The task is NOT fully restored !\n\nBy DELETING the changes, you will not be "
                                          "able to return to the original settings.\n\nStill continue ?");
    } else {
        QStringList header;
        StringTable history;
        if (!ShowTypeHistory(false, header, history))
            return false;
        question = start + QStringLiteral("The task is fully restored.\nDelete history of type changes ?");
    }
    if (!AskNo(question, title))
        return false;
    if (!IsHistOpen() || !ExecuteHistoryDML(SqlDeleteTypeLog(), true))
        return false;
    // A shared history stays open for its other uses; a task's own history is closed once the
    // deletion is done.
    if (!IsSharedHistory())
        CloseHistoryDb(false);
    ShowInfo(QStringLiteral("Information for error management deleted."), GetFormCaption(false, true));
    return true;
}

bool TypeChangeEditing::redefine()
{
    if (!HasFullRights())
        return false;
    gSelection.Code = PickCode::TCH;
    gSelection.Text.clear();
    // Set before the dialog opens, so that leaving it without a confirmed choice counts as
    // cancelled.
    gCancelled = true;
    messages().showModal(QStringLiteral("frmSelec2"));
    if (gCancelled || gSelection.Text.isEmpty())
        return false;
    return changeOrigTypes(gSelection.Text);
}

// Makes "N" the original setting of the picked variables. The whole selection is first tried in
// one run, then each variable is confirmed and written to the history separately. True means that
// at least one was redefined.
bool TypeChangeEditing::changeOrigTypes(const QString& answer)
{
    const QStringList items = SplitText(answer, QStringLiteral(";")).mid(1);  // pieces from 1
    if (items.isEmpty())
        return false;
    const QString title = GetFormCaption(false, false).remove(u':') + QStringLiteral(": Management of variable types");
    if (!AskNo(QStringLiteral("Changes to original settings required.\nStill continue ?"), title))
        return false;
    // Taken before the reload, so a refusal brings back the task as the caller had it, unsaved
    // changes included.
    const TaskModel copy = gTask;
    ReloadTask();
    QList<QStringList> rows;
    for (const QString& item : items) {
        rows.append(RedefinitionRow(item));
        ApplyTypeRow(rows.last());
    }
    // The run is given gGridData by address, so its contents are saved and put back around it.
    const StringTable grid = gGridData;
    const TypeTestRun run = RunTypeTest();
    gGridData = grid;
    // Stricter than restoring: a qmin above 1 ends the redefinition with no choice to go on.
    if (!run.solved || run.qmin > 1) {
        MsgBox(run.message + QStringLiteral("\n\n") + GetText(422), MsgButtons::OkCancel, MsgIcon::Exclamation, title);
        gTask = copy;
        return false;
    }
    if (!AskNo(run.message + QStringLiteral("\nContinue ?"), title)) {
        gTask = copy;
        return false;
    }
    int redefined = 0;
    for (const QStringList& row : rows) {
        const QString description = row[kTcComment];
        if (!AskNo(description + QStringLiteral(": \nChange its original settings to \"N\" ?"), title))
            continue;
        const QString kind = row[kTcKind];
        const int index = row[kTcIndex].toInt();
        const int second = row[kTcSecond].toInt();
        const long idx = GetHistVarIndex(kind, index, second);
        // The steps run in order and stop at the first failure: a known variable, an open history,
        // the logged changes deleted, then the original set to "N".
        const bool done = idx > 0 && IsHistOpen() && ExecuteHistoryDML(SqlDeleteTypeChanges(idx), true) &&
                          ExecuteHistoryDML(SqlSetOriginalToN(idx, NowDateTime(), gUser.Id), true);
        if (!IsSharedHistory())
            CloseHistoryDb(false);
        if (!done) {
            ShowError(description + QStringLiteral(": \nChanging original settings failed !"), GetFormCaption(false, true));
            // One failed variable does not end the loop; it is just not counted.
            continue;
        }
        SetMeasurementText(ParseKind(kind), kind == QLatin1String("C") ? gTask.Master.value(index, index) : index,
                           second, QStringLiteral("N"));
        SetMeasurementError(ParseKind(kind), index, second, 0);
        ++redefined;
    }
    // With no variable redefined the task is not saved and the earlier copy returns.
    if (redefined == 0) {
        gTask = copy;
        return false;
    }
    SaveTask();
    gTask.Solved = 0;
    // Copied after Solved is cleared, so that the saved state and gTask agree on that flag as
    // well.
    gTaskSaved = gTask;
    gCancelled = false;
    return true;
}

}  // namespace voran
