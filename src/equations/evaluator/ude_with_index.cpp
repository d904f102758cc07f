#include "equations/evaluator/ude_with_index.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/expression_evaluator.h"
#include "equations/kernel/evaluator_codes.h"
#include "properties/properties.h"

#include <algorithm>
#include <vector>

namespace voran {

namespace {

// The equations being evaluated, innermost last.
std::vector<int>& activeEquations()
{
    static std::vector<int> active;
    return active;
}

// Keeps the evaluator's flags, the name of the equation in progress and the
// error context of the caller, and puts them back when the scope ends; the
// property calls inside the text are silent meanwhile.
class EvaluationScope {
public:
    explicit EvaluationScope(int n)
        : convertInputs_(gEvalConvertInputs), keepInternal_(gEvalKeepInternal), measured_(gEvalMeasured),
          name_(gUdeName), context_(gCalcError)
    {
        activeEquations().push_back(n);
        gUdeName = ValueAt(gTask.Equations.Name, n);
        gCalcError.Silent = 1;
    }
    ~EvaluationScope()
    {
        activeEquations().pop_back();
        gEvalConvertInputs = convertInputs_;
        gEvalKeepInternal = keepInternal_;
        gEvalMeasured = measured_;
        gUdeName = name_;
        gCalcError = context_;
    }
    EvaluationScope(const EvaluationScope&) = delete;
    EvaluationScope& operator=(const EvaluationScope&) = delete;

private:
    bool convertInputs_;
    bool keepInternal_;
    bool measured_;
    QString name_;
    CalcErrorContext context_;
};

double fail(bool& failed, int code)
{
    failed = true;
    gCalcError.ErrorCode = code;
    return 0.0;
}

}  // namespace

bool UdeResultInInternalUnits()
{
    return gTask.InternalUnits == -1;
}

double EvalUdeWithIndex(int n, bool& failed, bool measured)
{
    failed = false;
    const EquationList& e = gTask.Equations;
    if (n < 1 || n >= e.Code.size())
        return fail(failed, kEvalMissingFormula);
    const std::vector<int>& active = activeEquations();
    if (std::find(active.begin(), active.end(), n) != active.end())
        return fail(failed, kEvalTooComplex);
    EvaluationOptions options;
    options.convertInputs = !UdeResultInInternalUnits();
    options.keepInternal = UdeResultInInternalUnits();
    options.measured = measured;
    EvaluationResult r;
    {
        const EvaluationScope scope(n);
        r = EvaluateExpressionValue(RemoveControlChars(e.Code[n]), options);
    }
    if (r.empty)
        return fail(failed, kEvalMissingFormula);
    if (r.err != 0)
        return fail(failed, r.err);
    return r.value;
}

}  // namespace voran
