#include "equations/kernel/expression_arithmetic.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace voran {

namespace {

struct NamedFunction {
    std::string_view name;
    EvalFunction function;
    int variant;
};

constexpr NamedFunction kNamedFunctions[] = {
    {"ABS", EvalFunction::Abs, 0},      {"SQR", EvalFunction::Sqrt, 0},     {"SQRT", EvalFunction::Sqrt, 0},
    {"SGN", EvalFunction::Sgn, 0},      {"EXP", EvalFunction::Exp, 0},      {"LN", EvalFunction::Ln, 0},
    {"LOG", EvalFunction::Log10, 0},    {"LOG10", EvalFunction::Log10, 0},  {"GETH", EvalFunction::GetH, 0},
    {"GETH2", EvalFunction::GetH2, 0},  {"GETSP", EvalFunction::GetSP, 0},  {"GETSP2", EvalFunction::GetSP2, 0},
    {"GETSPB", EvalFunction::GetSPB, 0}, {"GETST", EvalFunction::GetST, 0}, {"GETSTB", EvalFunction::GetSTB, 0},
    {"GETD", EvalFunction::GetD, 0},    {"GETD2", EvalFunction::GetD2, 0},  {"GETE", EvalFunction::GetE, 0},
    {"GETMW", EvalFunction::GetMW, 0},
};

}  // namespace

EvalFunction FindEvalFunction(std::string_view upperName, int& variant)
{
    variant = 0;
    for (const NamedFunction& f : kNamedFunctions) {
        if (f.name == upperName) {
            variant = f.variant;
            return f.function;
        }
    }
    if (upperName.size() == 6 && (upperName.substr(0, 5) == "GETWD" || upperName.substr(0, 5) == "GETWE")
        && upperName[5] >= '1' && upperName[5] <= '5') {
        variant = upperName[5] - '0';
        return upperName[4] == 'D' ? EvalFunction::GetWD : EvalFunction::GetWE;
    }
    return EvalFunction::None;
}

bool IsMathFunction(EvalFunction f)
{
    return f >= EvalFunction::Abs && f <= EvalFunction::Log10;
}

std::string NumberToEvalText(double x)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, x);
    std::string s(buf, res.ptr);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

std::string ToUpperAscii(std::string_view text)
{
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

std::string_view TrimAscii(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

}  // namespace voran
