#pragma once
// The shipped reference data of the components database (data/refdata): one
// table per file, as the build embedded them. Every number of a table has a
// source key in the row's SOURCE cell; SOURCES lists the keys.

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

struct ReferenceTable {
    QString name;
    QStringList columns;
    QList<QStringList> rows;  // every row has one cell per column

    // The position of a column, -1 when the table has none.
    int column(const QString& name) const;
    // A trimmed cell; empty for a missing column.
    QString cell(const QStringList& row, const QString& column) const;
};

// The names of the shipped tables: the database's tables (CHEMELEM, CHEMCOMP,
// ELEM, MIX, FHEAT, CRIT, VAPORCP), the list of sources (SOURCES), the
// published data the heat capacities are fitted to (NASA7) and the published
// heats of combustion that check the heats of formation (HCOMB), and the
// parameters of the vapour-liquid equilibrium: Chao-Seader (CHAOSEAD, with
// the liquid densities that check its volumes, DIPPR105) and Wilson (WILSON,
// formed from the pair parameters of WILSONPAIRS), and the water tables that
// a new auxiliary tables database starts with (WATERTABLES).
const QStringList& ReferenceTableNames();

// A shipped table; an unknown name gives a table without columns.
ReferenceTable LoadReferenceTable(const QString& name);

// The source keys of a SOURCE cell and the columns each covers: "KEY" covers
// the columns that no other key of the cell names, "KEY(A,B)" the columns A
// and B. A column a key does not name is absent from its list; an empty list
// means "every other column".
struct SourceCitation {
    QString key;
    QStringList columns;
};
QList<SourceCitation> ParseSourceCell(const QString& cell);

// The short texts of the cell's sources joined by "; " (the keys themselves
// for keys that SOURCES lacks).
QString SourceRemark(const QString& cell);

}  // namespace voran
