#include "ui/main/language/charset_fonts.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "ui/main/form_base.h"

#include <QApplication>
#include <QFontInfo>
#include <QWidget>

#include <functional>

namespace voran {

namespace {

// Redraws the flowsheet of the main window; installed by the main window.
std::function<void()>& flowsheetRedraw()
{
    static std::function<void()> redraw;
    return redraw;
}

}  // namespace

QFontDatabase::WritingSystem CharsetWritingSystem(int charset)
{
    switch (charset) {
    case 0: case 77: case 255: case 238: case 162: case 186: return QFontDatabase::Latin;
    case 161: return QFontDatabase::Greek;
    case 204: return QFontDatabase::Cyrillic;
    case 177: return QFontDatabase::Hebrew;
    case 178: return QFontDatabase::Arabic;
    case 222: return QFontDatabase::Thai;
    case 163: return QFontDatabase::Vietnamese;
    case 128: return QFontDatabase::Japanese;
    case 129: return QFontDatabase::Korean;
    case 134: return QFontDatabase::SimplifiedChinese;
    case 136: return QFontDatabase::TraditionalChinese;
    default: return QFontDatabase::Any;
    }
}

bool FontSupportsCharset(int charset, const QString& fontName)
{
    if (charset < 0 || fontName.trimmed().isEmpty())
        return false;
    const QFontDatabase::WritingSystem system = CharsetWritingSystem(charset);
    if (system == QFontDatabase::Any)
        return false;
    // The family the font configuration gives for the name (itself when installed).
    const QString family = QFontInfo(QFont(fontName.trimmed())).family();
    return QFontDatabase::writingSystems(family).contains(system);
}

QString FindFontForCharset(int charset, const QStringList& families)
{
    for (const QString& family : families)
        if (FontSupportsCharset(charset, family))
            return family;
    return QString();
}

QString FindFontForCharset(int charset)
{
    if (charset < 0 || CharsetWritingSystem(charset) == QFontDatabase::Any)
        return QString();
    return FindFontForCharset(charset, QFontDatabase::families());
}

QFont MakeFontForCharset(const QFont& base, int charset, const QString& fontName, double pointSize)
{
    if (charset < 0)
        charset = GetFontCharset();
    const QString name = fontName.trimmed().isEmpty() ? QStringLiteral("MS Sans Serif") : fontName.trimmed();
    if (!FontSupportsCharset(charset, name))
        return base;
    QFont font(name);
    font.setItalic(base.italic());
    font.setBold(base.bold());
    font.setUnderline(base.underline());
    font.setPointSizeF(pointSize > 0 ? pointSize : base.pointSizeF());
    return font;
}

void ApplyFormFont(QWidget* form, int charset, const QString& fontName, double pointSize)
{
    if (!form)
        return;
    form->setFont(MakeFontForCharset(form->font(), charset, fontName, pointSize));
    // Controls that inherit the form's font follow it; those with a font of
    // their own (a bold title) keep their size and style, and a fixed-pitch
    // one (a list of padded columns) keeps its font whole.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->testAttribute(Qt::WA_SetFont) && !control->isWindow()
            && !QFontInfo(control->font()).fixedPitch())
            control->setFont(MakeFontForCharset(control->font(), charset, fontName, pointSize > 0 ? pointSize : 0));
    }
}

std::pair<int, QString> InterfaceCharsetAndFont()
{
    if (!gUser.Id.isEmpty() && !gUser.FontName.trimmed().isEmpty())
        return {gUser.Charset, gUser.FontName};
    return {gCfg.Charset, gCfg.FontName};
}

void ApplyCharsetAll()
{
    WriteDebugLog({QStringLiteral("ApplyCharsetAll - in")});
    const auto [charset, font] = InterfaceCharsetAndFont();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        ApplyFormFont(window, charset, font, 0);
        if (window->objectName() == QLatin1String("frmGUI") && flowsheetRedraw())
            flowsheetRedraw()();
    }
    WriteDebugLog({QStringLiteral("ApplyCharsetAll - out")});
}

void setFlowsheetRedrawForFonts(std::function<void()> redraw)
{
    flowsheetRedraw() = std::move(redraw);
}

void InstallFormFonts()
{
    setFormFontHandler([](QWidget* form) {
        const auto [charset, font] = InterfaceCharsetAndFont();
        ApplyFormFont(form, charset, font, 0);
    });
    setCharsetFontFinder([](int charset) { return FindFontForCharset(charset); });
}

}  // namespace voran
