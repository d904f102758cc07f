#pragma once
// The parts of an xlsx package (the zip file of an Office Open XML
// workbook): one part read, and parts replaced or added. The changed package
// is written beside its path and renamed over it, so a failure leaves the old
// file.

#include <QByteArray>
#include <QMap>
#include <QString>

#include <pugixml.hpp>

#include <string>

namespace voran {

// The bytes of one part ("xl/workbook.xml"); false with a reason when the
// package or the part cannot be read.
bool ReadXlsxPart(const QString& path, const QString& part, QByteArray& bytes, QString* error = nullptr);
// Whether the package holds the part.
bool HasXlsxPart(const QString& path, const QString& part);

// Replaces or adds the parts by name; every other part is copied as it is.
bool WriteXlsxParts(const QString& path, const QMap<QString, QByteArray>& parts, QString* error = nullptr);

// A parsed part written back as raw UTF-8 without a declaration of its own
// beyond the one it holds.
QByteArray XmlBytes(const pugi::xml_document& doc);

// The namespace prefix of an element with its colon ("x:"), or nothing.
std::string XmlPrefixOf(const pugi::xml_node& node);

}  // namespace voran
