/*
 * Evaluates one expression text against the current task and returns the result as text, with an
 * optional message box that shows it beside its unit. The evaluation prepares and changes the
 * global task and equation system, so it runs in an inner block whose guard puts both back before
 * any box opens. The unit is derived separately, from the variables named in the original text.
 */
#include "solver/editor_evaluation.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/equation_system.h"
#include "solver/preparation.h"

#include <QRegularExpression>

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

// Gives a unit only when the text is a plain sum of variables that share one quantity and one
// unit. Two streams in kg/h joined by a plus sign give kg/h, while a product gives the fallback.
QString ExpressionResultUnit(const QString& text, bool internal)
{
    const QString fallback = internal ? QStringLiteral("SI") : QString();
    static const QRegularExpression token(QStringLiteral("\\[\\s*([A-Za-z]+)\\s*<([^>\\]]*)>\\s*\\]"));
    QString quantity;
    QString unit;
    QString rest = text;
    for (const QRegularExpressionMatch& m : token.globalMatch(text)) {
        const QString kind = m.captured(1).toUpper();
        if (kind != QLatin1String("S") && kind != QLatin1String("T") && kind != QLatin1String("P")
            && kind != QLatin1String("X"))
            return fallback;
        const int index = FindVariableIndex(ParseKind(kind), m.captured(2).trimmed());
        if (index <= 0)
            return fallback;
        // Streams can differ in quantity, so the letter S alone does not show that two of them may
        // be added.
        const QString q = kind == QLatin1String("S") ? StreamQuantityKind(gTask, index) : kind;
        const QString u =
            internal ? GetDefaultUnit(gTask, ParseQuantityCode(q)) : GetVariableUnit(ParseKind(kind), index);
        // One token without a unit is enough for the fallback, as is one that differs from the
        // token before it.
        if ((!quantity.isEmpty() && (q != quantity || u != unit)) || u.isEmpty())
            return fallback;
        quantity = q;
        unit = u;
    }
    rest.remove(token);
    // What remains without the variables may hold only numbers, signs, brackets and blanks. A
    // multiplication or division sign or a function name fails the match, because the unit could
    // then change. A text with no variable also ends in the fallback.
    static const QRegularExpression sumOnly(QStringLiteral("^[0-9.,eE+\\-()\\s]*$"));
    return !quantity.isEmpty() && sumOnly.match(rest).hasMatch() ? unit : fallback;
}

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
        // An unknown name ends the attempt before anything is evaluated; the result stays empty
        // and err carries the reason.
        if (!unknown.isEmpty()) {
            err = kEvalUnknownName;
        } else {
            gTask.PeriodFactor = 1;
            // A solved task keeps the values it has; only an unsolved one is prepared first.
            if (gTask.Solved == 0)
                PrepareOutV();
            result = EvaluateExpression(stored, true, keepInternal, measured, err);
            if (err != 0)
                result.clear();
        }
    }
    // Without a label no box appears at all, and the caller has to read result and err.
    if (label.isEmpty())
        return;
    const QString title = label + QLatin1Char(' ') + name + QLatin1Char(':');
    // Errors are shown even when quiet is set; quiet holds back only the box with the value.
    if (err != 0)
        MsgBox(GetText(kTextError) + QStringLiteral(" #") + QString::number(err), MsgButtons::Ok, MsgIcon::Critical,
               title);
    else if (!quiet)
    {
        // The value's unit beside it: a model equation is evaluated in SI units.
        const QString unit = ExpressionResultUnit(text, keepInternal);
        MsgBox(GetText(kTextValue) + QStringLiteral(" = ") + result + (unit.isEmpty() ? QString() : QStringLiteral(" [") + unit + u']'),
               MsgButtons::Ok, MsgIcon::Information, title);
    }
}

}  // namespace voran
