#include "solver/equations/exchanger_temperatures.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "equations/equations.h"

#include <algorithm>

namespace voran {

namespace {

struct EndTemperatures {
    double hotIn = 0, hotOut = 0, coldIn = 0, coldOut = 0;
};

bool correctedDifference(int exchanger, const EndTemperatures& t, double& lmtd, double& minDifference)
{
    const double d1 = t.hotIn - t.coldOut;
    const double d2 = t.hotOut - t.coldIn;
    const double mean = GetLogMeanDifference(d1, d2);
    minDifference = std::min(d1, d2);
    const double f = GetLmtdCorrectionFactor(t.hotIn, t.hotOut, t.coldIn, t.coldOut,
                                                     ValueAt(gTask.Exchangers.TubePasses, exchanger));
    lmtd = mean * f;
    return IsNotNearZero(lmtd);
}

}  // namespace

bool GetExchangerLmtd(int exchanger, double& lmtd, double& minDifference, bool convert)
{
    lmtd = 0.0;
    minDifference = 0.0;
    const ExchangerList& e = gTask.Exchangers;
    EndTemperatures t;
    if (!GetLmtdTerminalTemperature(exchanger, e.HotIn, t.hotIn, convert) ||
        !GetLmtdTerminalTemperature(exchanger, e.ColdOut, t.coldOut, convert) ||
        !GetLmtdTerminalTemperature(exchanger, e.HotOut, t.hotOut, convert) ||
        !GetLmtdTerminalTemperature(exchanger, e.ColdIn, t.coldIn, convert))
        return false;
    return correctedDifference(exchanger, t, lmtd, minDifference);
}

bool GetExchangerTemperatureDifferences(int exchanger, double& lmtd, double& minDifference)
{
    lmtd = 0.0;
    minDifference = 0.0;
    const ExchangerList& e = gTask.Exchangers;
    const VariableList& temperatures = gTask.Temperatures;
    auto measured = [&](const Table2D<int>& c, double& T) {
        const int v = c.At(exchanger, kEndTemperature);
        T = ValueAt(temperatures.MeasuredValue, v);
        return v != 0;
    };
    EndTemperatures t;
    if (!measured(e.HotIn, t.hotIn) || !measured(e.HotOut, t.hotOut) || !measured(e.ColdIn, t.coldIn) ||
        !measured(e.ColdOut, t.coldOut))
        return false;
    correctedDifference(exchanger, t, lmtd, minDifference);
    return true;
}

}  // namespace voran
