#pragma once
// The pieces of an xlsx package that its reader and its editor share: reading
// one part whole, the relationships of a part, the texts of string items, the
// date formats of cell styles and the date of a serial day number.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <pugixml.hpp>
#include <zip.h>

namespace voran::xlsx {

// Sets the reason and gives false.
bool fail(QString* error, const QString& why);

// One part of the package; false when it is missing (missing set), too large
// or cannot be read whole.
bool readPart(zip_t* zip, const QString& name, QByteArray& bytes, bool& missing);

// Parses the bytes of a part, keeping the blanks of texts.
bool parse(const QByteArray& bytes, pugi::xml_document& doc);

// An attribute by local name ("r:id" and "id" alike).
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* name);

// The text of a string item: its <t>, or the <t> of each rich-text run
// (phonetic hints left out), with the _xHHHH_ escapes decoded.
QString itemText(const pugi::xml_node& item);
QString decodeEscapes(const QString& text);

// A relationship target relative to the folder of the part that names it.
QString partPath(const QString& folder, const QString& target);
QString folderOfPart(const QString& part);
// The relationships part of a part ("xl/_rels/workbook.xml.rels").
QString relsOf(const QString& part);

struct Relationship {
    QString type;  // the last word of the type ("worksheet", "sharedStrings", ...)
    QString target;
};
// The relationships of a part by their ids; empty when it has none.
QHash<QString, Relationship> readRelationships(zip_t* zip, const QString& part);

// Built-in number formats that show a date or a time.
bool isBuiltInDateFormat(int id);
// A format code that shows a date or a time.
bool isDateFormatCode(const QString& code);

// The date-time of a serial day number of the workbook's date system, rounded
// to the second, and the serial number of a date-time.
QDateTime serialDateTime(double serial, bool base1904);
double dateTimeSerial(const QDateTime& when, bool base1904);

// The text a cell stores for a number: the shortest that reads back as the
// same double ("99.6", never "99.59999999999999").
QByteArray numberText(double value);

// Collects what pugixml writes.
struct ByteWriter : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), qsizetype(size)); }
};

}  // namespace voran::xlsx
