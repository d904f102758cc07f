/*
 * Turns the task's result list into rows of display text. GetExportValues has
 * GetResultVariableList build the entries, skips those without a tag, lets PassesExportFilters
 * drop more of them outside Import mode, and pads or cuts each row to the width asked for. The
 * texts are looked up in the global task by the entry's kind and indexes, so that task must not
 * change between building the list and filling the rows.
 */
#include "exchange/export_values.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "exchange/export_variable_lists.h"
#include "solver/solver.h"

namespace voran {

namespace {

// The kind an entry's variable is read by: S for every stream kind.
Kind itemKind(Kind kind)
{
    return IsStreamKind(kind) ? Kind::S : kind;
}

}  // namespace

bool IsFixedResultEntry(const ResultEntry& e)
{
    // A concentration's type stands at the row of the stream's composition master, not at the
    // stream's own row.
    if (e.Kind == Kind::C)
        return gTask.Components.ConcType.At(gTask.Master.value(e.Index), e.SubIndex).trimmed().startsWith(u'F');
    return GetMeasurementText(itemKind(e.Kind), e.Index, e.SubIndex).trimmed().startsWith(u'F');
}

bool PassesExportFilters(const ResultEntry& e, double& value)
{
    // The kind of value is tested first, so a reconciled entry passes this step without its type
    // being looked up.
    if (e.ValueKind != QLatin1String("C") && IsFixedResultEntry(e))
        return false;
    return !IsResultWithheld(e.ValueKind, KindCode(e.Kind), value) && !IsConcentrationExcluded(e.Kind, e.Index, e.SubIndex);
}

namespace {

// A reaction extent: the reaction node's node and the reaction at that
// position of its list.
QString extentToken(const ResultEntry& e)
{
    const TaskModel& t = gTask;
    // The entry holds the reactor's node, not the reactor's number, so the reactor is searched by
    // node before its reaction list can be read.
    int reaction = 0;
    for (int r = 1; r <= t.Reactors.Count; ++r)
        if (t.Reactors.Node.value(r) == e.Index)
            reaction = t.Reactors.Reactions.At(r, e.SubIndex);
    return QStringLiteral("[NR<") + t.Nodes.Id.value(e.Index) + QLatin1Char(':') + t.Reactions.Name.value(reaction) +
           QStringLiteral(">]");
}

QString variableText(const ResultEntry& e, ExportValuesMode mode)
{
    const QString token = e.Kind == Kind::RE ? extentToken(e) : GetVariableTokenText(e.Index, e.SubIndex, KindCode(itemKind(e.Kind)));
    if (mode == ExportValuesMode::Lookup)
        return token;
    QString description = e.Description;
    QString unit;
    SplitAuxiliaryTag(Kind::V, description, unit);
    return token + QStringLiteral(" - ") + description;
}

QString unitText(const ResultEntry& e)
{
    // An auxiliary in unit "1" whose description carries a bracketed unit shows that one; with
    // blank brackets the entry's own unit stands.
    if (e.Kind == Kind::V && e.Unit.trimmed() == QLatin1String("1")) {
        QString description = gTask.Auxiliaries.Description.value(e.Index);
        QString unit;
        SplitAuxiliaryTag(Kind::V, description, unit);
        if (!unit.trimmed().isEmpty())
            return unit.trimmed();
    }
    return ToWattUnit(e.Unit);
}

QString valueKindText(const QString& code, ExportValuesMode mode)
{
    if (mode == ExportValuesMode::Lookup)
        return code;
    if (code == QLatin1String("M"))
        return GetText(1628);
    if (code == QLatin1String("C"))
        return GetText(1629);
    return code == QLatin1String("E") ? GetText(1630) : QString();
}

}  // namespace

ExportValueTable GetExportValues(int columns, ExportValuesMode mode)
{
    ResultVariableList list;
    if (GetResultVariableList(list) != 0)
        return {{QStringList{QString()}}};
    QList<QStringList> rows;
    for (const ResultEntry& e : list.Entries) {
        if (e.Tag.trimmed().isEmpty())
            continue;
        if (mode == ExportValuesMode::Import) {
            if (e.ImportTag.trimmed().isEmpty())
                continue;
        } else {
            // The filter may overwrite its argument, so it works on a copy; the rows show no
            // value.
            double value = e.Value;
            if (!PassesExportFilters(e, value))
                continue;
        }
        QStringList row{e.Tag, variableText(e, mode), unitText(e), valueKindText(e.ValueKind, mode), e.ImportTag};
        if (mode == ExportValuesMode::Import)
            row.swapItemsAt(0, 4);
        // Five texts are cut to three for columns = 3 and gain two empty ones for columns = 7.
        while (row.size() < columns)
            row.append(QString());
        rows.append(row.mid(0, columns));
    }
    // A width of 0 still yields a row with one cell.
    if (rows.isEmpty())
        rows.append(QStringList(QList<QString>(std::max(columns, 1))));
    return {rows};
}

}  // namespace voran
