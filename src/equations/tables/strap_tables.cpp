#include "equations/tables/strap_tables.h"

#include "core/core.h"
#include "equations/kernel/strap_interpolation.h"
#include "equations/tables/strap_log.h"

#include <vector>

namespace voran {

StrapTableSet gStrapTank;
StrapTableSet gStrapDens;
StrapTableSet gStrapVisc;
StrapTableSet gStrapAux;

namespace {

double HeaderNumber(const QString& text)
{
    QString t = text;
    double value = 0;
    return TryParseNumber(NormalizeDecimalPoint(t), value) ? value : 0.0;
}

bool StrapsFileExists()
{
    return paths::exists(paths::resolve(paths::databaseFile(paths::join(gFolders.Data, QStringLiteral("STRAPS.MDB")))));
}

QString StatusText(StrapStatus status)
{
    switch (status) {
    case StrapStatus::KeysNotAscending: return QStringLiteral("the X values of the table are not ascending");
    case StrapStatus::EqualKeys: return QStringLiteral("two points of the table have the same X value");
    case StrapStatus::NoPoints: return QStringLiteral("the table has no points");
    case StrapStatus::Ok: break;
    }
    return QString();
}

// x from internal units into the table's X unit; false when the unit has no factor.
bool ToTableUnit(const QString& tableName, const QString& xUnit, double x, double& converted)
{
    if (IsMissingValue(x)) {
        converted = x;
        return true;
    }
    if (tableName == QLatin1String("TANK")) {
        const UnitValue v = ConvertLength(QStringLiteral("M"), xUnit, x);
        converted = v.valueOr(0);
        return v.ok();
    }
    if (tableName == QLatin1String("DENS") || tableName == QLatin1String("VISC")) {
        converted = ConvertTemperature(QStringLiteral("K"), xUnit, x);
        return true;
    }
    const UnitValue v = ConvertValueToInternal(gTask, x, xUnit, false);
    converted = v.valueOr(0);
    return v.ok();
}

// y from the table's Y unit into internal units.
bool FromTableUnit(const QString& tableName, const QString& yUnit, double y, double& converted)
{
    double factor = 0;
    if (tableName == QLatin1String("TANK")) {
        const UnitValue v = ConvertToDefaultUnit(gTask, 0, y, yUnit, true);
        converted = v.valueOr(0);
        return v.ok();
    }
    if (tableName == QLatin1String("DENS")) {
        converted = DensityToKgPerM3(yUnit, y, factor);
        return factor != 0;
    }
    if (tableName == QLatin1String("VISC")) {
        converted = ViscosityToPascalSeconds(yUnit, y, factor);
        return factor != 0;
    }
    const UnitValue v = ConvertValueToInternal(gTask, y, yUnit, true);
    converted = v.valueOr(0);
    return v.ok();
}

}  // namespace

void LoadStrapTables(StrapTableSet& set, const QString& tableName)
{
    if (set.Loaded != 0 || set.Database.isOpen())
        return;
    if (!StrapsFileExists() || !OpenStrapsTable(set.Database))
        return;
    const SqlStatement select = SqlBuilder()
                                    .sql(QStringLiteral("SELECT ID, DESCR, XUNIT, YUNIT, VDEAD, XMIN, XMAX, YMIN, YMAX FROM "))
                                    .name(tableName)
                                    .sql(QStringLiteral(" ORDER BY ID"))
                                    .build();
    const RowTable rows = RecordsetToArray(OpenRecordset(set.Database, select));
    Db db = set.Database;
    set = StrapTableSet{};
    set.Database = db;
    for (const QStringList& row : rows) {
        if (row.value(0).trimmed().isEmpty())
            continue;
        set.Ids.append(row.value(0));
        set.Descriptions.append(row.value(1));
        set.XUnits.append(row.value(2).trimmed().toUpper());
        set.YUnits.append(row.value(3).trimmed().toUpper());
        set.DeadVolumes.append(HeaderNumber(row.value(4)));
        set.XMin.append(HeaderNumber(row.value(5)));
        set.XMax.append(HeaderNumber(row.value(6)));
        set.YMin.append(HeaderNumber(row.value(7)));
        set.YMax.append(HeaderNumber(row.value(8)));
        set.PointSets.append(StrapPointSet{});
    }
    set.Loaded = (!rows.isEmpty() && !rows.first().value(0).trimmed().isEmpty()) ? -1 : 0;
}

int FindStrapTable(const StrapTableSet& set, const QString& tableId)
{
    const QString key = tableId.trimmed().toCaseFolded();
    for (int i = 0; i < set.Ids.size(); ++i)
        if (set.Ids.at(i).trimmed().toCaseFolded() == key)
            return i;
    return -1;
}

void LoadStrapPoints(StrapTableSet& set, const QString& tableId, const QString& pointTableName, double x)
{
    const int i = FindStrapTable(set, tableId);
    if (i < 0 || set.PointSets.at(i).Loaded != 0)
        return;
    const QString storedId = set.Ids.at(i);
    const SqlStatement select = IsMissingValue(x)
                                    ? SqlSelectStrapTable(storedId, pointTableName, QStringLiteral("XVAL,YVAL"))
                                    : SqlSelectStrapNeighbours(storedId, pointTableName, QStringLiteral("XVAL,YVAL"), x);
    const Recordset rs = OpenRecordset(set.Database, select);
    StrapPointSet points;
    // The union of the neighbours comes back in no promised order.
    QList<QPair<double, double>> read;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QStringList row = ReadRecordsetRow(rs, r);
        if (row.value(0).isEmpty())
            continue;
        double px = 0, py = 0;
        TryParseNumber(row.value(0), px);
        TryParseNumber(row.value(1), py);
        read.append({px, py});
    }
    if (!IsMissingValue(x))
        std::stable_sort(read.begin(), read.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& p : read) {
        points.X.append(p.first);
        points.Y.append(p.second);
    }
    points.Loaded = read.isEmpty() ? 0 : -1;
    set.PointSets[i] = points;
}

