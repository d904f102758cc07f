/*
 * Turns an equation text into a program with numbered slots and runs that program against the
 * current task. Parsing takes out aggregates first, then steam tokens, then the remaining tokens,
 * and compiles what is left; evaluation sets the global flags, fills the slots in order and runs
 * the arithmetic. Parsed texts are shared through a cache, so a repeated text costs only its slot
 * values and the run. The flags and the cache are shared state without a lock, so calls must not
 * overlap between threads.
 */
#include "equations/evaluator/expression_evaluator.h"

#include "core/util/util.h"
#include "equations/evaluator/function_library.h"
#include "equations/evaluator/token_values.h"
#include "equations/language/equation_tokens.h"
#include "equations/kernel/condition_groups.h"

#include <QHash>

namespace voran {

namespace {

QString Marker(int slot)
{
    return QString::fromStdString(SlotMarker(slot));
}

// Replaces the first aggregate that opens with `opening` ("[IEE(", ...) up to
// the next ")]" by a slot.
void ExpandAggregate(QString& s, const QString& opening, QList<ExpressionSlot>& slotList)
{
    // The opening includes its parenthesis, so "[AVG(" does not match the start of "[AVGT(".
    const qsizetype begin = s.indexOf(opening);
    if (begin < 0)
        return;
    const qsizetype close = s.indexOf(QLatin1String(")]"), begin);
    if (close < 0)
        return;
    ExpressionSlot slot;
    slot.source = SlotSource::Aggregate;
    // Drops the bracket and the parenthesis: "[IEE(" has 5 characters, and mid(1, 3) leaves "IEE".
    slot.head = opening.mid(1, opening.size() - 2);
    slot.content = s.mid(begin, close + 2 - begin);
    slotList.append(slot);
    // The slot is appended before its marker is made, so its number is the new size less one and
    // the first slot is 0. That number must stay equal to the position in the list, because
    // Evaluate fills the values by position.
    s.replace(begin, close + 2 - begin, QLatin1Char('(') + Marker(int(slotList.size()) - 1) + QLatin1Char(')'));
}

// Replaces the first token with the head XPS, TPS or HPS by a slot.
void ExpandSteamToken(QString& s, const QString& head, SteamQuantity quantity, QList<ExpressionSlot>& slotList)
{
    const qsizetype begin = s.indexOf(QLatin1Char('[') + head + QLatin1Char('<'));
    if (begin < 0)
        return;
    // Index of the "<": for "[XPS<" at position 0 it is 0 + 3 + 1 = 4.
    const qsizetype open = begin + head.size() + 1;
    const qsizetype close = s.indexOf(QLatin1Char('>'), open);
    if (close < 0)
        return;
    ExpressionSlot slot;
    slot.source = SlotSource::SteamFromPS;
    slot.head = head;
    slot.steam = quantity;
    slot.content = s.mid(open + 1, close - open - 1);
    slot.parts = TokenParts(slot.content);
    // value() gives an empty string for a part that is absent, so a short token does not read past
    // the list.
    ParsePartNumber(slot.parts.value(0), slot.first);
    ParsePartNumber(slot.parts.value(1), slot.second);
    slotList.append(slot);
    // Skips the ">" and the character after it, normally "]"; the limit keeps the range inside a
    // text that ends right after ">".
    const qsizetype end = std::min(close + 2, s.size());
    s.replace(begin, end - begin, QLatin1Char('(') + Marker(int(slotList.size()) - 1) + QLatin1Char(')'));
}

// Replaces every token from left to right; stops at a "[" without a "<"
// after it or at an empty content, keeping the rest.
void ReplaceTokens(QString& s, QList<ExpressionSlot>& slotList)
{
    // The search starts again from the front after each replacement, since the text has changed
    // length and the old positions no longer hold.
    for (;;) {
        const qsizetype open = s.indexOf(QLatin1Char('['));
        if (open < 0)
            return;
        const qsizetype lt = s.indexOf(QLatin1Char('<'), open);
        if (lt < 0)
            return;
        const qsizetype gt = s.indexOf(QLatin1Char('>'), lt);
        if (gt < 0 || gt == lt + 1)
            return;
        const QString kind = s.mid(open + 1, lt - open - 1);
        const QString content = s.mid(lt + 1, gt - lt - 1);
        // For "[T<5>]" open is 0, lt is 2 and gt is 4, so the content is "5" and end is 6, the
        // whole token.
        const qsizetype end = std::min(gt + 2, s.size());
        // The parentheses keep the replacement one operand, so that a negative value or a longer
        // text does not mix with the operators around it.
        s.replace(open, end - open, QLatin1Char('(') + ReplaceToken(kind, content, slotList) + QLatin1Char(')'));
    }
}

}  // namespace

ParsedExpression::ParsedExpression(const QString& storedText)
{
    // Upper case is needed before any search, as the heads are matched in capitals only.
    QString s = storedText.trimmed().toUpper();
    if (s.isEmpty()) {
        empty_ = true;
        return;
    }
    // Aggregates go first: their text moves whole into a slot, out of reach of the token steps
    // that follow.
    for (const char* opening : {"[IEE(", "[AVG(", "[AVGT("})
        ExpandAggregate(s, QString::fromLatin1(opening), slots_);
    ExpandSteamToken(s, QStringLiteral("XPS"), SteamQuantity::Wetness, slots_);
    ExpandSteamToken(s, QStringLiteral("TPS"), SteamQuantity::Temperature, slots_);
    ExpandSteamToken(s, QStringLiteral("HPS"), SteamQuantity::Enthalpy, slots_);
    ReplaceTokens(s, slots_);
    arithmeticText_ = s;
    program_ = ExpressionProgram::Compile(s.toStdString());
}

EvaluationResult ParsedExpression::Evaluate(const EvaluationOptions& options) const
{
    EvaluationResult result;
    if (empty_) {
        result.empty = true;
        return result;
    }
    // The flags must be set before the first slot is computed, because the token values and the
    // library functions read them as globals.
    gEvalConvertInputs = options.convertInputs;
    gEvalKeepInternal = options.keepInternal;
    gEvalMeasured = options.measured;

    constexpr int kInPlace = 16;
    // Up to 16 slot values live on the stack, so that a usual text needs no heap memory for them;
    // with 17 or more the vector takes over.
    SlotValue inPlace[kInPlace];
    std::vector<SlotValue> many;
    SlotValue* values = inPlace;
    if (slots_.size() > kInPlace) {
        many.resize(slots_.size());
        values = many.data();
    }
    for (qsizetype i = 0; i < slots_.size(); ++i) {
        int err = 0;
        values[i] = ComputeSlotValue(slots_[i], err);
        // The first slot that fails ends the evaluation: later slots are not computed, the program
        // does not run, and value keeps its initial 0.
        if (err != 0) {
            result.err = err;
            return result;
        }
    }
    TaskFunctionHost host;
    // The markers in the program pick their numbers from values by slot position; the host carries
    // out the library calls.
    result.value = program_.Run(values, int(slots_.size()), &host, result.err);
    if (result.err != 0)
        result.value = 0;
    return result;
}

namespace {

constexpr qsizetype kCacheLimit = 4096;

QHash<QString, std::shared_ptr<const ParsedExpression>>& Cache()
{
    static QHash<QString, std::shared_ptr<const ParsedExpression>> cache;
    return cache;
}

}  // namespace

// The key is the text exactly as given, so two texts that differ only in case or outer blanks get
// an entry each. Callers share ownership of the result, which therefore stays valid after the
// cache is cleared.
std::shared_ptr<const ParsedExpression> GetParsedExpression(const QString& storedText)
{
    auto& cache = Cache();
    const auto found = cache.constFind(storedText);
    if (found != cache.constEnd())
        return found.value();
    // A full cache is emptied as a whole instead of dropping single entries, which bounds its size
    // at 4096 texts.
    if (cache.size() >= kCacheLimit)
        cache.clear();
    auto parsed = std::make_shared<const ParsedExpression>(storedText);
    cache.insert(storedText, parsed);
    return parsed;
}

void ClearParsedExpressions()
{
    Cache().clear();
}

EvaluationResult EvaluateExpressionValue(const QString& storedText, const EvaluationOptions& options)
{
    return GetParsedExpression(storedText)->Evaluate(options);
}

QString EvaluateExpression(const QString& storedText, bool convertInputs, bool keepInternal, bool measured, int& err)
{
    const EvaluationResult r = EvaluateExpressionValue(storedText, {convertInputs, keepInternal, measured});
    // Returns before err is written; for any other text err is overwritten, also with 0 on
    // success.
    if (r.empty)
        return QString();
    err = r.err;
    return CStrNumber(r.value);
}

QString GetTokenValueText(const QString& kind, const QString& content, int& err)
{
    QList<ExpressionSlot> slotList;
    const QString replacement = ReplaceToken(kind.trimmed().toUpper(), content.trimmed().toUpper(), slotList);
    // No slot means the replacement is already complete text, such as a function call. Otherwise
    // it holds only a marker, which has no meaning outside a program, so the slot's value is
    // computed here under the flags as they currently stand.
    if (slotList.isEmpty())
        return replacement;
    const SlotValue v = ComputeSlotValue(slotList.first(), err);
    return v.empty ? QString() : QString::fromStdString(NumberToEvalText(v.value));
}

QString EvaluateConditions(const QString& text, int& err)
{
    TaskFunctionHost host;
    // The std::string argument selects the kernel's overload, not this function again.
    return QString::fromStdString(EvaluateConditions(text.toStdString(), &host, err));
}

double EvaluateArithmetic(const QString& text, int& err)
{
    TaskFunctionHost host;
    return EvaluateArithmetic(text.toStdString(), &host, err);
}

}  // namespace voran
