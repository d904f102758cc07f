#include "properties/water/forced_phase_warning.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/errors/calc_error_log.h"
#include "properties/streams/calc_error_context.h"
#include "properties/water/water_workers.h"

#include <cmath>

namespace voran {

QString ForcedPhaseDistanceText(double difference)
{
    if (std::fabs(difference) <= 0.001)
        return FormatNumberField(difference, 6, 2);
    return CStrNumber(RoundToDecimals(difference, 3));
}

bool WarnForcedPhaseState(int model, double T, double P, const QString& logPath)
{
    double x = 0;
    int status = 0;
    int region = 0;
    int code = 0;
    if (model == kWaterModelVapour || model == kWaterModelLiquid) {
        GetWaterEnthalpyAtTP(T, P, x, status, region);
        if (status == 0 && model == kWaterModelVapour && x > 0.5)
            code = kErrorNotVapour;
        else if (status == 0 && model == kWaterModelLiquid && x < 0.5)
            code = kErrorNotLiquid;
    }
    if (code == 0)
        return false;
    double tSat = T;
    double pSat = P;
    MoveToSaturationLine(tSat, pSat, status);
    if (status != 0)
        return false;
    if (IsNearZero((T - tSat) / 100) || IsNearZero((P - pSat) / 100))
        return false;

    const TaskUnits& units = gTask.Units;
    const double dT = ConvertTemperature(QStringLiteral("K"), units.Temperature, T) -
                      ConvertTemperature(QStringLiteral("K"), units.Temperature, tSat);
    const double dP = ConvertPressure(gTask, QStringLiteral("PA"), units.Pressure, P) -
                      ConvertPressure(gTask, QStringLiteral("PA"), units.Pressure, pSat);
    gCalcError.ErrorCode = code;
    gCalcError.Temperature = kNotPrinted;
    gCalcError.Pressure = kNotPrinted;

    AppendToLog(logPath, QString());
    LogCalcError(logPath, true);
    LogIterationText(logPath, QStringLiteral("T - TE = ") + ForcedPhaseDistanceText(dT) + QLatin1Char(' ') +
                                  units.Temperature + QStringLiteral("; P - PE = ") + ForcedPhaseDistanceText(dP) +
                                  QLatin1Char(' ') + units.Pressure);
    return true;
}

}  // namespace voran
