#include "equations/kernel/condition_groups.h"

#include <array>

namespace voran {

namespace {

constexpr std::array<std::string_view, 6> kComparisons = {"GE", "LE", "NE", "GT", "LT", "EQ"};
constexpr std::array<std::string_view, 2> kLogicals = {"AND", "OR"};
constexpr int kMaxRounds = 10;

enum class OperatorClass { Comparison, Logical };

std::string_view Words(OperatorClass c, size_t i)
{
    return c == OperatorClass::Comparison ? kComparisons[i] : kLogicals[i];
}
size_t WordCount(OperatorClass c)
{
    return c == OperatorClass::Comparison ? kComparisons.size() : kLogicals.size();
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to)
{
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size()))
        s.replace(p, from.size(), to);
}

// Writes the operators of a class with `from` delimiters as `to` delimiters.
void Rewrite(std::string& s, OperatorClass c, char from, char to)
{
    for (size_t i = 0; i < WordCount(c); ++i) {
        const std::string w(Words(c, i));
        ReplaceAll(s, std::string(1, from) + w + from, std::string(1, to) + w + to);
    }
}

bool Holds(const std::string& s, OperatorClass c, char delimiter)
{
    for (size_t i = 0; i < WordCount(c); ++i) {
        const std::string w = std::string(1, delimiter) + std::string(Words(c, i)) + delimiter;
        if (s.find(w) != std::string::npos)
            return true;
    }
    return false;
}

// The first operator of the class written between ";": its position and
// word; npos when none.
size_t FindOperator(const std::string& s, OperatorClass c, std::string_view& word)
{
    size_t best = std::string::npos;
    for (size_t i = 0; i < WordCount(c); ++i) {
        const std::string w = ";" + std::string(Words(c, i)) + ";";
        const size_t p = s.find(w);
        if (p < best) {
            best = p;
            word = Words(c, i);
        }
    }
    return best;
}

