#pragma once
// Access files (.MDB, Jet 3 and Jet 4) read inside the program through the
// mdbtools library, for reading only: the data sources of the Access kind and
// the registers of older installations. Values keep their kind: texts,
// integers (qint64), numbers (double), date-times (QDateTime, UTC, to the
// second), truth values (bool); long binary values read as Null.

#include "core/db/access_file.h"

#include <QString>
#include <QStringList>

namespace voran {

class AccessFile {
public:
    AccessFile() = default;
    ~AccessFile();
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    // Opens the file and reads its catalog. False with the reason when the
    // file is missing, is no Access database, or is damaged.
    bool open(const QString& path, QString& error);
    bool isOpen() const { return handle_ != nullptr; }
    void close();

    // The user tables in the order of the catalog.
    const QStringList& tables() const { return tables_; }
    // The table of that name (without regard to case); empty when none.
    QString tableNamed(const QString& name) const;
    // All rows of a table (named without regard to case). False with the
    // reason when there is no such table or it cannot be read.
    bool read(const QString& table, AccessTable& out, QString& error);

private:
    void* handle_ = nullptr;  // the library's handle
    QString path_;
    QStringList tables_;
};

}  // namespace voran
