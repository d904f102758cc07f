// The unobservable unmeasured variables: those whose Y column lies behind
// the observable ones after the elimination.
#include "analysis/analysis_report.h"
#include "analysis/classification/classification.h"
#include "analysis/gross_errors/gross_error_rows.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/solver.h"

#include <algorithm>

namespace voran {

namespace {

// Finds the unmeasured variables that the elimination left unobservable and lists them with their
// descriptions, sorted by label. ClassifyVariables first compares the solver's two counts, then
// collect() goes through the kinds of variable and writeTable prints the result. The link between
// task and solver is the serial number: serialAt fetches it from a kind's index vector, and
// isUnobservableSerial looks up where its column ended. An index outside the vector yields 0,
// which isUnobservableSerial rejects, so variables without a serial number drop out quietly. The
// index vectors in gSolver must belong to the task held in gTask.
int serialAt(const std::vector<int>& serials, int index)
{
    return index >= 0 && index < static_cast<int>(serials.size()) ? serials[static_cast<std::size_t>(index)] : 0;
}

// The serial number's Y column lies among the unobservable ones. The map
// from serial number to position is built once by the elimination.
bool isUnobservableSerial(int serial)
{
    const EquationSystem& s = gSolver;
    const auto& position = s.Eliminated.yPosition;
    if (serial < 1 || serial > static_cast<int>(position.size()))
        return false;
    // Serial numbers start at 1 and positions at 0. With 5 observable among 8 unmeasured
    // variables, positions 5, 6 and 7 are unobservable and 4 is still observable.
    const int at = position[static_cast<std::size_t>(serial - 1)];
    return at >= s.ObservableCount && at < s.UnmeasuredCount;
}

bool isUnmeasuredType(const QString& type) { return type.startsWith(QLatin1Char('N')); }

class UnobservableRows {
public:
    void add(const QString& label, const QString& description)
    {
        ++count_;
        // Doubles the space when it runs out, so filled rows must survive Resize. The spare rows
        // are cut off in sorted().
        if (rows_.Upper1() < count_ || rows_.Upper2() < 1)
            rows_.Resize(std::max(count_, 2 * rows_.Upper1() + 1), 1);
        rows_(count_, 0) = label;
        rows_(count_, 1) = description;
    }
    // Takes the items first to last, both included. The size test comes before the type is read,
    // so a count larger than the type list does no harm.
    void addList(const VariableList& list, Kind kind, const std::vector<int>& serials, int first, int last)
    {
        for (int i = first; i <= last; ++i) {
            if (i < list.Type.size() && isUnmeasuredType(list.Type.at(i)) && isUnobservableSerial(serialAt(serials, i)))
                add(GetVariableLabel(kind, i, 0), GetVariableText(kind, i));
        }
    }
    int count() const { return count_ + 1; }
    // The rows 0..count-1, sorted by label (so grouped by quantity code).
    Table2D<QString> sorted()
    {
        // Without rows count_ is -1, which must not reach Resize as a bound.
        if (count_ < 0)
            return {};
        rows_.Resize(count_, 1);
        SortArray2DByColumn(0, rows_, 0);
        return rows_;
    }

private:
    Table2D<QString> rows_;
    int count_ = -1;
};

UnobservableRows collect()
{
    const TaskModel& t = gTask;
    const EquationSystem& s = gSolver;
    UnobservableRows rows;
    rows.addList(t.Streams, Kind::S, s.FlowIndex, 1, GetVariableCount(Kind::S));
    // Concentrations and reaction extents are looked at only when the solve included component
    // balances.
    if (s.ComponentBalance != 0) {
        for (int stream = 1; stream <= t.Streams.Count; ++stream) {
            if (!IsMultiComponentStream(stream))
                continue;
            // A stream beyond the solver's index gets an empty vector. Every serialAt on it then
            // returns 0 and the stream adds no rows.
            const std::vector<int> serials =
                stream < static_cast<int>(s.ConcIndex.size()) ? s.ConcIndex[static_cast<std::size_t>(stream)]
                                                              : std::vector<int> {};
            for (int c = 1; c <= t.Components.Count; ++c)
                if (isUnmeasuredType(t.Components.ConcType.At(stream, c)) && isUnobservableSerial(serialAt(serials, c)))
                    rows.add(GetVariableLabel(Kind::C, stream, c), QString());
        }
        if (t.Reactions.Count > 0) {
            for (int r = 1; r <= t.Reactors.Count && r < static_cast<int>(s.ExtentIndex.size()); ++r) {
                const auto& serials = s.ExtentIndex[static_cast<std::size_t>(r)];
                // Extents are judged by their column position alone, with no type test as for the
                // other kinds.
                for (int k = 1; k <= ValueAt(t.Reactors.ReactionCount, r); ++k)
                    if (isUnobservableSerial(serialAt(serials, k)))
                        rows.add(GetVariableLabel(Kind::NR, r, k), QString());
            }
        }
    }
    for (const SolverVariableList& l : SolverVariableLists())
        rows.addList(*l.list, l.kind, *l.serials, 1, GetVariableCount(l.kind));
    // Generated auxiliary variables are listed under the names their tokens
    // stand for.
    const int auxiliaries = t.Auxiliaries.Count;
    // Generated variables are numbered directly after the task's own: with 4 auxiliaries and 3
    // generated equations they are 5, 6 and 7. They share one description text.
    for (int i = auxiliaries + 1; i <= auxiliaries + t.GeneratedEquationCount; ++i) {
        if (i < t.Auxiliaries.Type.size() && isUnmeasuredType(t.Auxiliaries.Type.at(i)) &&
            isUnobservableSerial(serialAt(s.AuxiliaryIndex, i)))
            rows.add(ConvertExpression(GetVariableLabel(Kind::V, i, 0), false), GetText(2292));
    }
    return rows;
}

void writeTable(ListingFile& file, const Table2D<QString>& rows, int count)
{
    // The column widths start from the headings and grow to the longest trimmed cell, so no text
    // is cut.
    int t = int(GetText(1035).size());
    int u = int(GetText(124).size());
    for (int i = 0; i < count; ++i) {
        t = std::max(t, int(rows(i, 0).trimmed().size()));
        u = std::max(u, int(rows(i, 1).trimmed().size()));
    }
    QString heading(t + u + 3, QLatin1Char(' '));
    PutAt(heading, 1, GetText(1035));
    PutAt(heading, t + 3, GetText(124));
    file.line(QStringLiteral(" ") + heading);
    file.line(QStringLiteral(" ") + QString(t + u + 2, QLatin1Char('-')));
    for (int i = 0; i < count; ++i) {
        QString row(t + u + 2, QLatin1Char(' '));
        PutAt(row, 1, rows(i, 0).trimmed());
        // Rows are indented by two blanks and the heading by one, so t + 2 here lines up with t +
        // 3 there: for t = 10 both give 14.
        PutAt(row, t + 2, rows(i, 1).trimmed());
        file.line(QStringLiteral("  ") + row);
    }
    const EquationSystem& s = gSolver;
    file.line(QStringLiteral(" "));
    // This number comes from the solver's counts, not from the number of rows listed above.
    file.line(QStringLiteral("  ") + GetText(1029) + QStringLiteral(": ") +
              QString::number(s.UnmeasuredCount - s.ObservableCount));
    file.line(QStringLiteral("  (") + GetText(1031) + QStringLiteral(")"));
    file.line(QStringLiteral(" "));
    file.line(QStringLiteral(" ") + GetText(1038));
    WriteKindLegend(file, rows, 0);
    file.line(QStringLiteral(" "));
}

}  // namespace

int ClassifyVariables(ListingFile* file, Table2D<QString>* legend)
{
    const EquationSystem& s = gSolver;
    // Emptied before the early returns, so a caller never keeps an old legend. It is filled only
    // when a table is written.
    if (legend)
        *legend = Table2D<QString> {};
    if (s.ObservableCount == s.UnmeasuredCount)
        return 0;
    UnobservableRows collected = collect();
    const int count = collected.count();
    // Without a file the call just counts, which is how CountUnobservableVariables uses it.
    if (count == 0 || !file)
        return count;
    const Table2D<QString> rows = collected.sorted();
    writeTable(*file, rows, count);
    if (legend)
        BuildKindLegend(rows, 0, *legend);
    return count;
}

int CountUnobservableVariables()
{
    const TaskModel kept = gTask;
    // collect() reads types and counts from gTask, so the solved task takes its place during the
    // count. Whatever is called before the copy is put back sees that task too.
    gTask = gTaskSolvedInternal;
    const int count = ClassifyVariables(nullptr);
    gTask = kept;
    return count;
}

}  // namespace voran
