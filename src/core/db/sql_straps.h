#pragma once
// Statements of the strapping and auxiliary tables (STRAPS file): header
// tables TANK, DENS, VISC, AUX and point tables TANK2, DENS2, VISC2, AUX2.
// An empty column list means the default given with each builder.

#include "core/db/sql_statement.h"

namespace voran {

// Every header row of a kind (its nine columns), ordered by ID.
SqlStatement SqlSelectStrapHeaders(const QString& table);
SqlStatement SqlSelectStrapTable(const QString& id, const QString& table, const QString& columns = {});  // XVAL,YVAL
SqlStatement SqlSelectStrapUnits(const QString& id, const QString& table, const QString& columns = {});  // XUNIT,YUNIT
SqlStatement SqlSelectStrapPointAbove(const QString& id, const QString& table, const QString& columns, double x);
SqlStatement SqlSelectStrapPointBelow(const QString& id, const QString& table, const QString& columns, double x);
// Up to two points at or below x and two above it.
SqlStatement SqlSelectStrapNeighbours(const QString& id, const QString& table, const QString& columns, double x);
// Row kind 0 header, 1 point; any other kind gives an empty statement.
SqlStatement SqlDeleteStrapRow(int kind, const QString& id, const QString& xText, const QString& table);
// Kind 1: values x, y. Kind 0: ID, DESCR, XUNIT, YUNIT, VDEAD, XMIN, XMAX,
// YMIN, YMAX; the last five only when not empty.
SqlStatement SqlInsertStrapRow(int kind, const QString& id, const QString& table, const QStringList& values);
// Kind 0: the nine header values (empty numbers become Null). Kind 1: new ID,
// x, y; a new ID renames every point of the old ID.
SqlStatement SqlUpdateStrapRow(int kind, const QString& id, const QString& xText, const QString& table,
                               const QStringList& values);

}  // namespace voran
