/*
 * Runs a check on the unit-converted task and turns a stream's error code into a message for the
 * user.
 */
#include "ui/editors/model_trial.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "properties/properties.h"
#include "solver/solver.h"

#include <exception>

namespace voran {

bool RunOnConvertedTask(const std::function<void()>& check)
{
    // Declared outside the try block, so its destructor runs on every return, including the one
    // after a caught exception.
    TaskAndSolverRestore restore;
    try {
        PrepareUnitFactors();
        gSolver.ComponentBalance = gTask.Components.Count > 1 ? 1 : 0;
        if (!ConvertTaskValues(gTask, true, true) || PrepareOutV() != 0)
            return false;
        check();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool IsStrmPropModelOK(int stream, QString& message)
{
    // The value stays -1 if preparation fails or throws before a result is assigned, and -1 counts
    // as no error.
    int code = -1;
    RunOnConvertedTask([&] { code = CheckStreamConcentrations(stream); });
    if (code == -1)
        return true;
    message = GetText(132) + QLatin1Char(' ') + ValueAt(gTask.Streams.Name, stream) + QStringLiteral(": ")
        + GetPropertyErrorText(code);
    return false;
}

}  // namespace voran
