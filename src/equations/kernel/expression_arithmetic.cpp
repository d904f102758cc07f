// The operator-precedence parser over the tokens of a text.

#include "equations/kernel/expression_arithmetic.h"

#include "core/task/missing_value.h"

#include <cmath>

namespace voran {

namespace {

using Token = ArithmeticProgram::Token;
using TokenType = ArithmeticProgram::TokenType;

enum class Ending { End, Close, Comma };

// The most nested calls a text may hold before it counts as too complex.
constexpr int kMaxDepth = 2 * kEvalStackSize;

bool BindsTighter(char t, char top)
{
    return t == '^' || ((t == '*' || t == '/') && (top == '+' || top == '-'));
}

class Parser {
public:
    Parser(const std::vector<Token>& tokens, const SlotValue* slots, int slotCount, FunctionHost* host)
        : tokens_(tokens), slots_(slots), slotCount_(slotCount), host_(host)
    {
    }

    double Run(int& err)
    {
        Subexpression(')');
        if (err_ == 0 && openParens_ != 0)
            err_ = kEvalParentheses;
        if (err_ == 0 && values_ > 1)
            err_ = kEvalErroneous;
        err = err_;
        if (err_ != 0 || values_ == 0)
            return 0;
        return value_[0];
    }

private:
    const Token& Next()
    {
        static const Token end;
        return pos_ < tokens_.size() ? tokens_[pos_++] : end;
    }

    bool Fail(int code)
    {
        if (err_ == 0)
            err_ = code;
        return false;
    }

    bool PushValue(double v)
    {
        if (values_ >= kEvalStackSize)
            return Fail(kEvalTooComplex);
        value_[values_++] = v;
        return true;
    }

    bool PushOperator(char op)
    {
        if (operators_ >= kEvalStackSize)
            return Fail(kEvalTooComplex);
        operator_[operators_++] = op;
        return true;
    }

    bool Apply(int valueBase)
    {
        const char op = operator_[--operators_];
        if (values_ <= valueBase)
            return Fail(kEvalErroneous);
        const double a = value_[--values_];
        const bool hasLeft = values_ > valueBase;
        const double b = hasLeft ? value_[--values_] : 0.0;
        double r = 0;
        switch (op) {
        case '+': r = b + a; break;
        case '-': r = b - a; break;
        case '*':
            if (!hasLeft)
                return Fail(kEvalErroneous);
            r = b * a;
            break;
        case '/':
            if (!hasLeft)
                return Fail(kEvalErroneous);
            if (a == 0)
                return Fail(kEvalDivisionByZero);
            r = b / a;
            break;
        default:  // '^'
            if (!hasLeft)
                return Fail(kEvalErroneous);
            if (b < 0 && a != std::trunc(a))
                return Fail(kEvalBadArgument);
            if (b == 0 && a < 0)
                return Fail(kEvalDivisionByZero);
            r = std::pow(b, a);
            break;
        }
        if (!std::isfinite(r))
            return Fail(kEvalOverflow);
        return PushValue(r);
    }

    // Reads up to the terminator (")" or ","), leaving the value on the
    // operand stack; tells what ended it.
    Ending Subexpression(char terminator)
    {
        if (++depth_ > kMaxDepth) {
            Fail(kEvalTooComplex);
            return Ending::End;
        }
        const int valueBase = values_;
        const int operatorBase = operators_;
        Ending ending = Ending::End;
        bool reading = true;
        while (reading && err_ == 0) {
            const Token& t = Next();
            switch (t.type) {
            case TokenType::End:
                reading = false;
                break;
            case TokenType::Error:
                Fail(t.code);
                break;
            case TokenType::Open:
                ++openParens_;
                if (PushOperator('('))
                    Subexpression(')');
                break;
            case TokenType::Close:
                if (terminator == ')')
                    --openParens_;
                ending = Ending::Close;
                reading = false;
                break;
            case TokenType::Comma:
                if (terminator != ',')
                    Fail(kEvalInvalidCharacter);
                ending = Ending::Comma;
                reading = false;
                break;
            case TokenType::Operator:
                while (err_ == 0 && operators_ > operatorBase && operator_[operators_ - 1] != '('
                       && !BindsTighter(t.op, operator_[operators_ - 1]))
                    Apply(valueBase);
                if (err_ == 0)
                    PushOperator(t.op);
                break;
            case TokenType::Number:
                if (t.endsAtComma && terminator != ',')
                    Fail(kEvalBadNumber);
                else
                    PushValue(t.number);
                break;
            case TokenType::Slot:
                PushSlot(t.slot);
                break;
            case TokenType::Name:
            case TokenType::Table:
                CallFunction(t);
                break;
            }
        }
        while (err_ == 0 && operators_ > operatorBase && operator_[operators_ - 1] != '(')
            Apply(valueBase);
        if (err_ == 0 && terminator == ')' && operatorBase > 0 && operators_ == operatorBase
            && operator_[operators_ - 1] == '(')
            --operators_;
        --depth_;
        return ending;
    }

    void PushSlot(int slot)
    {
        if (slot < 0 || slot >= slotCount_ || slots_ == nullptr) {
            Fail(kEvalMissingValue);
            return;
        }
        const SlotValue& v = slots_[slot];
        if (v.empty)
            return;
        if (IsMissingValue(v.value) || !std::isfinite(v.value)) {
            Fail(kEvalMissingValue);
            return;
        }
        PushValue(v.value);
    }