double EvalStrapFunction(StrapTableSet& set, const QString& tableId, const QString& tableName,
                         const QString& pointTableName, double x)
{
    LoadStrapTables(set, tableName);
    if (set.Loaded == 0)
        return kMissingValue;
    const int i = FindStrapTable(set, tableId);
    if (i < 0)
        return kMissingValue;
    double tableX = 0;
    if (!ToTableUnit(tableName, set.XUnits.at(i), x, tableX)) {
        LogStrapProblem(tableName, set.Ids.at(i), QStringLiteral("unknown unit ") + set.XUnits.at(i));
        return kMissingValue;
    }
    LoadStrapPoints(set, set.Ids.at(i), pointTableName, tableX);
    StrapPointSet& points = set.PointSets[i];
    if (points.Loaded == 0)
        return kMissingValue;
    const std::vector<double> keys(points.X.begin(), points.X.end());
    const std::vector<double> values(points.Y.begin(), points.Y.end());
    points = StrapPointSet{};  // the next look-up reads the neighbours of its own x
    const StrapLookup y = InterpolateStrap(keys, values, tableX);
    if (y.status != StrapStatus::Ok) {
        LogStrapProblem(tableName, set.Ids.at(i), StatusText(y.status));
        return kMissingValue;
    }
    double result = 0;
    if (!FromTableUnit(tableName, set.YUnits.at(i), y.value, result)) {
        LogStrapProblem(tableName, set.Ids.at(i), QStringLiteral("unknown unit ") + set.YUnits.at(i));
        return kMissingValue;
    }
    return result;
}

StrapTableSet& StrapSetOfTable(const QString& tableName)
{
    const QString t = tableName.trimmed().toUpper();
    if (t == QLatin1String("TANK"))
        return gStrapTank;
    if (t == QLatin1String("DENS"))
        return gStrapDens;
    if (t == QLatin1String("VISC"))
        return gStrapVisc;
    return gStrapAux;
}

void CloseStrapTables()
{
    for (StrapTableSet* set : {&gStrapTank, &gStrapDens, &gStrapVisc, &gStrapAux}) {
        CloseObject(set->Database);
        *set = StrapTableSet{};
    }
}

QString GetAuxTableXKind(const QString& tableId)
{
    LoadStrapTables(gStrapAux, QStringLiteral("AUX"));
    const int i = FindStrapTable(gStrapAux, tableId);
    if (i < 0)
        return QString();
    QString subkind;
    return IdentifyUnitQuantity(gStrapAux.XUnits.at(i), subkind);
}

}  // namespace voran
