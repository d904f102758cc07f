#pragma once
// The cells of one worksheet of an xlsx workbook, as the program reads and
// writes them: a name and rows of values indexed [row][column] from 0. A
// value is a text (QString), a number (double), a truth value (bool) or
// empty (a null QVariant).

#include <QList>
#include <QString>
#include <QVariant>

namespace voran {

struct XlsxSheet {
    QString name;
    QList<QVariantList> rows;
};

}  // namespace voran
