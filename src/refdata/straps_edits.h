#pragma once
// Changing the auxiliary tables database (DATA/STRAPS.DB) from its editor:
// the kinds with their header and point tables, the checks of a header row
// and of a point, and the writes. A point is found by its table's ID and its
// x as a number, so "1.50" and "1.5" are one point; a table is deleted with
// its points in one transaction.

#include "core/db/db.h"
#include "refdata/components_edits.h"

#include <QString>
#include <QStringList>

namespace voran {

// Kinds 0 strapping (TANK), 1 density (DENS), 2 viscosity (VISC),
// 3 auxiliary (AUX).
enum StrapKind { kStrapTank = 0, kStrapDensity = 1, kStrapViscosity = 2, kStrapAux = 3 };

struct StrapTableNames {
    QString header;
    QString points;
};
// Any kind outside 0..3 is taken as the auxiliary kind.
StrapTableNames StrapTablesOfKind(int kind);

// The header fields in their order: ID, DESCR, XUNIT, YUNIT, VDEAD, XMIN,
// XMAX, YMIN, YMAX.
enum StrapHeaderField { kStrapId = 0, kStrapDescr, kStrapXUnit, kStrapYUnit, kStrapDead, kStrapXMin, kStrapXMax,
                        kStrapYMin, kStrapYMax };

// Checks the file (a damaged one is written anew, one message with `caption`
// saying so), then every table of it (creating what is
// missing; a failure has been shown), and opens it into `db`. False, with
// `db` closed, when the file failed a check that could not be mended.
bool OpenStrapsForEditing(Db& db, const QString& caption);

// The first numeric field of a header row (4..8) outside the bounds of its
// kind, -1 when all pass: density YMIN and YMAX in 0..20000, viscosity YMIN
// and YMAX from 0, a strapping table's VDEAD from 0; auxiliary headers take
// any number.
int FindBadStrapHeaderField(int kind, const QStringList& header);

// The check of a point (x, y) of the table whose header row is `header`:
// 0 when x, 1 when y fails, -1 when both pass. x and y lie within the
// header's ranges; in a strapping table y also lies between the y of the
// nearest point below x and that of the nearest point above it, so that the
// volume never falls as the level rises.
int FindBadStrapPoint(const Db& db, int kind, const QStringList& header, const QString& x, const QString& y);

// A header row (nine fields). A new one is inserted, else the row of its ID
// is updated; a changed one is updated under `oldId`, else inserted.
RowSave SaveStrapHeaderNew(const Db& db, int kind, const QStringList& header);
RowSave SaveStrapHeaderChanged(const Db& db, int kind, const QStringList& header, const QString& oldId);
// A point of table `id`. A new one at an x the table holds already updates
// that point; a changed one moves the point at `oldX` (both as numbers).
RowSave SaveStrapPointNew(const Db& db, int kind, const QString& id, const QString& x, const QString& y);
RowSave SaveStrapPointChanged(const Db& db, int kind, const QString& id, const QString& x, const QString& y,
                              const QString& oldX);

// Deletes a table's points and its header together; and one point.
RowDelete DeleteStrapTable(const Db& db, int kind, const QString& id);
RowDelete DeleteStrapPoint(const Db& db, int kind, const QString& id, const QString& x);

// The x text as the database gives it back ("1.50" gives "1.5"); other
// texts trimmed.
QString StrapNumberKey(const QString& text);

}  // namespace voran
