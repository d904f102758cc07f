#pragma once
// A small writer of Access databases for the tests: Nothing in the system
// writes Access files, so the tests make their fixtures with this writer.
// It writes the Jet 4 format (Access 2000: 4 KB pages, texts in UCS-2) or the
// Jet 3 format (Access 97: 2 KB pages, texts in a Windows code page, rows up
// to 255 bytes): the page-0 header with its fixed masking, the catalog table
// MSysObjects on page 2, one definition page per table, its data pages and
// the two page maps of each table. No indexes, no long values, no deleted
// rows.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace voran::test {

enum class JetType { Text, Short, Long, Double, DateTime };
enum class JetFormat { Jet3, Jet4 };

struct JetColumn {
    QString name;
    JetType type = JetType::Text;
    int length = 50;  // characters of a text column (1..255)
};

// A table and its rows: per column a text (QString), an integer (int), a
// number (double), a date-time (QDateTime or QDate) or nothing (a null QVariant).
struct JetTable {
    QString name;
    QList<JetColumn> columns;
    QList<QVariantList> rows;
};

// Writes a new database file with these tables (replacing the file). False,
// with the reason in `error`, for a row that does not fit a page, a value
// that does not fit its column, or a file that cannot be written. Jet 3
// texts are written in `codePage` (a name Qt's encoders know).
bool WriteJetDatabase(const QString& path, const QList<JetTable>& tables, QString* error = nullptr,
                      JetFormat format = JetFormat::Jet4, const char* codePage = "windows-1252");

}  // namespace voran::test
