/*
 * Builds a table of database properties with one column for each entry behind the task's
 * components. BuildComponentDataSheet saves the global tables, opens the database, lists the
 * entries and then lets DescribeEntry fill one column at a time. The look-ups work through global
 * one-row tables that are overwritten for each entry, so each value must be copied into the sheet
 * before the next entry is described. Row numbers are fixed in both RowLabels and DescribeEntry
 * and must be changed in both together.
 */
#include "editing/components/component_data_sheet.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// What the look-ups change while the sheet is built, put back when it is done.
class BorrowedRecords {
public:
    // Copies the globals as they are at this moment, so the object has to exist before the first
    // look-up changes them.
    BorrowedRecords()
        : petro_(gPetroFractions), critical_(gCritical), idealGas_(gIdealGas), petroParts_(gPetroFractionMixtures),
          criticalParts_(gCriticalMixtures), idealGasParts_(gIdealGasMixtures), components_(gTask.Components),
          calcError_(gCalcError)
    {
    }
    ~BorrowedRecords()
    {
        // Runs on every return of the builder, also the early ones, since the object is a local
        // there.
        gPetroFractions = petro_;
        gCritical = critical_;
        gIdealGas = idealGas_;
        gPetroFractionMixtures = petroParts_;
        gCriticalMixtures = criticalParts_;
        gIdealGasMixtures = idealGasParts_;
        gTask.Components = components_;
        gCalcError = calcError_;
    }
    BorrowedRecords(const BorrowedRecords&) = delete;
    BorrowedRecords& operator=(const BorrowedRecords&) = delete;

private:
    PetroleumFractionTable petro_;
    ComponentCriticalTable critical_;
    ComponentIdealGasTable idealGas_;
    QList<PetroleumFractionTable> petroParts_;
    QList<ComponentCriticalTable> criticalParts_;
    QList<ComponentIdealGasTable> idealGasParts_;
    ComponentList components_;
    CalcErrorContext calcError_;
};

struct Entry {
    QString name;
    int id = 0;
    int type = 0;
};

QString Number(double x) { return CStrNumber(x); }
QString Rounded(double x, int decimals) { return CStrNumber(RoundToDecimals(x, decimals)); }

QString Mark(const char* source) { return QStringLiteral(" (") + QLatin1String(source) + QLatin1Char(')'); }

QStringList RowLabels()
{
    // Rows that get no label below stay empty strings and separate the blocks.
    QStringList labels(kDataSheetRows);
    const QString v = Mark("VORAN"), a = Mark("API"), va = Mark("VORAN/API"), av = Mark("API/VORAN");
    labels[0] = T(879);
    labels[2] = QStringLiteral("CAS");
    labels[3] = QStringLiteral("MW");
    labels[4] = T(121);
    labels[5] = T(1837);
    labels[7] = T(957);
    labels[8] = QStringLiteral("[ ") + T(956) + QStringLiteral(" ]");
    labels[10] = QStringLiteral("Sp.gravity") + v;
    labels[11] = QStringLiteral("MeABP") + v;
    labels[12] = QStringLiteral("KV100") + v;
    labels[13] = QStringLiteral("KV210") + v;
    labels[15] = QStringLiteral("OmegaSRK, 1") + a;
    labels[16] = QStringLiteral("Zra, 1") + a;
    labels[17] = QStringLiteral("V*, m3/kmol") + a;
    labels[19] = T(935) + va;
    labels[20] = QStringLiteral("[ ") + T(937) + QStringLiteral(" ]");
    labels[22] = QStringLiteral("Tc");
    labels[23] = QStringLiteral("Pc");
    labels[24] = QStringLiteral("Zc");
    labels[25] = QStringLiteral("Omega");
    labels[26] = QStringLiteral("(=> Vc, m3/kmol)");
    labels[28] = T(1787) + va;
    labels[30] = T(1842) + QStringLiteral(" [ ") + T(1988) + QStringLiteral(" ]");
    labels[31] = QStringLiteral("(=> ") + T(1989) + QStringLiteral(", ") + T(1855) + QStringLiteral(" )");
    labels[32] = QStringLiteral("(=> ") + T(1869) + QStringLiteral(", ") + T(1855) + QStringLiteral(" )");
    labels[34] = T(1838) + av;
    labels[35] = QStringLiteral("[ ") + T(1841) + QStringLiteral(" ]");
    const char* coefficients[] = {"A", "B", "C", "D", "E"};
    // A to E land in rows 37 to 41, the last being kDataSheetRows - 1.
    for (int i = 0; i < 5; ++i)
        labels[37 + i] = QLatin1String(coefficients[i]);
    return labels;
}

