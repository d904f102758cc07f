/*
 * Builds text tables of the variables in gTask, chosen either by the first letter of their type or
 * by the column the last solution in gSolver gave them, and tells whether variables of a kind are
 * tied to equations. Both list builders walk the quantities in the same order, start a fresh
 * table, append rows through a helper that advances the caller's count, and finally write that
 * count into cell (0, 0). The list by type appends while it walks, whereas the observable list
 * first sorts its finds into columns. The observable list depends on gSolver belonging to the
 * current gTask, because serial numbers are looked up by list index.
 */
#include "analysis/status/status_tables.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "solver/solver.h"

#include <algorithm>
#include <array>
#include <vector>

namespace voran {

namespace {

// The blank on each side is part of the cell text, so code that looks a label up in a table has to
// trim it or add the same blanks.
QString rowLabel(Kind kind, int index, int component)
{
    return QLatin1Char(' ') + GetVariableLabel(kind, index, component) + QLatin1Char(' ');
}

// Pairs a variable list with its serial numbers so that one loop can serve four quantities. It
// owns neither: the pointers hold only while the task and the solver passed to plainLists exist.
struct PlainList {
    Kind kind;
    const VariableList* list;
    const std::vector<int>* serials;
};

// Temperatures, pressures, wetnesses and roughnesses, in that order.
std::array<PlainList, 4> plainLists(const TaskModel& t, const EquationSystem& s)
{
    return {{{Kind::T, &t.Temperatures, &s.TemperatureIndex},
             {Kind::P, &t.Pressures, &s.PressureIndex},
             {Kind::X, &t.Wetnesses, &s.WetnessIndex},
             {Kind::EPS, &t.Roughnesses, &s.RoughnessIndex}}};
}

// An auxiliary variable stores the number of the equation tied to it, and a number of 0 or less
// means none. The equation's kind is looked up only for a positive number.
bool computedAfterRun(const TaskModel& t, int auxiliary)
{
    const int equation = ValueAt(t.AuxiliaryPreproc, auxiliary);
    return equation > 0 && ValueAt(t.Equations.Kind, equation) == kEquationPostprocessing;
}

int reactionOf(const TaskModel& t, int reactor, int k) { return t.Reactors.Reactions.At(reactor, k); }

// Gives 0 for an index outside the list, which the observable walk ignores as no serial number.
int serialAt(const std::vector<int>& serials, int i)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(i)] : 0;
}

// A missing outer entry gives 0, just as a missing inner one does, so callers need not check
// either index.
int serialAt(const std::vector<std::vector<int>>& serials, int i, int j)
{
    return i >= 0 && i < static_cast<int>(serials.size()) ? serialAt(serials[static_cast<std::size_t>(i)], j) : 0;
}

}  // namespace

void AddStatusRow(int& count, const QString& label, const QString& description, Table2D<QString>& table)
{
    // Data rows start at 1, so count is both the number of rows and the index of the last one. It
    // has to be 0 before the first call.
    ++count;
    // At least 100 rows at a time, and half the rows there are on a long
    // list, so that filling it stays linear.
    if (table.Upper1() < count || table.Upper2() < 1) {
        // From an upper row of 0 the table grows to 100, 200, 300 and then 450, as half of 300
        // exceeds 100. The spare rows stay until the caller trims them.
        const int rows = std::max(table.Upper1(), 0);
        table.Resize(rows + std::max(100, rows / 2), std::max(table.Upper2(), 1));
    }
    table(count, 0) = label;
    table(count, 1) = description;
}

void GetVariablesByStatus(const QString& letter, int& count, Table2D<QString>& table)
{
    const TaskModel& t = gTask;
    // Only the letter asked for is put in upper case. The types are compared as stored, so a type
    // in lower case does not match.
    const QString l = letter.left(1).toUpper();
    auto hasLetter = [&l](const QString& type) { return type.left(1) == l; };
    table = Table2D<QString>(0, 1);
    count = 0;
    for (int s = 1; s <= t.Streams.Count; ++s) {
        if (hasLetter(ValueAt(t.Streams.Type, s)))
            AddStatusRow(count, rowLabel(Kind::S, s, 0), ValueAt(t.Streams.Description, s), table);
        if (!IsMultiComponentStream(s))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            if (hasLetter(t.Components.ConcType.At(s, c)))
                AddStatusRow(count, rowLabel(Kind::C, s, c), ValueAt(t.Components.Description, c), table);
    }
    // Reaction extents carry no type of their own: every list shows them.
    if (t.Reactions.Count > 0)
        for (int r = 1; r <= t.Reactors.Count; ++r)
            for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k)
                AddStatusRow(count, rowLabel(Kind::NR, r, k),
                             ValueAt(t.Reactions.Description, reactionOf(t, r, k)), table);
    // The serial numbers in each entry go unused here; gSolver is passed only because plainLists
    // needs it.
    for (const PlainList& p : plainLists(t, gSolver))
        for (int i = 1; i <= p.list->Count; ++i)
            if (hasLetter(ValueAt(p.list->Type, i)))
                AddStatusRow(count, rowLabel(p.kind, i, 0), ValueAt(p.list->Description, i), table);
    for (int i = 1; i <= t.Auxiliaries.Count; ++i)
        if (hasLetter(ValueAt(t.Auxiliaries.Type, i)) && !computedAfterRun(t, i))
            AddStatusRow(count, rowLabel(Kind::V, i, 0), ValueAt(t.Auxiliaries.Description, i), table);
    if (count > 0) {
        // Cuts off the spare rows that AddStatusRow added, leaving the header and exactly count
        // data rows.
        table.Resize(count, 1);
        table(0, 0) = QString::number(count);
    } else {
        table = Table2D<QString>(0, 1);
    }
}

