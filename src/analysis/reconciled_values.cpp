/*
 * Writes the reconciled values of the last run into the task, either as start values or, after two
 * confirmations, as measured values. Both ways run through one walk over all variables, compare
 * each variable's type, test the value and then either set it or add a row to the list of rejected
 * ones. They do nothing unless gTask.Solved is -1. The rejected list can afterwards be offered to
 * the user in an editor, or as plain text when the editor is not shown.
 */
#include "analysis/reconciled_values.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "solver/solver.h"
#include "taskfile/taskfile.h"

#include <functional>

namespace voran {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString concentrationType(const TaskModel& t, int stream, int component)
{
    // A stream with a master takes its concentration types from there: stream 7 with master 3
    // reads row 3. Without one it reads its own row.
    const int master = ValueAt(t.Master, stream) > 0 ? ValueAt(t.Master, stream) : stream;
    return t.Components.ConcType.At(master, component);
}

// The unit in which a kind's value is tested.
QString validityUnit(Kind kind)
{
    const TaskUnits& u = gTask.Units;
    if (kind == Kind::C)
        return u.Concentration;
    if (kind == Kind::T)
        return u.Temperature;
    if (kind == Kind::P)
        return u.Pressure;
    if (kind == Kind::X)
        return u.Wetness;
    if (kind == Kind::EPS)
        return u.Length;
    // Auxiliary variables end up here and are tested as plain numbers.
    return QStringLiteral("1");
}

bool isStream(Kind kind)
{
    return kind == Kind::S;
}

// Every variable in the order of the lists: each stream followed by the
// components of a multi-component stream, then temperatures, pressures,
// wetnesses, roughnesses and auxiliary variables.
void visitVariables(const std::function<void(Kind kind, int first, int second)>& visit)
{
    const TaskModel& t = gTask;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        visit(Kind::S, s, 0);
        if (IsMultiComponentStream(s)) {
            for (int j = 1; j <= t.Components.Count; ++j)
                visit(Kind::C, s, j);
        }
    }
    // Each kind named here must have a list, as the pointer is used directly.
    for (const Kind kind : {Kind::T, Kind::P, Kind::X, Kind::EPS, Kind::V}) {
        const VariableList* list = VariableListOfKind(t, kind);
        for (int i = 1; i <= list->Count; ++i)
            visit(kind, i, 0);
    }
}

bool validForKind(Kind kind, const QString& type, double value)
{
    // The call requires this output, but only the returned verdict is used.
    bool zero = false;
    return IsValueValidForType(gTask, kind, type, validityUnit(kind), value, zero);
}

void trimCells(Table2D<QString>& table)
{
    // Upper1 and Upper2 are the last valid indices, hence the inclusive bounds.
    for (int i = 0; i <= table.Upper1(); ++i) {
        for (int j = 0; j <= table.Upper2(); ++j)
            table(i, j) = table(i, j).trimmed();
    }
}

// Judges by the first cell alone: a blank cell (0, 0) makes the list count as empty. The check for
// a created table must come first, before any cell is read.
bool isListEmpty(const Table2D<QString>& list)
{
    return !list.IsCreated() || list.At(0, 0).trimmed().isEmpty();
}

// The list as lines of text for the text browser: one row per line, the
// cells of a row separated by tabs.
QStringList listLines(const Table2D<QString>& list)
{
    QStringList lines;
    for (int i = 0; i <= list.Upper1(); ++i) {
        QStringList cells;
        for (int j = 0; j <= list.Upper2(); ++j)
            cells.append(list.At(i, j));
        lines.append(cells.join(u'\t'));
    }
    return lines;
}

bool backUpTaskFile()
{
    // With "plant.BAK" already present the copy gets ".BK1", so the earlier backup is not
    // overwritten.
    const QString base = gTaskFile.Folder + gTaskFile.Name;
    const QString extension = FileExists(base + QStringLiteral(".BAK")) ? QStringLiteral(".BK1") : QStringLiteral(".BAK");
    return BackupFile(base + gTaskFile.Extension, extension);
}

}  // namespace

// Both texts are filled in even when the answer is false because of "NN" or an empty type, so a
// caller may use them without regard to the answer.
bool GetVariableTypePair(Kind kind, int index, int component, QString& current, QString& solved)
{
    current.clear();
    solved.clear();
    if (kind == Kind::C) {
        current = concentrationType(gTask, index, component);
        solved = concentrationType(gTaskSolved, index, component);
    } else if (const VariableList* list = VariableListOfKind(gTask, kind)) {
        current = ValueAt(list->Type, index);
        solved = ValueAt(VariableListOfKind(gTaskSolved, kind)->Type, index);
    } else {
        return false;
    }
    return !current.isEmpty() && solved != QLatin1String("NN");
}