bool ContainsName(const QList<Entry>& entries, const QString& name)
{
    for (const Entry& e : entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The bound entries in task order, then the members of bound mixtures that
// are not listed yet. The task's components get their identifiers and types
// on the way (the borrowed list), as the composition look-up needs them.
QList<Entry> ListEntries()
{
    ComponentList& c = gTask.Components;
    QList<Entry> entries;
    for (int i = 1; i <= c.Count; ++i) {
        const QString name = ValueAt(c.DatabaseName, i).trimmed();
        if (name.isEmpty())
            continue;
        // An identifier of 0 is looked up by name; a component that has one keeps it and its
        // stored type.
        if (ValueAt(c.DatabaseId, i) == 0) {
            int type = 0;
            QString found;
            c.DatabaseId[i] = FindComponentByName(name, type);
            c.DatabaseType[i] = GetComponentTypeById(c.DatabaseId[i], found);
        }
        if (c.DatabaseType[i] >= 0)
            entries.append({name, c.DatabaseId[i], c.DatabaseType[i]});
    }
    // A separate pass, so that compounds bound directly are all listed before the members are
    // compared with them. With A, a mixture of A and B, and then C, the entries become A, C, B.
    for (int i = 1; i <= c.Count; ++i) {
        if (ValueAt(c.DatabaseType, i) >= 0)
            continue;
        const QList<CompositionRow> members = LoadComponentComposition(ValueAt(c.DatabaseName, i));
        if (members.isEmpty() || members.first().name.isEmpty())
            continue;
        for (const CompositionRow& m : members) {
            if (ContainsName(entries, m.name))
                continue;
            int type = 0;
            QString found;
            const int id = FindComponentByName(m.name, type);
            // Members are taken whatever their type; a mixture inside a mixture becomes an entry
            // itself and is not expanded further.
            entries.append({m.name, id, GetComponentTypeById(id, found)});
        }
    }
    return entries;
}

// Column `k` of the sheet for one entry; false for a type the sheet does not know.
bool DescribeEntry(const Entry& e, int k, StringTable& sheet)
{
    // Indexed with type + 1, as the mixture type is negative: type 0 takes text 1844. A new type
    // needs a text here as well as a wider range check below.
    static const int typeTexts[] = {1843, 1844, 1845, 1846};
    if (e.type < kComponentMixture || e.type > kComponentPetroleumFraction)
        return false;
    sheet(0, k) = e.name;
    sheet(2, k) = GetComponentCasById(e.id);
    // Written to row 3 only further down, because petroleum data can replace it; the final value
    // also goes into the ideal-gas look-up.
    double molarMass = RoundToDecimals(GetComponentMWFromFormula(e.id), 3);
    sheet(4, k) = GetText(typeTexts[e.type + 1], 0);
    sheet(5, k) = GetComponentFormulaText(e.id, e.type);

    // Petroleum-fraction data; the critical constants of a fraction are
    // derived from them, so the entry's row stands in the petroleum table.
    PetroleumFractionTable& petro = gPetroFractions;
    ResizePetroleumFractionTable(1, petro);
    petro.Name[1] = e.name;
    LoadPetroleumFractionData(e.name, 1, gChemDb.database, petro);
    petro.ValidCount = 1;
    const double sg = petro.SpecificGravity[1], meabp = petro.MeABP[1];
    if (sg > 0)
        sheet(10, k) = Number(sg);
    if (meabp > 0)
        sheet(11, k) = Number(meabp);
    // Both KV values are shown multiplied by 1e6: a stored 0.000004 appears as 4.
    if (petro.KV100[1] > 0)
        sheet(12, k) = Number(petro.KV100[1] * 1e6);
    if (petro.KV210[1] > 0)
        sheet(13, k) = Number(petro.KV210[1] * 1e6);
    // Here -1 marks a missing value, unlike the fields tested for being above 0, so 0 or -0.2 is
    // still shown.
    if (petro.SrkOmega[1] != -1)
        sheet(15, k) = Number(petro.SrkOmega[1]);
    if (petro.RackettZ[1] > 0)
        sheet(16, k) = Number(petro.RackettZ[1]);
    if (petro.CharacteristicVolume[1] > 0)
        sheet(17, k) = Rounded(petro.CharacteristicVolume[1], 3);
    // Only a petroleum fraction with both gravity and MeABP gets its molar mass from them;
    // otherwise the one from the formula stays.
    if (e.type >= kComponentPetroleumFraction && sg > 0 && meabp > 0)
        molarMass = RoundToDecimals(GetPetroleumFractionMW(meabp, sg, petro.KV100[1], petro.KV210[1]), 3);
    sheet(3, k) = Number(molarMass);

    ComponentCriticalTable& critical = gCritical;
    ResizeCriticalConstantTable(1, critical);
    critical.Name[1] = e.name;
    critical.DatabaseType[1] = e.type;
    LoadComponentCriticalConstants(e.name, 1, gChemDb.database, critical);
    // The block is written whole or not at all: without a positive Tc and Pc its five cells stay
    // empty. Pc is divided by 1e6, so 4600000 gives 4.6.
    if (critical.Tc[1] > 0 && critical.Pc[1] > 0) {
        sheet(22, k) = Rounded(critical.Tc[1], 3);
        sheet(23, k) = Rounded(critical.Pc[1] / 1e6, 3);
        sheet(24, k) = Rounded(critical.Zc[1], 3);
        sheet(25, k) = Rounded(critical.Omega[1], 3);
        sheet(26, k) = Rounded(critical.Vc[1], 3);
    }

    // Steam has no heat of formation of its own in the database: that of
    // water stands for it.
    int formationId = e.id;
    if (e.name.trimmed().compare(QLatin1String("Steam"), Qt::CaseInsensitive) == 0) {
        int type = 0;
        formationId = FindComponentByName(QStringLiteral("Water"), type);
    }
    const double formationHeat = GetFormationHeatById(formationId);
    // A heat the database does not know stays an empty cell.
    if (!IsMissingValue(formationHeat))
        sheet(30, k) = FormatAdaptive2(formationHeat / 1000);
    double heat = 0, lower = 0, higher = 0;
    CombustionCode code = CombustionCode::Ok;
    // Uses the entry's own identifier, so Steam is not swapped for Water here as it is for the
    // heat of formation. On failure both cells stay empty.
    if (GetCombustionHeats(e.id, heat, lower, higher, code)) {
        sheet(31, k) = Rounded(lower / 1000, 1);
        sheet(32, k) = Rounded(higher / 1000, 1);
    }

    ComponentIdealGasTable& idealGas = gIdealGas;
    ResizeIdealGasTable(1, idealGas);
    idealGas.Name[1] = e.name;
    idealGas.DatabaseId[1] = e.id;
    LoadComponentIdealGasData(e.name, 1, gChemDb.database, molarMass, idealGas);
    // A zero A or B counts as no data and leaves all five rows empty. C, D and E go unrounded,
    // since a value such as 0.0000002 would become 0 even at six decimals.
    if (idealGas.A[1] != 0 && idealGas.B[1] != 0) {
        sheet(37, k) = Rounded(idealGas.A[1] / 1000, 3);
        sheet(38, k) = Rounded(idealGas.B[1] / 1000, 6);
        sheet(39, k) = Number(idealGas.C[1] / 1000);
        sheet(40, k) = Number(idealGas.D[1] / 1000);
        sheet(41, k) = Number(idealGas.E[1] / 1000);
    }
    return true;
}

}  // namespace

ComponentDataSheet BuildComponentDataSheet()
{
    ComponentDataSheet result;
    // What the early returns give back: one empty caption and format, and no table.
    result.captions = QStringList(1);
    result.formats = QStringList(1);
    BorrowedRecords borrowed;
    if (!OpenComponentsDatabase())
        return result;
    const QList<Entry> entries = ListEntries();
    if (entries.isEmpty())
        return result;
    const int columns = int(entries.size()) + 1;
    // The table is built from upper bounds, not sizes: three entries give columns = 4 and the
    // bounds 41 and 3.
    StringTable sheet(kDataSheetRows - 1, columns - 1);
    const QStringList labels = RowLabels();
    for (int r = 0; r < kDataSheetRows; ++r)
        sheet(r, 0) = labels[r];
    QStringList captions {T(85)};
    for (int k = 1; k < columns; ++k) {
        captions.append(T(445) + QLatin1Char(' ') + QString::number(k));
        // One entry of an unknown type drops the whole sheet; captions and table are put into the
        // result only after the last column.
        if (!DescribeEntry(entries[k - 1], k, sheet))
            return result;
    }
    result.table = sheet;
    result.captions = captions;
    result.formats = QStringList(columns);
    return result;
}

}  // namespace voran
