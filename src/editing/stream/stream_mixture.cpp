/*
 * Reads mixtures from the chemical components database and turns one into fixed concentrations of
 * a stream. The record number from ListMixtures selects the members in ReadMixtureMembers;
 * MixtureBasis settles the basis, MixtureValues computes one value per member, and
 * PutMixtureIntoStream writes them into gTask. Members and values are paired by position, so
 * neither list may be reordered between the last two steps.
 */
#include "editing/stream/stream_mixture.h"

#include "core/db/db.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

namespace voran {

namespace {

constexpr const char* kFraction = "%/100";

bool ChemicalDatabaseReady()
{
    // The table is looked up only once the database has opened.
    return OpenComponentsDatabase() && TableExists(gChemDb.database, QStringLiteral("CHEMCOMP"));
}

bool IsWaterOrSteam(const QString& name)
{
    const QString n = name.trimmed();
    return n.compare(QLatin1String("Water"), Qt::CaseInsensitive) == 0
        || n.compare(QLatin1String("Steam"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QList<CodedEntry> ListMixtures()
{
    QList<CodedEntry> entries;
    if (!ChemicalDatabaseReady())
        return entries;
    const ColumnTable columns =
        RetrieveColValues_JET(gChemDb.database, SqlSelectMixtures(QStringLiteral("COUNT,NAME"), QString()), false);
    if (columns.size() < 2)
        return entries;
    for (qsizetype r = 0; r < columns[0].size(); ++r) {
        const QString name = columns[1].value(r).trimmed();
        if (!name.isEmpty())
            entries.append({name, columns[0].value(r).trimmed().toInt()});
    }
    return entries;
}

QList<MixtureMember> ReadMixtureMembers(int mixture)
{
    QList<MixtureMember> members;
    if (mixture <= 0 || !ChemicalDatabaseReady())
        return members;
    const ColumnTable columns = RetrieveColValues_JET(
        gChemDb.database,
        SqlSelectMixtureComponents(QString::number(mixture), QStringLiteral("M.IDX2,CC2.NAME,M.FRACT"), QString()),
        false);
    if (columns.size() < 3)
        return members;
    for (qsizetype r = 0; r < columns[0].size(); ++r) {
        MixtureMember m;
        m.id = columns[0].value(r).trimmed().toInt();
        m.name = columns[1].value(r).trimmed();
        // A decimal comma becomes a point before parsing, so "0,25" is read as 0.25.
        m.fraction = NumberOrZero(QString(columns[2].value(r)).replace(u',', u'.'));
        m.molarMass = GetComponentMWFromFormula(m.id);
        members.append(m);
    }
    return members;
}

bool TaskComponentsInDatabase()
{
    // A task without components has nothing unresolved, so the count test is needed to answer
    // false for it.
    return gTask.Components.Count >= 1 && CountUnresolvedComponents() == 0;
}

int CountUnresolvedComponents()
{
    // The look-up stores the identifiers it finds; the editor only asks.
    const ComponentList kept = gTask.Components;
    QList<int> found, notFound, withoutName;
    ListUnresolvedComponents(found, notFound, withoutName);
    // Restores the whole component list; the result survives because it comes from the local
    // lists.
    gTask.Components = kept;
    return int(notFound.size() + withoutName.size());
}

// With water present 10 becomes 0 and 11 becomes 1; without it both pass through unchanged. 2, 3
// and 12 become 1 either way, which is why 12 needs no place in the water test.
int MixtureBasis(const QList<MixtureMember>& members, int basis)
{
    const bool water = std::any_of(members.begin(), members.end(),
                                   [](const MixtureMember& m) { return IsWaterOrSteam(m.name); });
    if (water && (basis == 10 || basis == 11))
        basis -= 10;
    if (basis == 2 || basis == 3 || basis == 12)
        basis = 1;
    return basis;
}

MixtureValuesOutcome MixtureValues(const QList<MixtureMember>& members, int basis, const QString& unit,
                                   QList<double>& values)
{
    // Filled before any check, so the caller gets one zero per member even when the outcome is a
    // failure.
    values = QList<double>(members.size(), 0.0);
    if (basis != 0 && basis != 1)
        return MixtureValuesOutcome::UnsupportedBasis;
    // The mean molar mass, the divisor of the mass shares. Two members of fraction 0.5 with molar
    // masses 2 and 18 give s = 10 and shares 0.1 and 0.9.
    double s = 0;
    for (const MixtureMember& m : members)
        s += m.fraction * m.molarMass;
    // Mass shares need the molar masses; without them there is nothing to divide by.
    if (basis == 0 && !(s > 0))
        return MixtureValuesOutcome::NoMolarMass;
    for (qsizetype r = 0; r < members.size(); ++r) {
        const MixtureMember& m = members[r];
        const double fraction = basis == 0 ? m.fraction * m.molarMass / s : m.fraction;
        // If the conversion yields no value, the unconverted fraction is kept.
        values[r] = ConvertConcentration(QLatin1String(kFraction), unit, fraction).valueOr(fraction);
    }
    return MixtureValuesOutcome::Ok;
}

int PutMixtureIntoStream(int stream, const QString& mixtureName, const QList<MixtureMember>& members,
                         const QList<double>& values)
{
    ComponentList& c = gTask.Components;
    // Clearing comes first, so components the mixture does not hold end up fixed at 0 instead of
    // keeping their old share.
    for (int k = 1; k <= c.Count; ++k) {
        c.ConcType(stream, k) = QStringLiteral("F");
        c.ConcMeasured(stream, k) = 0;
        c.ConcMaxError(stream, k) = 0;
    }
    int added = 0;
    for (qsizetype r = 0; r < members.size(); ++r) {
        const MixtureMember& m = members[r];
        int k = 0;
        for (int j = 1; j <= c.Count; ++j) {
            // Matching goes by database name, not by the task's own component name. A member
            // listed twice finds the same component again, and its last value wins.
            if (ValueAt(c.DatabaseName, j).trimmed().compare(m.name, Qt::CaseInsensitive) == 0) {
                k = j;
                break;
            }
        }
        if (k == 0) {
            // The count must grow before the arrays are resized, and k is read after both, so that
            // it addresses the new last slot.
            IncrementItemCount(Kind::C);
            ResizeModelArrays();
            k = c.Count;
            c.Name[k] = GetFreeItemName(NameList::C);
            c.Description[k] = m.name + QStringLiteral(" ( ") + mixtureName + QStringLiteral(" )");
            c.DatabaseName[k] = m.name;
            c.DatabaseType[k] = 0;
            c.DatabaseId[k] = m.id;
            c.MolarMass[k] = m.molarMass;
            ++added;
        }
        c.ConcType(stream, k) = QStringLiteral("F");
        // A values list shorter than the members gives 0 for the rest.
        c.ConcMeasured(stream, k) = values.value(r);
        c.ConcMaxError(stream, k) = 0;
    }
    return added;
}

}  // namespace voran
