#pragma once
// The value of a stored-form equation text (see equation_tokens.h): the
// aggregates and the steam states from pressure and entropy are expanded,
// every token is replaced by its value or by a call of the function library,
// condition groups reduce to 1 or 0, and the arithmetic gives the value
// (equations/kernel/expression_arithmetic.h holds the rules of the
// language). The text is read once into a ParsedExpression; evaluating it
// again only fetches the token values and runs the arithmetic.
//
// Failures are codes (EvalCode): the first failure of any stage ends the
// evaluation with the value 0. A token whose value is the missing value
// gives -7. The texts of the codes: GetExpressionErrorText
// (solver/texts/run_error_texts.h).

#include "core/task/task.h"
#include "equations/evaluator/evaluation_flags.h"
#include "equations/evaluator/function_library.h"
#include "equations/kernel/evaluator_codes.h"
#include "equations/kernel/expression_program.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace voran {

struct EvaluationResult {
    double value = 0;
    int err = 0;
    bool empty = false;  // the text was empty or blank: no value, no code
};

// What the evaluation reads for one replaced element of a text.
enum class SlotSource {
    Item,                   // the value of a task item (kind, first, second)
    MeanTemperature,        // LMTD, LMTD2, AMTD
    Sensitivity,            // PSEN
    ComponentMolarMass,     // MWC
    MeanPipePressure,       // P2
    SteamFromPS,            // XPS, TPS, HPS
    Aggregate,              // IEE, AVG, AVGT
};

struct ExpressionSlot {
    SlotSource source = SlotSource::Item;
    QString head;        // the token's head as written (upper case), or "IEE",
                         // "AVG", "AVGT"
    Kind kind = Kind::None;  // the head as a kind: the item an Item slot reads
    MeanDifference mean = MeanDifference::Log;       // for MeanTemperature
    SteamQuantity steam = SteamQuantity::Enthalpy;   // for SteamFromPS
    QString content;     // the token content, or the whole aggregate text
    int first = 0;       // the first part as a whole number
    int second = 0;      // the second part as a whole number
    QStringList parts;   // all parts of the content
};

class ParsedExpression {
public:
    explicit ParsedExpression(const QString& storedText);

    bool IsEmpty() const { return empty_; }
    const QList<ExpressionSlot>& Slots() const { return slots_; }
    // The text as the arithmetic reads it, with "\x01" n "\x02" for slot n.
    const QString& ArithmeticText() const { return arithmeticText_; }

    // Sets gEvalConvertInputs, gEvalKeepInternal and gEvalMeasured and
    // evaluates with the task's current values.
    EvaluationResult Evaluate(const EvaluationOptions& options) const;

private:
    bool empty_ = false;
    QList<ExpressionSlot> slots_;
    QString arithmeticText_;
    ExpressionProgram program_;
};

// The parsed form of a text from a cache of the texts read so far.
std::shared_ptr<const ParsedExpression> GetParsedExpression(const QString& storedText);
void ClearParsedExpressions();

// The value of a stored text. An empty or blank text gives an empty result
// and leaves err as it was.
EvaluationResult EvaluateExpressionValue(const QString& storedText, const EvaluationOptions& options);
// The same as text (CStrNumber; "0" on failure) with its code in err.
QString EvaluateExpression(const QString& storedText, bool convertInputs, bool keepInternal, bool measured, int& err);

// The replacement of one token: "(" value ")" as the arithmetic reads it, or
// the text of a function call. err receives a failure of the value.
QString GetTokenValueText(const QString& kind, const QString& content, int& err);

// The condition stage and the arithmetic stage on their own, for texts whose
// tokens are already replaced.
QString EvaluateConditions(const QString& text, int& err);
double EvaluateArithmetic(const QString& text, int& err);

}  // namespace voran