    void CallFunction(const Token& t)
    {
        if (t.function == EvalFunction::None) {
            Fail(kEvalUnknownName);
            return;
        }
        if (IsMathFunction(t.function)) {
            CallMathFunction(t.function);
            return;
        }
        FunctionCall call;
        call.function = t.function;
        call.variant = t.variant;
        call.tableId = t.text;
        if (!ReadArguments(call))
            return;
        int code = 0;
        const double v = host_ != nullptr ? host_->CallFunction(call, code) : 0.0;
        if (host_ == nullptr)
            code = kEvalBadArgument;
        if (code != 0) {
            Fail(code);
            return;
        }
        PushValue(v);
    }

    void CallMathFunction(EvalFunction f)
    {
        if (Next().type != TokenType::Open) {
            Fail(kEvalMissingArgument);
            return;
        }
        ++openParens_;
        if (!PushOperator('('))
            return;
        const int before = values_;
        Subexpression(')');
        if (err_ != 0)
            return;
        const double x = values_ > before ? value_[--values_] : 0.0;
        double r = 0;
        switch (f) {
        case EvalFunction::Abs: r = std::fabs(x); break;
        case EvalFunction::Sgn: r = x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0; break;
        case EvalFunction::Sqrt:
            if (x < 0) {
                Fail(kEvalBadArgument);
                return;
            }
            r = std::sqrt(x);
            break;
        case EvalFunction::Exp:
            r = std::exp(x);
            if (!std::isfinite(r)) {
                Fail(kEvalOverflow);
                return;
            }
            break;
        case EvalFunction::Ln:
        case EvalFunction::Log10:
            if (x <= 0) {
                Fail(kEvalBadArgument);
                return;
            }
            r = f == EvalFunction::Ln ? std::log(x) : std::log10(x);
            break;
        default: break;
        }
        PushValue(r);
    }

    // One argument of a function whose arguments are separated by ",".
    bool ReadArgument(double& v, Ending& ending, bool first)
    {
        if (first && Next().type != TokenType::Open)
            return Fail(kEvalMissingArgument);
        const int before = values_;
        ending = Subexpression(',');
        if (err_ != 0)
            return false;
        if (values_ == before)
            return Fail(kEvalMissingArgument);
        if (values_ > before + 1)
            return Fail(kEvalErroneous);
        v = value_[--values_];
        return true;
    }

    // Reads the arguments the function takes; a failure of a function that
    // reports every reading failure as an improper argument gives -5.
    bool ReadArguments(FunctionCall& call)
    {
        const bool keepsCode = call.function == EvalFunction::GetD || call.function == EvalFunction::GetD2
                               || call.function == EvalFunction::GetE || call.function == EvalFunction::AuxTable;
        const int failures = err_;
        if (ReadArgumentList(call))
            return true;
        if (!keepsCode && failures == 0)
            err_ = kEvalBadArgument;
        return false;
    }

    bool ReadArgumentList(FunctionCall& call)
    {
        int wanted = 1;
        switch (call.function) {
        case EvalFunction::GetH: wanted = 2; break;
        case EvalFunction::GetH2: wanted = 3; break;
        case EvalFunction::GetSPB:
        case EvalFunction::GetSTB:
        case EvalFunction::GetWD:
        case EvalFunction::GetWE: wanted = 2; break;
        case EvalFunction::GetD:
        case EvalFunction::GetD2:
        case EvalFunction::GetE: wanted = 5; break;
        default: break;
        }
        Ending ending = Ending::End;
        while (call.count < wanted) {
            if (call.count > 0 && ending != Ending::Comma)
                return Fail(kEvalMissingArgument);
            if (!ReadArgument(call.args[call.count], ending, call.count == 0))
                return false;
            ++call.count;
            // a method below 1 takes a pressure and a wetness as well
            if (call.function == EvalFunction::GetH && call.count == 2 && std::nearbyint(call.args[0]) < 1)
                wanted = 4;
            if (call.function == EvalFunction::GetH2 && call.count == 3 && std::nearbyint(call.args[1]) < 1)
                wanted = 5;
            // the wetness of GETWD3 and GETWE3 is optional
            if ((call.function == EvalFunction::GetWD || call.function == EvalFunction::GetWE) && call.variant == 3
                && call.count == 2 && ending == Ending::Comma)
                wanted = 3;
        }
        if (ending == Ending::Comma)
            return Fail(kEvalErroneous);
        return true;
    }

    const std::vector<Token>& tokens_;
    const SlotValue* slots_;
    int slotCount_;
    FunctionHost* host_;
    size_t pos_ = 0;
    double value_[kEvalStackSize] = {};
    char operator_[kEvalStackSize] = {};
    int values_ = 0;
    int operators_ = 0;
    int openParens_ = 0;
    int depth_ = 0;
    int err_ = 0;
};

}  // namespace

double ArithmeticProgram::Run(const SlotValue* slots, int slotCount, FunctionHost* host, int& err) const
{
    if (empty_) {
        err = kEvalMissingFormula;
        return 0;
    }
    Parser parser(tokens_, slots, slotCount, host);
    return parser.Run(err);
}

double EvaluateArithmetic(std::string_view text, FunctionHost* host, int& err)
{
    return ArithmeticProgram::Compile(text).Run(nullptr, 0, host, err);
}

}  // namespace voran