void TakeReconciledAsStartValues(Table2D<QString>& taken, bool allTypes, Table2D<QString>& rejected)
{
    if (gTask.Solved != -1)
        return;
    visitVariables([&](Kind kind, int first, int second) {
        QString current;
        QString solved;
        if (!GetVariableTypePair(kind, first, second, current, solved))
            return;
        // Blanks and case are ignored, so " n" counts as unmeasured too.
        const bool unmeasured = current.trimmed().toUpper() == QLatin1String("N");
        if (!allTypes && !unmeasured)
            return;
        const double reconciled = GetReconciledValue(kind, first, second);
        // Flows skip the validity test, but an unmeasured flow near zero is not taken as a start
        // value. With allTypes a measured flow of 0 is still taken; the other kinds must pass the
        // test for their type and unit.
        const bool take = isStream(kind) ? !unmeasured || !IsNearZero(reconciled)
                                         : validForKind(kind, current, reconciled);
        if (!take) {
            AppendUnmeasuredRow(kind, first, second, rejected, allTypes);
            return;
        }
        // The row is added before the value is set, so whatever it reads from the task is still
        // the old state.
        AppendUnmeasuredRow(kind, first, second, taken, allTypes);
        SetMeasuredValue(kind, first, second, reconciled);
    });
    // Also keeps trimCells away from a table that was never created because nothing was taken.
    if (!isListEmpty(taken))
        trimCells(taken);
}

void AcceptReconciledAsMeasured(Table2D<QString>& rejected)
{
    // Returns before any question when there is no solution, no measured variable or no
    // redundancy; `rejected` is then left as it came.
    if (gTask.Solved != -1 || gSolver.MeasuredCount == 0 || gSolver.Redundancy == 0)
        return;
    const QString title = GetFormCaption(true, false);
    const QString first = GetText(2024) + QStringLiteral(" (M):") + kCrLf + GetText(2026);
    bool agreed = MsgBox(first, MsgButtons::YesNo, MsgIcon::Exclamation, title, 1) == MsgAnswer::Yes;
    // The second, sterner question is put only after a yes to the first; both must be answered
    // with yes.
    if (agreed) {
        Beep();
        const QString second = GetText(800) + kCrLf + kCrLf + GetText(2309) + kCrLf + GetText(162);
        agreed = MsgBox(second, MsgButtons::YesNo, MsgIcon::Critical, title, 1) == MsgAnswer::Yes;
    }
    if (!agreed) {
        rejected = Table2D<QString>();
        return;
    }
    // The measured values cannot be had back from within the program: the
    // task file is copied before the first one changes.
    if (!backUpTaskFile()) {
        ShowError(GetText(9264), title);
        return;
    }
    visitVariables([&](Kind kind, int first, int second) {
        QString current;
        QString solved;
        // The returned flag is not needed: a kind without a list leaves `current` empty, and that
        // fails the test for "M" below.
        GetVariableTypePair(kind, first, second, current, solved);
        if (current.trimmed().toUpper() != QLatin1String("M"))
            return;
        const double reconciled = GetReconciledValue(kind, first, second);
        // Flows are accepted without a validity test; other values that fail it keep their
        // measured value and go to the rejected rows.
        if (isStream(kind) || validForKind(kind, current, reconciled))
            SetMeasuredValue(kind, first, second, reconciled);
        else
            AppendMeasuredRow(kind, first, second, rejected);
    });
}

void OfferImproperValuesEditor(const Table2D<QString>& list, Table2D<QString>& grid)
{
    if (isListEmpty(list))
        return;
    // Trimming is done on a copy, since the caller's list must stay unchanged.
    Table2D<QString> table = list;
    trimCells(table);
    const QString question = GetText(1242) + kCrLf + GetText(1170);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(true, false), 1) != MsgAnswer::Yes)
        return;
    // The grid, its kind and the cleared cancel flag have to be in place before the form opens,
    // because showModal is handed nothing but the form's name.
    grid = table;
    gEdit.GridKind = QStringLiteral("IMPROP");
    gCancelled = false;
    if (messages().showModal(QStringLiteral("frmEdit")))
        return;
    // Without the list editor the list is shown as text.
    gBrowsePath.clear();
    gBrowseLines = listLines(table);
    messages().showModal(QStringLiteral("frmBrow"));
    // The lines are global, so they are emptied again once the browser has closed.
    gBrowseLines.clear();
}

}  // namespace voran
