#include "properties/errors/calc_error_log.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/errors/run_error_texts.h"
#include "properties/streams/calc_error_context.h"

#include <cmath>

namespace voran {

namespace {

QString iterationPrefix()
{
    return RunText(1250, "Iter.") + QStringLiteral(" ") + QString::number(gCalcError.Iteration) +
           QStringLiteral("; ");
}

double roundTo(double x, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return std::nearbyint(x * scale) / scale;
}

// "T = ...; P = ...; " of the failing property call in the task's units;
// each value printed is marked as printed.
QString stateDetail()
{
    CalcErrorContext& c = gCalcError;
    const TaskUnits& units = gTask.Units;
    QString detail;
    if (c.Temperature != kNotPrinted) {
        const double t = ConvertTemperature(QStringLiteral("K"), units.Temperature, c.Temperature);
        detail += QStringLiteral("T = ") + StrNumber(roundTo(t, 3)) + QStringLiteral(" ") + units.Temperature +
                  QStringLiteral("; ");
        c.Temperature = kNotPrinted;
    }
    if (c.Pressure != kNotPrinted) {
        const double p =
            ConvertPressure(QStringLiteral("PA"), units.Pressure, c.Pressure, pressureReferenceOf(gTask));
        detail += QStringLiteral("P = ") + StrNumber(roundTo(p, std::abs(p) < 0.001 ? 6 : 3)) +
                  QStringLiteral(" ") + units.Pressure + QStringLiteral("; ");
        c.Pressure = kNotPrinted;
    }
    return detail;
}

}  // namespace

void LogCalcError(const QString& logPath, bool failed)
{
    CalcErrorContext& c = gCalcError;
    if (c.Silent != 0 || !failed || c.ErrorCode == 0 || c.ObjectKind.isEmpty())
        return;
    const QString prefix = iterationPrefix();
    const QString indent(prefix.size(), QLatin1Char(' '));
    const int code = c.ErrorCode;
    QString label = c.ObjectKind;
    QString errorText;
    QString streamName = CalcErrorItemName(c);
    QString streamLabel = RunText(132, "Stream");
    if (c.ObjectKind == QLatin1String("E")) {
        label = RunText(542, "Exchanger");
        errorText = GetCalcErrorText(code);
    } else if (c.ObjectKind == QLatin1String("HN")) {
        label = RunText(50, "Node");
        errorText = GetCalcErrorText(code);
    } else if (c.ObjectKind == QLatin1String("HS")) {
        label = RunText(132, "Stream");
        errorText = GetPropertyErrorText(code);
        streamName.clear();
    } else if (ParseKind(c.ObjectKind) == Kind::UE) {
        label = RunText(250, "User equation");
        errorText = code < 0 ? GetExpressionErrorText(code) : GetCalcErrorText(code);
        streamLabel = code > 0 ? RunText(133, "Function") : QString();
    }

    QString line = prefix;
    if (!c.ObjectName.isEmpty())
        line += label + QStringLiteral(" ") + c.ObjectName + QStringLiteral("; ");
    if (!streamName.isEmpty())
        line += streamLabel + QStringLiteral(" ") + streamName + QStringLiteral("; ");
    line += RunText(1303, "Error") + QStringLiteral(" #") + QString::number(code) + QStringLiteral(" ");
    AppendToLog(logPath, line);

    if (!errorText.isEmpty()) {
        if (!c.PropertyName.isEmpty()) {
            AppendToLog(logPath, indent + c.PropertyName + QStringLiteral("->[") + errorText + QStringLiteral("]"));
            if (const QString detail = stateDetail(); !detail.isEmpty())
                LogIterationText(logPath, detail);
        } else {
            AppendToLog(logPath, indent + QStringLiteral("[") + errorText + QStringLiteral("]"));
        }
    }
    c.ErrorCode = 0;
}

void LogIterationText(const QString& logPath, const QString& text)
{
    AppendToLog(logPath, QString(iterationPrefix().size(), QLatin1Char(' ')) + text);
}

}  // namespace voran
