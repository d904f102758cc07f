#pragma once
// Reading the rows of a database file of our own straight from its pages,
// for a file the engine no longer opens (its header or its list of tables is
// damaged). Every cell of every page that has the form of a table's leaf page
// is decoded as a record; pages of the free list are left out when the
// header still names them. Which table a record belongs to is for the caller
// to tell (by its number of columns and their kinds).

#include <QList>
#include <QString>
#include <QVariantList>

namespace voran {

struct PageRecord {
    qint64 rowid = 0;
    QVariantList values;  // Null, qlonglong, double, QString or QByteArray
};

struct PageScan {
    bool read = false;     // the file could be read and a page size found
    int pageSize = 0;
    qint64 pages = 0;
    qint64 tablePages = 0;  // pages read as leaf pages of a table
    QList<PageRecord> records;
};

// The records of the file at `path`; `read` false when the file cannot be
// read or no page size fits it.
PageScan ReadRecordsFromPages(const QString& path);

}  // namespace voran
