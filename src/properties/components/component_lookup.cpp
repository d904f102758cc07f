#include "properties/components/component_lookup.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/component_cache.h"
#include "properties/components/component_functions.h"
#include "properties/components/component_table_rows.h"
#include "properties/components/component_tables.h"

#include <cstdlib>

namespace voran {

namespace {

double NumberOf(const QString& text)
{
    double v = 0;
    return TryParseNumber(text.trimmed(), v) ? v : 0.0;
}

bool ComponentsDatabaseReady()
{
    return OpenComponentsDatabase() && TableExists(gChemDb.database, QStringLiteral("CHEMCOMP"));
}

// Rows of a column table [column][row] as composition rows.
QList<CompositionRow> RowsOf(const ColumnTable& columns)
{
    QList<CompositionRow> rows;
    if (columns.size() < 3)
        return rows;
    for (qsizetype r = 0; r < columns.at(0).size(); ++r) {
        CompositionRow row;
        row.name = columns.at(0).value(r).trimmed();
        row.fraction = NumberOf(QString(columns.at(1).value(r)).replace(QLatin1Char(','), QLatin1Char('.')));
        row.molarMass = NumberOf(columns.at(2).value(r));
        rows.append(row);
    }
    return rows;
}

// While the run's cache is active a look-up answers from it; a key that it
// cannot resolve sounds the beep.
bool FromCache(const QString& key, bool byName, CachedComponent& entry)
{
    if (LookupCachedComponent(key, byName, entry))
        return true;
    Beep();
    return false;
}

}  // namespace

int FindComponentByName(const QString& name, int& type)
{
    type = 0;
    if (name.trimmed().isEmpty())
        return 0;
    if (gChemDb.cacheActive) {
        CachedComponent entry;
        if (!FromCache(name, true, entry))
            return 0;
        type = entry.type;
        return entry.id;
    }
    if (!ComponentsDatabaseReady())
        return 0;
    bool found = false;
    const QStringList row =
        RetrieveRowValues_JET(gChemDb.database, SqlSelectComponentByName(name.trimmed()), false, &found);
    if (!found || row.size() < 2)
        return 0;
    type = row.at(1).trimmed().toInt();
    return row.at(0).trimmed().toInt();
}

int AuxiliaryTokenIndex(const QString& text)
{
    const qsizetype start = text.indexOf(QLatin1String("[V<"), 0, Qt::CaseInsensitive);
    if (start < 0)
        return 0;
    const qsizetype end = text.indexOf(QLatin1Char('>'), start);
    if (end < 0)
        return 0;
    bool ok = false;
    const int v = text.mid(start + 3, end - start - 3).trimmed().toInt(&ok);
    return ok ? v : 0;
}

int GetComponentTypeById(int id, QString& name)
{
    name.clear();
    if (id <= 0)
        return 0;
    if (gChemDb.cacheActive) {
        CachedComponent entry;
        if (!FromCache(QString::number(id), false, entry))
            return 0;
        name = entry.name;
        return entry.type;
    }
    if (!ComponentsDatabaseReady())
        return 0;
    bool found = false;
    const QStringList row =
        RetrieveRowValues_JET(gChemDb.database, SqlSelectComponentTypeById(QString::number(id)), false, &found);
    if (!found || row.size() < 2)
        return 0;
    name = row.at(1).trimmed();
    return row.at(0).trimmed().toInt();
}

QString GetComponentNameById(int id, int& type)
{
    type = 0;
    if (id <= 0)
        return QString();
    if (gChemDb.cacheActive) {
        CachedComponent entry;
        if (!FromCache(QString::number(id), false, entry))
            return QString();
        type = entry.type;
        return entry.name;
    }
    if (!ComponentsDatabaseReady())
        return QString();
    bool found = false;
    const QStringList row = RetrieveRowValues_JET(gChemDb.database, SqlSelectComponentNameById(id), false, &found);
    if (!found || row.size() < 2)
        return QString();
    type = row.at(1).trimmed().toInt();
    return row.at(0).trimmed();
}

double GetComponentMWFromFormula(int id)
{
    if (id <= 0 || !ComponentsDatabaseReady())
        return 0;
    const QString mw = RetrieveStrValue(gChemDb.database, SqlSelectComponentMW(QString::number(id)), false);
    return NumberOf(mw);
}

double GetComponentMW(const QString& name, int type, int id)
{
    if (gChemDb.cacheActive) {
        CachedComponent entry;
        const bool byName = !name.trimmed().isEmpty();
        if (!FromCache(byName ? name : QString::number(id), byName, entry))
            return 0;
        return entry.molarMass > 0 ? entry.molarMass : 0.0;
    }
    if (!ComponentsDatabaseReady())
        return 0;
    if (type >= kComponentPetroleumFraction) {
        // From the fraction's boiling point, specific gravity and viscosities.
        PetroleumFractionTable fraction;
        ResizePetroleumFractionTable(1, fraction);
        if (!LoadPetroleumFractionData(name, 1, gChemDb.database, fraction))
            return 0;
        const double m = GetPetroleumFractionMW(fraction.MeABP[1], fraction.SpecificGravity[1], fraction.KV100[1],
                                                fraction.KV210[1]);
        return m > 0 ? m : 0.0;
    }
    if (id <= 0) {
        int foundType = 0;
        id = FindComponentByName(name, foundType);
    }
    const double m = GetComponentMWFromFormula(id);
    return m > 0 ? m : 0.0;
}

int FindTaskComponent(const QString& name)
{
    const ComponentList& c = gTask.Components;
    const QString key = name.trimmed();
    if (key.isEmpty())
        return 0;
    for (int i = 1; i <= c.Count; ++i)
        if (ValueAt(c.DatabaseName, i).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return 0;
}

void ReportMixtureMemberLeftOut(const QString& mixture, const QString& member)
{
    AppendReportToRunLogOnce(QStringLiteral("Mixture ") + mixture.trimmed() + QStringLiteral(": its member ")
                             + member.trimmed()
                             + QStringLiteral(" is not a component of the task; its share is left out."));
}

QList<CompositionRow> LoadComponentComposition(const QString& name)
{
    const int component = FindTaskComponent(name);
    const int id = ValueAt(gTask.Components.DatabaseId, component);
    if (component == 0 || id == 0 || !ComponentsDatabaseReady())
        return {};
    const QString count = QString::number(id);
    if (ValueAt(gTask.Components.DatabaseType, component) < 0) {
        QList<CompositionRow> rows = RowsOf(RetrieveColValues_JET(
            gChemDb.database,
            SqlSelectMixtureComponents(count, QStringLiteral("CC2.NAME,M.FRACT,CC2.MW"), QStringLiteral("CC2.NAME")),
            false));
        for (CompositionRow& row : rows) {
            int type = 0;
            const int member = FindComponentByName(row.name, type);
            const double m = GetComponentMW(row.name, type, member);
            if (m > 0)
                row.molarMass = m;
        }
        return rows;
    }
    return RowsOf(RetrieveColValues_JET(
        gChemDb.database,
        SqlSelectComponents(1, count, QStringLiteral("CE.ID AS NAME,E.ATOMS AS FRACT,CE.AW AS MW"),
                            QStringLiteral("CE.ID"), true, QString()),
        false));
}

double GetCompositionOverride(double value, int component, const QString& entry, bool& overridden, int& variable)
{
    overridden = false;
    variable = 0;
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    if (t.Auxiliaries.Count <= 0 || component < 1 || component > c.Count)
        return value;
    const int entries = std::abs(ValueAt(c.CompositionCount, component));
    for (int k = 1; k <= entries; ++k) {
        if (c.CompositionName.At(component, k).trimmed().compare(entry.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        const int v = AuxiliaryTokenIndex(c.CompositionAmount.At(component, k));
        if (v < 1 || v > t.Auxiliaries.Count)
            return value;
        const bool measured = t.Solved != -1 && ValueAt(c.DatabaseType, component) > 0;
        overridden = true;
        variable = v;
        return ValueAt(measured ? t.Auxiliaries.MeasuredValue : t.Auxiliaries.CalculatedValue, v);
    }
    return value;
}

double GetMolarMassFromComposition(const QString& name, int type, QList<CompositionRow>& rows)
{
    const int component = FindTaskComponent(name);
    if (type == kComponentCompound || type == kComponentByMassComposition) {
        ComponentList& c = gTask.Components;
        const double own = ValueAt(c.MolarMass, component);
        if (!IsNearZero(own))
            return own;
        const double m = GetComponentMW(name, type, ValueAt(c.DatabaseId, component));
        if (component >= 1 && component < c.MolarMass.size())
            c.MolarMass[component] = m;
        return m;
    }
    if (type >= kComponentPetroleumFraction) {
        ComponentList& c = gTask.Components;
        const double own = ValueAt(c.MolarMass, component);
        if (own > 0)
            return own;
        const double m = GetComponentMW(name, type, ValueAt(c.DatabaseId, component));
        if (component >= 1 && component < c.MolarMass.size())
            c.MolarMass[component] = m;
        return m;
    }
    QList<double> e(rows.size());
    QList<bool> over(rows.size());
    double overriddenSum = 0, databaseSum = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        bool isOver = false;
        int variable = 0;
        e[r] = GetCompositionOverride(rows[r].fraction, component, rows[r].name, isOver, variable);
        over[r] = isOver;
        if (isOver) {
            overriddenSum += e[r];
            databaseSum += rows[r].fraction;
        }
    }
    const double scale = 1 - databaseSum > 0 && 1 - overriddenSum > 0 ? (1 - overriddenSum) / (1 - databaseSum) : 0.0;
    double n = 0, m = 0;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        if (!over[r])
            e[r] = rows[r].fraction * scale;
        n += e[r];
        m += rows[r].molarMass * e[r];
    }
    if (n <= 0)
        return 0;
    for (qsizetype r = 0; r < rows.size(); ++r)
        rows[r].fraction = e[r] / n;
    return m / n;
}

double GetCompositionMolarMass(const QString& name, int type)
{
    QList<CompositionRow> rows = LoadComponentComposition(name);
    if (rows.isEmpty())
        return 0;
    const double m = GetMolarMassFromComposition(name, type, rows);
    return m > 0 ? m : 0.0;
}

bool ResolveTaskComponents(ResolveCode& code)
{
    code = ResolveCode::Ok;
    ComponentList& c = gTask.Components;
    bool anyMissing = false;
    for (int i = 1; i <= c.Count; ++i)
        anyMissing = anyMissing || IsNearZero(ValueAt(c.MolarMass, i));
    if (!anyMissing)
        return true;
    if (!ComponentsDatabaseReady()) {
        code = ResolveCode::DatabaseMissing;
        return false;
    }
    for (int i = 1; i <= c.Count; ++i) {
        if (!IsNearZero(ValueAt(c.MolarMass, i)) || i >= c.MolarMass.size())
            continue;
        const QString name = ValueAt(c.DatabaseName, i);
        int type = 0;
        const int id = FindComponentByName(name, type);
        if (i < c.DatabaseId.size())
            c.DatabaseId[i] = id;
        if (i < c.DatabaseType.size())
            c.DatabaseType[i] = type;
        const double m = id > 0 ? GetCompositionMolarMass(name, type) : 0.0;
        c.MolarMass[i] = m;
        if (IsNearZero(m))
            code = ResolveCode::MolarMassMissing;
    }
    return code == ResolveCode::Ok;
}

bool EnsureTaskMolarMasses()
{
    const ComponentList& c = gTask.Components;
    if (c.Count < 1 || !IsNearZero(ValueAt(c.MolarMass, 1)))
        return true;
    ResolveCode code = ResolveCode::Ok;
    ResolveTaskComponents(code);
    return code != ResolveCode::DatabaseMissing;
}

}  // namespace voran
