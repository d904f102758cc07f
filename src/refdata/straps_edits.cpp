/*
 * Checks and writes the edits of strap tables, each made of one header row and its points, in a
 * pair of database tables chosen by the kind. The field checks return the position of the first
 * bad field or -1 and write nothing; the save functions do not call them, so the caller runs them
 * beforehand. Numbers of points pass through StrapNumberKey both when they are written and when
 * they address a row, so that one number has one spelling in the statements.
 */
#include "refdata/straps_edits.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "refdata/editing/field_checks.h"
#include "refdata/straps_seed.h"

#include <QLocale>

namespace voran {

namespace {

// The bounds of the numeric header fields VDEAD..YMAX (texts; empty: none).
struct HeaderBounds {
    QStringList minima;
    QStringList maxima;
};

// Both lists run parallel to the five fields that FindBadStrapHeaderField passes: dead, X minimum,
// X maximum, Y minimum, Y maximum. A density table thus bounds only its two Y limits, to 0 through
// 20000, and an empty list sets no bound at all.
HeaderBounds headerBounds(int kind)
{
    switch (kind) {
    case kStrapTank:
        return {{QStringLiteral("0"), {}, {}, {}, {}}, {}};
    case kStrapDensity:
        return {{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")},
                {{}, {}, {}, QStringLiteral("20000"), QStringLiteral("20000")}};
    case kStrapViscosity:
        return {{{}, {}, {}, QStringLiteral("0"), QStringLiteral("0")}, {}};
    default:
        return {};
    }
}

QStringList pointRow(const QString& id, const QString& x, const QString& y)
{
    return {id, StrapNumberKey(x), StrapNumberKey(y)};
}

}  // namespace

StrapTableNames StrapTablesOfKind(int kind)
{
    switch (kind) {
    case kStrapTank:
        return {QStringLiteral("TANK"), QStringLiteral("TANK2")};
    case kStrapDensity:
        return {QStringLiteral("DENS"), QStringLiteral("DENS2")};
    case kStrapViscosity:
        return {QStringLiteral("VISC"), QStringLiteral("VISC2")};
    default:
        return {QStringLiteral("AUX"), QStringLiteral("AUX2")};
    }
}

// The file is made ready before the table is opened, and a failure of either step closes db, so
// the result is simply whether db is open.
bool OpenStrapsForEditing(Db& db, const QString& caption)
{
    // A damaged file is put aside and written anew (one message says so), or
    // stays closed: an editor never works on a file that failed its check.
    if (!EnsureStrapsDatabase(caption, false) || !OpenStrapsTable(db))
        CloseObject(db);
    return db.isOpen();
}

// Gives equal numbers equal texts: "1,50" and "1.50" both become "1.5". A text that is no number
// comes back trimmed, with its commas turned into points.
QString StrapNumberKey(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    return ok ? QString::number(value, 'g', QLocale::FloatingPointShortest) : t;
}

int FindBadStrapHeaderField(int kind, const QStringList& header)
{
    const HeaderBounds bounds = headerBounds(kind);
    QStringList texts;
    for (const QString& t : header)
        texts << StrapNumberKey(t);
    const QList<int> bad = FindOutOfRangeFields(texts, {kStrapDead, kStrapXMin, kStrapXMax, kStrapYMin, kStrapYMax},
                                                bounds.minima, bounds.maxima);
    return bad.isEmpty() ? -1 : bad.first();
}

// Returns 0 for a bad x, 1 for a bad y and -1 when the point passes. The header's limits are
// tested first for all kinds; a tank's y must also fit between the values of its neighbouring
// points.
int FindBadStrapPoint(const Db& db, int kind, const QStringList& header, const QString& x, const QString& y)
{
    const QStringList point = {StrapNumberKey(x), StrapNumberKey(y)};
    const QString xMin = header.value(kStrapXMin), xMax = header.value(kStrapXMax);
    QList<int> bad = FindOutOfRangeFields(point, {0, 1}, {xMin, header.value(kStrapYMin)},
                                          {xMax, header.value(kStrapYMax)});
    if (!bad.isEmpty() || kind != kStrapTank)
        return bad.isEmpty() ? -1 : bad.first();
    bool ok = false;
    const double xValue = point[0].toDouble(&ok);
    // The neighbours are looked up by a numeric x, so for a tank a text that is no number fails
    // here.
    if (!ok)
        return 0;
    const QString id = header.value(kStrapId);
    const QString table = StrapTablesOfKind(kind).points;
    const QString below = RetrieveStrValue(db, SqlSelectStrapPointBelow(id, table, QStringLiteral("YVAL"), xValue), false);
    const QString above = RetrieveStrValue(db, SqlSelectStrapPointAbove(id, table, QStringLiteral("YVAL"), xValue), false);
    // The neighbours' values now serve as the bounds of y: with 100 below and 200 above, 150
    // passes and 250 returns 1. A neighbour equal to y is allowed, and an empty text leaves its
    // side open.
    bad = FindOutOfRangeFields(point, {0, 1}, {xMin, below.trimmed()}, {xMax, above.trimmed()});
    return bad.isEmpty() ? -1 : bad.first();
}

RowSave SaveStrapHeaderNew(const Db& db, int kind, const QStringList& header)
{
    const QString table = StrapTablesOfKind(kind).header;
    const QString id = header.value(kStrapId);
    // The insert is handed over first and the update second; the functions for changed rows pass
    // them the other way round.
    return SaveOneRow(db, SqlInsertStrapRow(0, id, table, header), SqlUpdateStrapRow(0, id, QString(), table, header));
}

RowSave SaveStrapHeaderChanged(const Db& db, int kind, const QStringList& header, const QString& oldId)
{
    const QString table = StrapTablesOfKind(kind).header;
    // The update finds the row by oldId while header carries the new id, so the id itself can be
    // changed.
    return SaveOneRow(db, SqlUpdateStrapRow(0, oldId, QString(), table, header),
                      SqlInsertStrapRow(0, header.value(kStrapId), table, header));
}

RowSave SaveStrapPointNew(const Db& db, int kind, const QString& id, const QString& x, const QString& y)
{
    const QString table = StrapTablesOfKind(kind).points;
    const QStringList row = pointRow(id, x, y);
    return SaveOneRow(db, SqlInsertStrapRow(1, id, table, row), SqlUpdateStrapRow(1, id, row[1], table, row));
}

RowSave SaveStrapPointChanged(const Db& db, int kind, const QString& id, const QString& x, const QString& y,
                              const QString& oldX)
{
    const QString table = StrapTablesOfKind(kind).points;
    const QStringList row = pointRow(id, x, y);
    // The old x finds the row and row holds the new one, so a point can move along x.
    return SaveOneRow(db, SqlUpdateStrapRow(1, id, StrapNumberKey(oldX), table, row),
                      SqlInsertStrapRow(1, id, table, row));
}

RowDelete DeleteStrapTable(const Db& db, int kind, const QString& id)
{
    // The points go before their header, both in one transaction, so that a table is removed as a
    // whole.
    const StrapTableNames names = StrapTablesOfKind(kind);
    return DeleteInOneTransaction(
        db, {SqlDeleteStrapRow(1, id, QString(), names.points), SqlDeleteStrapRow(0, id, QString(), names.header)});
}

RowDelete DeleteStrapPoint(const Db& db, int kind, const QString& id, const QString& x)
{
    const ExecResult r = RunStatement(db, SqlDeleteStrapRow(1, id, StrapNumberKey(x), StrapTablesOfKind(kind).points));
    if (r.error.failed())
        return RowDelete::Failed;
    // A statement that ran without error but matched no row, as for an x the table lacks, is
    // reported as Refused, apart from Failed.
    return r.rowsAffected > 0 ? RowDelete::Deleted : RowDelete::Refused;
}

}  // namespace voran
