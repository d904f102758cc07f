#pragma once
// The interface font of every window: one font family in one character set.
// Text is Unicode; the character-set number of the configuration chooses the
// writing system a family must support, and family names the screen does
// not have are substituted by the font configuration (Arial by a
// metric-compatible family). ApplyFormFont of every window's load uses these;
// ApplyCharsetAll re-fonts the open windows after the configuration changed.

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QWidget;

namespace voran {

// The writing system of a character-set number; Any for a number that names
// none.
QFontDatabase::WritingSystem CharsetWritingSystem(int charset);

// True when the family (as the font configuration resolves it) supports the
// character set; false for a character set below 0 or without a writing system.
bool FontSupportsCharset(int charset, const QString& fontName);
// The first installed family, in the order the system lists them, that
// supports the character set; empty when none does.
QString FindFontForCharset(int charset);
QString FindFontForCharset(int charset, const QStringList& families);

// A font of the character set and family: a character set below 0 becomes
// GetFontCharset, a blank name "MS Sans Serif"; italic and bold come from the
// base, the size only when above 0. The base comes back unchanged when the
// family does not support the character set.
QFont MakeFontForCharset(const QFont& base, int charset, const QString& fontName, double pointSize);

// The form and every control with a font of its own take the character set
// and family; size 0 keeps each one's size.
void ApplyFormFont(QWidget* form, int charset, const QString& fontName, double pointSize);
// The character set and family the windows use: the logged-in user's own
// when the user's settings name a font, else CHARSET and FNAME of gCfg.
std::pair<int, QString> InterfaceCharsetAndFont();
// That font on every open window, and the flowsheet drawn again.
void ApplyCharsetAll();
// How ApplyCharsetAll draws the main window's flowsheet again (installed by
// the main window).
void setFlowsheetRedrawForFonts(std::function<void()> redraw);

// Makes every window take the configured font when it loads, and the
// character sets without a named family find theirs among the installed fonts.
void InstallFormFonts();

}  // namespace voran
