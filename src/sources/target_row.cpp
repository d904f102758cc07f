#include "sources/target_row.h"

#include "core/task/task.h"

namespace voran {

void SetDefaultTargetSymbols(ExportTargetRow& row)
{
    const VariableKindCodes& k = gKinds;
    row.MF = QStringLiteral("F");
    row.C = k.KindC;
    row.HF = k.KindH;
    row.M = k.KindM;
    row.T = k.KindT;
    row.P = k.KindP;
    row.X = k.KindX;
    row.EPS = QStringLiteral("E");
    row.A = k.KindV;
    row.HTC = k.KindHTC;
    row.Q = k.KindQ;
    row.QMIN = k.KindQMIN;
    row.RE = k.KindRE;
    row.DELIM = QStringLiteral(":");
    row.PREF = 0;
    row.MSRD = k.KindM;
    row.CALC = k.KindC;
    row.ERR = QStringLiteral("E");
    row.DELIM2 = QStringLiteral(".");
    row.PREF2 = 1;
    row.CSV.clear();
}

}  // namespace voran
