#include "properties/streams/calc_error_log.h"

#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/platform/number_formats.h"
#include "core/task/task_model.h"
#include "core/util/number_text.h"
#include "properties/streams/calc_error_context.h"
#include "properties/units/task_units.h"
#include "properties/units/unit_conversion.h"

#include <cmath>

namespace voran {

namespace {

// The English word in library mode, else the language text.
QString word(int number, const char* english)
{
    return gAppState.LibraryMode ? QString::fromLatin1(english) : GetText(number);
}

QString textOf(const std::function<QString(int)>& text, int code)
{
    return text ? text(code) : QString();
}

struct ObjectWords {
    QString label;
    QString errorText;
};

ObjectWords objectWords(const CalcErrorContext& c)
{
    const int code = c.ErrorCode;
    if (c.ObjectKind == QLatin1String("E"))
        return {word(542, "Exchanger"), CalcErrorText(code)};
    if (c.ObjectKind == QLatin1String("HN"))
        return {word(50, "Node"), CalcErrorText(code)};
    if (c.ObjectKind == QLatin1String("HS"))
        return {word(132, "Stream"), textOf(calcErrorTextServices().propertyErrorText, code)};
    if (c.ObjectKind == QLatin1String("UE"))
        return {word(250, "User equation"),
                code < 0 ? textOf(calcErrorTextServices().expressionErrorText, code) : CalcErrorText(code)};
    return {c.ObjectKind, QString()};
}

QString detailText()
{
    QString detail;
    const TaskUnits& units = gTask.Units;
    if (gCalcError.Temperature != kNotPrinted) {
        const double t = ConvertTemperature(QStringLiteral("K"), units.Temperature, gCalcError.Temperature);
        detail += QStringLiteral("T = ") + StrNumber(RoundToDecimals(t, 3)) + QLatin1Char(' ') + units.Temperature +
                  QStringLiteral("; ");
        gCalcError.Temperature = kNotPrinted;
    }
    if (gCalcError.Pressure != kNotPrinted) {
        const double p = ConvertPressure(gTask, QStringLiteral("PA"), units.Pressure, gCalcError.Pressure);
        detail += QStringLiteral("P = ") + StrNumber(RoundToDecimals(p, std::fabs(p) < 0.001 ? 6 : 3)) +
                  QLatin1Char(' ') + units.Pressure + QStringLiteral("; ");
        gCalcError.Pressure = kNotPrinted;
    }
    return detail;
}

}  // namespace

CalcErrorTextServices& calcErrorTextServices()
{
    static CalcErrorTextServices services;
    return services;
}

QString CalcErrorPrefix()
{
    return word(1250, "Iter.") + QLatin1Char(' ') + QString::number(gCalcError.Iteration) + QStringLiteral("; ");
}

void LogCalcError(const QString& logPath, bool failed)
{
    CalcErrorContext& c = gCalcError;
    if (c.Silent != 0 || !failed || c.ErrorCode == 0 || c.ObjectKind.isEmpty())
        return;
    const QString prefix = CalcErrorPrefix();
    const QString indent(prefix.size(), QLatin1Char(' '));
    const ObjectWords words = objectWords(c);
    QString line = prefix;
    if (!c.ObjectName.isEmpty())
        line += words.label + QLatin1Char(' ') + c.ObjectName + QStringLiteral("; ");
    QString item = c.ObjectKind == QLatin1String("HS") ? QString() : c.ItemName;
    if (!item.isEmpty()) {
        QString second = word(132, "Stream");
        if (c.ObjectKind == QLatin1String("UE"))
            second = c.ErrorCode > 0 ? word(133, "Function") : QString();
        line += second + QLatin1Char(' ') + item + QStringLiteral("; ");
    }
    line += word(1303, "Error") + QStringLiteral(" #") + QString::number(c.ErrorCode) + QLatin1Char(' ');
    AppendToLog(logPath, line);
    if (!words.errorText.isEmpty()) {
        if (!c.PropertyName.isEmpty()) {
            AppendToLog(logPath, indent + c.PropertyName + QStringLiteral("->[") + words.errorText + QLatin1Char(']'));
            const QString detail = detailText();
            if (!detail.isEmpty())
                LogIterationText(logPath, detail);
        } else {
            AppendToLog(logPath, indent + QLatin1Char('[') + words.errorText + QLatin1Char(']'));
        }
    }
    c.ErrorCode = 0;
}

void LogIterationText(const QString& logPath, const QString& text)
{
    AppendToLog(logPath, QString(CalcErrorPrefix().size(), QLatin1Char(' ')) + text);
}

}  // namespace voran
