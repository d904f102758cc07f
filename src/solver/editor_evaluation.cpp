#include "solver/editor_evaluation.h"

#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/units/unit_factor_cache.h"
#include "core/util/text_utils.h"
#include "equations/evaluator/expression_evaluator.h"
#include "equations/language/equation_forms.h"
#include "solver/equation_system.h"
#include "solver/preparation.h"

namespace voran {

namespace {

constexpr int kTextValue = 226;
constexpr int kTextError = 1303;

// Puts the task record and the equation system back when it goes.
class TaskRestorer {
public:
    TaskRestorer() : task_(gTask), solver_(gSolver) {}
    ~TaskRestorer()
    {
        gTask = task_;
        gSolver = solver_;
    }
    TaskRestorer(const TaskRestorer&) = delete;
    TaskRestorer& operator=(const TaskRestorer&) = delete;

private:
    TaskModel task_;
    EquationSystem solver_;
};

}  // namespace

void EvaluateEquationText(const QString& label, const QString& name, const QString& text, bool keepInternal,
                          bool measured, QString& result, bool quiet, int& err)
{
    err = 0;
    result.clear();
    {
        const TaskRestorer restorer;
        PrepareUnitFactors();
        QList<UnknownTokenItem> unknown;
        const QString stored = ConvertExpression(RemoveControlChars(text), true, &unknown);
        if (!unknown.isEmpty()) {
            err = kEvalUnknownName;
        } else {
            gTask.PeriodFactor = 1;
            if (gTask.Solved == 0)
                PrepareOutV();
            result = EvaluateExpression(stored, true, keepInternal, measured, err);
            if (err != 0)
                result.clear();
        }
    }
    if (label.isEmpty())
        return;
    const QString title = label + QLatin1Char(' ') + name + QLatin1Char(':');
    if (err != 0)
        MsgBox(GetText(kTextError) + QStringLiteral(" #") + QString::number(err), MsgButtons::Ok, MsgIcon::Critical,
               title);
    else if (!quiet)
        MsgBox(GetText(kTextValue) + QStringLiteral(" = ") + result, MsgButtons::Ok, MsgIcon::Information, title);
}

}  // namespace voran
