#pragma once
// How the program's text files are decoded and encoded. Files are written in
// UTF-8; a file that is not valid UTF-8 comes from an older installation and is
// read in the legacy code page (Windows-1252 unless the configuration names
// another one).

#include <QByteArray>
#include <QString>

namespace voran {

// The text of a file's bytes: UTF-8 when they are valid UTF-8 (a byte-order mark
// is dropped), else the legacy code page.
QString DecodeFileText(const QByteArray& bytes);
// The bytes to write for a text: UTF-8.
QByteArray EncodeFileText(const QString& text);
// The bytes of a text's line, as EncodeFileText gives them followed by CR LF,
// into `out` (what it held goes; its storage is kept for the next line).
void EncodeFileLine(QStringView text, QByteArray& out);

// The legacy code page by its name ("windows-1252", "windows-1250", ...). An
// unknown name is refused (false) and the current one kept.
bool SetLegacyCodePage(const QString& name);
QString LegacyCodePage();

}  // namespace voran
