#pragma once
// Fixture files of the file-source tests, made by the tests themselves:
// workbooks written with libxlsxwriter and dBASE files written with shapelib.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace voran::test {

// One sheet of a fixture workbook: rows of cells, each a text (QString), a
// number (double), a date-time (QDateTime, written with a date format) or
// empty (a null QVariant).
struct FixtureSheet {
    QString name;
    QList<QVariantList> rows;
};
// Writes the sheets as a new xlsx workbook; false when it cannot be written.
bool WriteFixtureWorkbook(const QString& path, const QList<FixtureSheet>& sheets);

// Writes the same as an old binary workbook (.xls): a BIFF8 workbook stream
// in a compound file of 512-byte sectors, texts in the shared string table,
// date-times as numbers of the built-in date-time format. Small workbooks
// only (one FAT sector: about 60 KB).
bool WriteFixtureOldWorkbook(const QString& path, const QList<FixtureSheet>& sheets);

// One field of a fixture dBASE file: 'C' text, 'N' number, 'D' date, 'T'
// date-time (the day of the Julian day count and the milliseconds of the
// day, four bytes each).
struct FixtureField {
    const char* name;
    char type;
    int width;
    int decimals = 0;
};
// Writes a dBASE file with the fields and rows: texts (QString, encoded in
// `codec`, or QByteArray as they are), numbers (double), dates (QDate),
// date-times (QDateTime), empty fields (a null QVariant). `codePage` is
// written as the file library takes it ("LDID/200" for the header byte of
// windows-1250), empty for none. False when it cannot be written.
bool WriteFixtureDbase(const QString& path, const QList<FixtureField>& fields, const QList<QVariantList>& rows,
                       const char* codePage = nullptr, const char* codec = "UTF-8");

// Replaces a file with its first `bytes` bytes.
bool TruncateFile(const QString& path, qint64 bytes);

}  // namespace voran::test