size_t MatchingOpen(const std::string& s, size_t close)
{
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (s[i] == ')')
            ++depth;
        else if (s[i] == '(' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

size_t MatchingClose(const std::string& s, size_t open)
{
    int depth = 0;
    for (size_t i = open; i < s.size(); ++i) {
        if (s[i] == '(')
            ++depth;
        else if (s[i] == ')' && --depth == 0)
            return i;
    }
    return std::string::npos;
}

bool Compare(std::string_view word, double a, double b)
{
    if (word == "GT") return a > b;
    if (word == "GE") return a >= b;
    if (word == "LT") return a < b;
    if (word == "LE") return a <= b;
    if (word == "EQ") return a == b;
    if (word == "NE") return a != b;
    if (word == "AND") return a != 0 && b != 0;
    return a != 0 || b != 0;  // OR
}

class Reducer {
public:
    Reducer(FunctionHost* host, int& err) : host_(host), err_(err) {}

    // Reduces every operator of the class written between ";"; false on an
    // error.
    bool ReduceAll(std::string& s, OperatorClass c)
    {
        std::string_view word;
        for (size_t p = FindOperator(s, c, word); p != std::string::npos; p = FindOperator(s, c, word))
            if (!ReduceAt(s, p, word, c))
                return false;
        return true;
    }

private:
    bool Fail(int code)
    {
        err_ = code;
        return false;
    }

    bool ReduceAt(std::string& s, size_t opStart, std::string_view word, OperatorClass c)
    {
        const size_t opEnd = opStart + word.size() + 2;
        // left operand
        size_t leftStart = 0;
        std::string left;
        if (opStart > 0 && s[opStart - 1] == ')') {
            leftStart = MatchingOpen(s, opStart - 1);
            if (leftStart == std::string::npos)
                return Fail(kEvalParentheses);
            left = s.substr(leftStart, opStart - leftStart);
        } else {
            const size_t open = opStart == 0 ? std::string::npos : s.rfind('(', opStart - 1);
            if (open == std::string::npos)
                return Fail(kEvalParentheses);
            leftStart = open + 1;
            left = "(" + s.substr(leftStart, opStart - leftStart) + ")";
        }
        // right operand
        size_t rightEnd = 0;
        std::string right;
        if (opEnd < s.size() && s[opEnd] == '(') {
            const size_t close = MatchingClose(s, opEnd);
            if (close == std::string::npos)
                return Fail(kEvalParentheses);
            rightEnd = close + 1;
            right = s.substr(opEnd, rightEnd - opEnd);
        } else {
            const size_t close = s.find(')', opEnd);
            if (close == std::string::npos)
                return Fail(kEvalParentheses);
            rightEnd = close;
            right = "(" + s.substr(opEnd, rightEnd - opEnd) + ")";
        }
        if (!ReduceAll(left, c) || !ReduceAll(right, c))
            return false;
        const std::string op = s.substr(opStart, opEnd - opStart);
        if (HoldsAnyOperator(left) || HoldsAnyOperator(right)) {
            // waits for a later round, written with dots
            std::string dotted = op;
            dotted.front() = '.';
            dotted.back() = '.';
            s = s.substr(0, leftStart) + left + dotted + right + s.substr(rightEnd);
            return true;
        }
        int code = 0;
        const double a = EvaluateArithmetic(left, host_, code);
        if (code != 0)
            return Fail(code);
        const double b = EvaluateArithmetic(right, host_, code);
        if (code != 0)
            return Fail(code);
        std::string result = Compare(word, a, b) ? "1" : "0";
        const char before = leftStart > 0 ? s[leftStart - 1] : '\0';
        const char after = rightEnd < s.size() ? s[rightEnd] : '\0';
        if (before != '(' && after != ')')
            result = "(" + result + ")";
        s = s.substr(0, leftStart) + result + s.substr(rightEnd);
        return true;
    }

    static bool HoldsAnyOperator(const std::string& s)
    {
        for (const OperatorClass c : {OperatorClass::Comparison, OperatorClass::Logical})
            if (Holds(s, c, '.') || Holds(s, c, ';'))
                return true;
        return false;
    }

    FunctionHost* host_;
    int& err_;
};

// Reduces one group's body; false when it is not reduced within the rounds
// or an operand failed (err tells which).
bool ReduceGroup(std::string& body, FunctionHost* host, int& err)
{
    Reducer reducer(host, err);
    for (int round = 0; round < kMaxRounds; ++round) {
        std::string copy = body;
        Rewrite(copy, OperatorClass::Comparison, '.', ';');
        if (!Holds(copy, OperatorClass::Comparison, ';') && !Holds(copy, OperatorClass::Logical, '.')
            && !Holds(copy, OperatorClass::Logical, ';'))
            return true;
        if (!reducer.ReduceAll(copy, OperatorClass::Comparison))
            return false;
        Rewrite(copy, OperatorClass::Comparison, ';', '.');
        Rewrite(copy, OperatorClass::Logical, '.', ';');
        if (!reducer.ReduceAll(copy, OperatorClass::Logical))
            return false;
        Rewrite(copy, OperatorClass::Logical, ';', '.');
        body = copy;
    }
    std::string last = body;
    Rewrite(last, OperatorClass::Comparison, '.', ';');
    if (!Holds(last, OperatorClass::Comparison, ';') && !Holds(last, OperatorClass::Logical, '.'))
        return true;
    err = kEvalConditionUnreduced;
    return false;
}

}  // namespace

std::string EvaluateConditions(std::string_view text, FunctionHost* host, int& err)
{
    err = 0;
    std::string s = ToUpperAscii(TrimAscii(text));
    for (;;) {
        const size_t open = s.rfind('{');
        if (open == std::string::npos)
            return s;
        const size_t close = s.find('}', open);
        if (close == std::string::npos)
            return s;
        std::string content;
        for (size_t i = open + 1; i < close; ++i)
            if (s[i] != ' ' && s[i] != '\t')
                content += s[i];
        if (content.empty())
            return s;
        std::string body = "(" + content + ")";
        static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kSymbols = {{
            {">=", ".GE."}, {"<=", ".LE."}, {"<>", ".NE."}, {"!=", ".NE."}, {">", ".GT."},
            {"<", ".LT."}, {"==", ".EQ."}, {"=", ".EQ."}, {"|", ".OR."},
        }};
        for (const auto& [from, to] : kSymbols)
            ReplaceAll(body, from, to);
        if (!ReduceGroup(body, host, err))
            return s;
        s = s.substr(0, open) + "(" + body + ")" + s.substr(close + 1);
    }
}

}  // namespace voran
