#pragma once
// The settings that replace built-in secrets: the cipher key of the passwords
// the program hands on (key KEY of section [CIPHER] in VORAN.CFG) and the
// initial password of the built-in administrator (key ADMINPSW of section
// [USERS]). A missing key keeps the program's default; an administrator
// should set both.

#include <QString>

namespace voran {

// Reads both settings from the configuration file and sets up the cipher.
// False when the key text is unusable (the default key is used then).
bool LoadSecuritySettings(const QString& configPath);

}  // namespace voran

namespace voran {

// The password tried on protected sheets of report templates when the given
// one does not lift the protection (key PASSWORD of section [REPORTS]; the
// default is that of older versions). Held enciphered; never logged.
QString ReportFallbackPassword();
void SetReportFallbackPassword(const QString& password);

}  // namespace voran
