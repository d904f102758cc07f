/*
 * Builds display texts from the data in gTask, which it only reads. For an auxiliary variable the
 * item is found by name, and a copy of its trimmed description is split at the closing bracket to
 * get the unit, with fallbacks when there is none. The concentration caption joins language texts
 * with the names of the stream and its master.
 */
#include "core/task/variable_captions.h"

#include "core/messages/language_texts.h"
#include "core/task/kind_units.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"

namespace voran {

void SplitAuxiliaryTag(Kind kind, QString& name, QString& unit)
{
    name = name.trimmed();
    unit.clear();
    if (kind != Kind::V || !name.endsWith(QLatin1Char(']')))
        return;
    const qsizetype open = name.lastIndexOf(QLatin1Char('['));
    if (open < 0)
        return;
    // The length leaves out both brackets: in "Load [t/h]" the "[" is at 5 and the size is 10, so
    // 3 characters from position 6 give "t/h".
    unit = name.mid(open + 1, name.size() - open - 2);
    // A name that is nothing but the bracket keeps the "[" as its name.
    name = open == 0 ? QStringLiteral("[") : name.left(open).trimmed();
}

QString GetAuxiliaryVariableUnit(const QString& name, const QString& defaultUnit, bool withoutBrackets)
{
    const int v = FindVariableIndex(Kind::V, name);
    if (v <= 0)
        return QString();
    const QString description = ValueAt(gTask.Auxiliaries.Description, v).trimmed();
    QString rest = description, unit;
    SplitAuxiliaryTag(Kind::V, rest, unit);
    QString result;
    // The test is on the description, not on the unit, so a description ending in "[]" gives "[]"
    // and no default.
    if (description.endsWith(QLatin1Char(']')) && description.contains(QLatin1Char('[')))
        result = QLatin1Char('[') + unit + QLatin1Char(']');
    else if (!defaultUnit.isEmpty())
        result = defaultUnit;
    else
        result = GetKindUnit(QuantityCode::V, true);
    if (!withoutBrackets)
        return result;
    // A default without brackets, such as "%", has nothing to cut out and is returned trimmed.
    const qsizetype open = result.indexOf(QLatin1Char('['));
    const qsizetype close = result.lastIndexOf(QLatin1Char(']'));
    return open >= 0 && close > open ? result.mid(open + 1, close - open - 1) : result.trimmed();
}

QString GetConcentrationBasisText(int stream)
{
    const TaskModel& t = gTask;
    if (stream < 1 || stream > t.Streams.Count || t.Components.Count <= 1)
        return QString();
    if (ValueAt(t.Energy, stream) == 1)
        return GetText(1690);
    QString text = GetText(132) + QLatin1Char(' ') + ValueAt(t.Streams.Name, stream) + QStringLiteral(" :  ") +
                   GetText(170);
    const int master = ValueAt(t.Master, stream);
    if (master != stream && master >= 1)
        text += QStringLiteral("  (") + GetText(907) + QStringLiteral(" - ") + ValueAt(t.Streams.Name, master) +
                QLatin1Char(')');
    return text;
}

}  // namespace voran
