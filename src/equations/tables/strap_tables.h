#pragma once
// The auxiliary tables of DATA/STRAPS: tank strapping tables (TANK: level to
// volume or mass), density tables (DENS: temperature to density), viscosity
// tables (VISC: temperature to dynamic viscosity) and auxiliary tables (AUX:
// any quantity to any quantity). Only the header rows of a kind are cached;
// the points of a table are read for each look-up, and with a key only the
// two points on either side of it.
//
// Table IDs are matched without regard to case against the cached headers;
// the statements bind the stored ID and the key as values.

#include "core/db/db.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// The points of one table, ascending by X, while one look-up runs.
struct StrapPointSet {
    QList<double> X;
    QList<double> Y;
    int Loaded = 0;  // -1 loaded, 0 not loaded
};

// The cache of one kind of table, in the order of the header rows.
struct StrapTableSet {
    QStringList Ids;
    QStringList Descriptions;
    QStringList XUnits;  // upper case
    QStringList YUnits;  // upper case
    QList<double> DeadVolumes;
    QList<double> XMin, XMax, YMin, YMax;
    QList<StrapPointSet> PointSets;
    Db Database;
    int Loaded = 0;  // -1 once the headers were read and the first has an ID
};

extern StrapTableSet gStrapTank;
extern StrapTableSet gStrapDens;
extern StrapTableSet gStrapVisc;
extern StrapTableSet gStrapAux;

// Reads the header rows of one kind ("TANK", "DENS", "VISC", "AUX") into the
// set, once while its database stays open.
void LoadStrapTables(StrapTableSet& set, const QString& tableName);
// Position of a table ID in the set (case-insensitive); -1 when absent.
int FindStrapTable(const StrapTableSet& set, const QString& tableId);
// Reads the points of one table: all of them when x is the missing value,
// else the two rows at or below x and the two above it.
void LoadStrapPoints(StrapTableSet& set, const QString& tableId, const QString& pointTableName, double x);

// The Y value at x, both in internal units (TANK: x a length in metres; DENS
// and VISC: a temperature in kelvin; AUX: the internal unit of the X unit's
// quantity), or the missing value when there is no table, no such ID, no
// point, or the points cannot be interpolated (that reason goes to the run
// log). Callers pass (gStrapTank, "TANK", "TANK2"), (gStrapDens, "DENS",
// "DENS2"), (gStrapVisc, "VISC", "VISC2") or (gStrapAux, "AUX", "AUX2").
double EvalStrapFunction(StrapTableSet& set, const QString& tableId, const QString& tableName,
                         const QString& pointTableName, double x);

// The set and table names of a table marker's kind.
StrapTableSet& StrapSetOfTable(const QString& tableName);

// Closes the four databases and empties the four caches.
void CloseStrapTables();

// The variable kind that the X unit of AUX table `tableId` measures (T, P, X,
// V, MF, HF, ...; IdentifyUnitQuantity); empty when the table is unknown.
QString GetAuxTableXKind(const QString& tableId);

}  // namespace voran
