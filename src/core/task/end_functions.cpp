#include "core/task/end_functions.h"

#include "core/task/property_methods.h"
#include "core/task/task_model.h"
#include "core/util/array_search.h"
#include "core/util/zero_tolerance.h"

#include <QRegularExpression>

namespace voran {

bool IsBuiltInMethodName(const QString& name)
{
    static const QRegularExpression kMethodForm(QStringLiteral("^.*\\(.*\\)$"),
                                                QRegularExpression::DotMatchesEverythingOption);
    return kMethodForm.match(name.trimmed()).hasMatch();
}

QString EndFunctionName(int code)
{
    if (code < 0) {
        EnsurePropertyMethods();
        return -code <= gMethodsF2.Count ? gMethodsF2.Names.value(-code) : QString();
    }
    return ValueAt(gTask.HeatFunctions.Name, code);
}

int EndFunctionCode(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return 0;
    if (IsBuiltInMethodName(trimmed)) {
        EnsurePropertyMethods();
        return -FindInArray(1, trimmed, gMethodsF2.Names);
    }
    const int index = FindInArray(1, trimmed, gTask.HeatFunctions.Name);
    return index <= gTask.HeatFunctions.Count ? index : 0;
}

EndNeeds NeedsOfEndFunction(const QString& name)
{
    if (!IsBuiltInMethodName(name))
        return {true, false, false};
    EnsurePropertyMethods();
    const int m = FindInArray(1, name.trimmed(), gMethodsF2.Names);
    if (m < 1 || m >= gMethodsF2.Parameters.size())
        return {};
    const auto& flags = gMethodsF2.Parameters.at(m);
    auto needed = [&flags](int column) { return !IsNearZero(flags[column]); };
    return {needed(kNeedsTemperature), needed(kNeedsPressure), needed(kNeedsWetness)};
}

}  // namespace voran
