#pragma once
// The cells of one worksheet of an xlsx workbook, as the program reads and
// writes them: a name and rows of values indexed [row][column] from 0. A
// value is a text (QString), a number (double), a truth value (bool) or
// empty (a null QVariant).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace voran {

struct XlsxSheet {
    QString name;
    QList<QVariantList> rows;
    // Written only: the number format of each column ("@" text, empty for
    // the general format), and the row of the table's column heads (-1 for
    // none), below which the sheet is frozen and filtered.
    QStringList columnFormats;
    int headRow = -1;
};

}  // namespace voran