void AddObservableRow(int& count, int position, const QString& label, const QString& description,
                      Table2D<QString>& table)
{
    ++count;
    // Grows by just the missing row, as the table normally has its full size already. Growth
    // occurs when several variables share a column and outnumber the observable ones.
    if (table.Upper1() < count || table.Upper2() < 2)
        table.Resize(std::max(table.Upper1(), count), std::max(table.Upper2(), 2));
    table(count, 0) = label;
    table(count, 1) = description;
    table(count, 2) = QString::number(position);
}

void GetObservableVariableList(int& count, Table2D<QString>& table)
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    // A negative count is taken as 0, since it sizes both the table and the list of columns.
    const int observable = std::max(s.ObservableCount, 0);
    table = Table2D<QString>(observable, 2);
    count = 0;

    // Each variable is visited once: the position map of the solution gives
    // its observable column, and the rows are then written column by column.
    struct Found {
        Kind kind;
        int index = 0;
        int component = 0;
        QString description;
    };
    // One bucket per observable column. The walk meets variables in task order and the buckets
    // turn that into column order; variables sharing a column keep their task order.
    std::vector<std::vector<Found>> byColumn(static_cast<std::size_t>(observable));
    const std::vector<int>& yPosition = s.Eliminated.yPosition;
    // Files a variable under its column if the solution gave it one. With ObservableCount 3,
    // serial 5 is looked up at index 4: a stored 2 puts it in the third bucket, shown later as
    // position 3. A missing serial number or a column from 3 upwards drops it silently.
    auto note = [&](int serial, Found found) {
        if (serial < 1 || serial > static_cast<int>(yPosition.size()))
            return;
        const int at = yPosition[static_cast<std::size_t>(serial - 1)];
        if (at >= 0 && at < observable)
            byColumn[static_cast<std::size_t>(at)].push_back(std::move(found));
    };
    auto unmeasured = [](const QString& type) { return type.startsWith(QLatin1Char('N')); };
    const bool components = s.ComponentBalance == 1;

    for (int st = 1; st <= t.Streams.Count; ++st) {
        if (unmeasured(ValueAt(t.Streams.Type, st)))
            note(serialAt(s.FlowIndex, st), {Kind::S, st, 0, ValueAt(t.Streams.Description, st)});
        if (!components || !IsMultiComponentStream(st))
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            if (unmeasured(t.Components.ConcType.At(st, c)))
                note(serialAt(s.ConcIndex, st, c), {Kind::C, st, c, ValueAt(t.Components.Description, c)});
    }
    if (components && t.Reactions.Count > 0)
        for (int r = 1; r <= t.Reactors.Count; ++r)
            for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k)
                note(serialAt(s.ExtentIndex, r, k),
                     {Kind::NR, r, k, ValueAt(t.Reactions.Description, reactionOf(t, r, k))});
    for (const PlainList& p : plainLists(t, s))
        for (int i = 1; i <= p.list->Count; ++i)
            if (unmeasured(ValueAt(p.list->Type, i)))
                note(serialAt(*p.serials, i), {p.kind, i, 0, ValueAt(p.list->Description, i)});
    // Goes on past the task's own auxiliary variables to the generated ones, which the list by
    // type leaves out.
    for (int i = 1; i <= t.Auxiliaries.Count + t.GeneratedEquationCount; ++i)
        if (unmeasured(ValueAt(t.Auxiliaries.Type, i)))
            note(serialAt(s.AuxiliaryIndex, i), {Kind::V, i, 0, ValueAt(t.Auxiliaries.Description, i)});

    // Buckets count from 0 and shown positions from 1. An empty bucket writes no row, so positions
    // may have gaps while row numbers do not.
    for (int j = 0; j < observable; ++j)
        for (const Found& f : byColumn[static_cast<std::size_t>(j)])
            AddObservableRow(count, j + 1, rowLabel(f.kind, f.index, f.component), f.description, table);
    // The count is too low when a column found no variable and too high when one found several.
    // The table is fitted to the rows written, so no blank rows remain at the end.
    if (count != observable) {
        Beep();
        table.Resize(count, 2);
    }
    if (count > 0)
        table(0, 0) = QString::number(count);
}

// Looks for the first positive equation number among the variables of the kind and stops there.
// Kinds without a branch, such as reaction extents, give false.
bool HasUdfDefinedVariables(Kind kind)
{
    const TaskModel& t = gTask;
    auto anyOf = [](const QList<int>& preproc, int count) {
        for (int i = 1; i <= count; ++i)
            if (ValueAt(preproc, i) > 0)
                return true;
        return false;
    };
    // Streams need their own loop because their entries are records with an Equation member, not
    // plain numbers.
    if (kind == Kind::S) {
        for (int s = 1; s <= t.Streams.Count; ++s)
            if (ValueAt(t.FlowPreproc, s).Equation > 0)
                return true;
        return false;
    }
    if (kind == Kind::C) {
        for (int s = 1; s <= t.Streams.Count; ++s)
            if (IsMultiComponentStream(s))
                for (int c = 1; c <= t.Components.Count; ++c)
                    if (t.ConcPreproc.At(s, c) > 0)
                        return true;
        return false;
    }
    if (kind == Kind::T)
        return anyOf(t.TemperaturePreproc, t.Temperatures.Count);
    if (kind == Kind::P)
        return anyOf(t.PressurePreproc, t.Pressures.Count);
    if (kind == Kind::X)
        return anyOf(t.WetnessPreproc, t.Wetnesses.Count);
    if (kind == Kind::EPS)
        return anyOf(t.RoughnessPreproc, t.Roughnesses.Count);
    if (kind == Kind::V)
        return anyOf(t.AuxiliaryPreproc, t.Auxiliaries.Count);
    return false;
}

}  // namespace voran
