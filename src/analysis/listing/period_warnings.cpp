#include "analysis/listing/period_warnings.h"

#include "analysis/listing/listing_file.h"
#include "analysis/listing/result_warnings.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/util/text_basics.h"
#include "solver/equation_system.h"
#include "solver/variable_utilities.h"

#include <QList>
#include <QPair>

#include <algorithm>

namespace voran {

namespace {

bool isUnobservable(const QString& type)
{
    return TrimBlanks(type).toUpper() == QLatin1String("NN");
}

// Label and description of every unmeasured variable that the measurements
// do not determine, sorted by label (so grouped by quantity code).
QList<QPair<QString, QString>> unobservableRows()
{
    const TaskModel& t = gTask;
    QList<QPair<QString, QString>> rows;
    const auto addList = [&rows](const VariableList& list, const char* kind) {
        const QString k = QString::fromLatin1(kind);
        for (int i = 1; i <= list.Count; ++i)
            if (isUnobservable(ValueAt(list.Type, i)))
                rows.append({GetVariableLabel(k, i, 0), GetVariableText(k, i)});
    };
    addList(t.Streams, "S");
    if (t.Components.Count > 1) {
        for (int s = 1; s <= t.Streams.Count; ++s) {
            if (!IsOwnMasterStream(s))
                continue;
            for (int c = 1; c <= t.Components.Count; ++c)
                if (isUnobservable(t.Components.ConcType.At(s, c)))
                    rows.append({GetVariableLabel(QStringLiteral("C"), s, c), QString()});
        }
    }
    addList(t.Temperatures, "T");
    addList(t.Pressures, "P");
    addList(t.Wetnesses, "X");
    addList(t.Roughnesses, "EPS");
    addList(t.Auxiliaries, "V");
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return rows;
}

}  // namespace

void WritePeriodUnobservableVariables(const QString& path)
{
    const EquationSystem& s = gSolver;
    if (s.ObservableCount >= s.UnmeasuredCount)
        return;
    ListingFile file = ListingFile::append(path);
    file.line(GetText(1029).toUpper());
    file.empty();
    const QList<QPair<QString, QString>> rows = unobservableRows();
    if (rows.isEmpty()) {
        file.line(QStringLiteral("   ") + GetText(2074));
        file.empty();
        return;
    }
    int width = 0;
    for (const auto& row : rows)
        width = std::max(width, int(row.first.trimmed().size()));
    for (const auto& row : rows) {
        const QString description = row.second.trimmed();
        file.line(QStringLiteral("  ")
                  + (description.isEmpty() ? row.first.trimmed()
                                           : row.first.trimmed().leftJustified(width) + QStringLiteral("  ")
                                 + description));
    }
    file.empty();
}

namespace {

// The upper-cased heading (language text `heading`), an empty line and the
// rows of `writer`, when the writer finds any.
void writeListedBlock(const QString& path, int heading, void (*writer)(ListingFile&, int, int&))
{
    ListingFile counting;
    int count = 0;
    writer(counting, 1, count);
    if (count == 0)
        return;
    ListingFile file = ListingFile::append(path);
    file.line(GetText(heading).toUpper());
    file.empty();
    writer(file, 1, count);
}

}  // namespace

void WritePeriodNegativeFlows(const QString& path)
{
    writeListedBlock(path, 189, WriteNegativeFlowStreams);
}

void WritePeriodConcentrationsOutOfRange(const QString& path)
{
    if (gTask.Components.Count >= 2)
        writeListedBlock(path, 208, WriteConcentrationsOutOfRange);
}

}  // namespace voran
