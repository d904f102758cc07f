#include "solver/results/result_withholding.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "solver/equation_system.h"
#include "solver/results/result_status.h"

namespace voran {

namespace {

constexpr double kQminBound = 999;

bool flagSet(const QList<int>& flags, int position)
{
    return ValueAt(flags, position) == 1;
}

bool notCredible(double qmin)
{
    return qmin >= kQminBound || (gSolver.STATUSMAX > 0 && qmin > gSolver.STATUSMAX);
}

// The status "NN" of a variable the solution left undetermined, in either
// letter case and with blanks around it; read in place, as every exported
// value asks.
bool isUndeterminedStatus(const QString& status)
{
    return TrimBlanksView(status).compare(QLatin1String("NN"), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString GetResultStatusText(int statusClass)
{
    switch (statusClass) {
    case 1:
        return GetText(1134);
    case 2:
        return GetText(543);
    case 3:
        return GetText(1134) + QStringLiteral(" & ") + GetText(543);
    default:
        return QString();
    }
}

bool IsResultWithheld(const QString& valueKind, const QString& variableKind, double& value)
{
    const TaskModel& t = gTask;
    const double q = GetQmin();
    if (valueKind == QLatin1String("M")) {
        if (flagSet(t.OutOfExportValues, 0))
            return true;
    } else if (ParseKind(valueKind) == Kind::C && ParseKind(variableKind) != Kind::QMIN) {
        if (flagSet(t.OutOfExportValues, 1))
            return true;
        if (notCredible(q)) {
            value = kMissingValue;
            return false;
        }
    } else if (valueKind == QLatin1String("C")) {
        if (q > kQminBound)
            value = kQminBound;
    } else if (valueKind == QLatin1String("E")) {
        if (flagSet(t.OutOfExportValues, 2))
            return true;
        if (notCredible(q)) {
            value = kMissingValue;
            return false;
        }
    }
    const int position = int(gKindList.indexOf(variableKind));
    return position >= 0 && flagSet(t.OutOfExport, position);
}

double GetResultValueForExport(const QString& valueKind, const QString& variableKind, double value, int index,
                               int component)
{
    if (valueKind == QLatin1String("M"))
        return value;
    return isUndeterminedStatus(GetRecordMeasType(gTaskSolved, ParseKind(variableKind), index, component))
               ? kMissingValue
               : value;
}

}  // namespace voran
