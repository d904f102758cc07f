// Reading a text into the tokens of the arithmetic.

#include "equations/kernel/expression_arithmetic.h"

#include <charconv>
#include <cstring>

namespace voran {

namespace {

using Token = ArithmeticProgram::Token;
using TokenType = ArithmeticProgram::TokenType;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsOneOf(char c, const char* set) { return c != '\0' && std::strchr(set, c) != nullptr; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

Token ErrorToken(int code)
{
    Token t;
    t.type = TokenType::Error;
    t.code = code;
    return t;
}

// The value of a number text (digits, ".", "E" exponent); an exponent beyond
// the range of a double overflows, one below it gives 0.
Token NumberToken(const std::string& digits, char sign)
{
    double v = 0;
    const char* first = digits.data();
    const char* last = first + digits.size();
    const auto res = std::from_chars(first, last, v, std::chars_format::general);
    if (res.ptr != last && res.ec != std::errc::result_out_of_range)
        return ErrorToken(kEvalBadNumber);
    if (res.ec == std::errc::invalid_argument)
        return ErrorToken(kEvalBadNumber);
    if (res.ec == std::errc::result_out_of_range) {
        if (digits.find("E-") == std::string::npos)
            return ErrorToken(kEvalOverflow);
        v = 0;
    }
    Token t;
    t.type = TokenType::Number;
    t.number = sign == '-' ? -v : v;
    return t;
}

// Reads a number from s[i]; i is left behind it.
Token ReadNumber(const std::string& s, size_t& i, char sign)
{
    std::string digits;
    bool dot = false, exponent = false, exponentSign = false;
    bool endsAtComma = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsBlank(c))
            continue;
        if (IsDigit(c)) {
            digits += c;
        } else if (c == '.') {
            if (dot || exponent)
                return ErrorToken(kEvalBadNumber);
            dot = true;
            digits += c;
        } else if ((c == 'E' || c == 'D') && !exponent) {
            exponent = true;
            digits += 'E';
        } else if (c == '+' || c == '-') {
            // the exponent's one sign stands right after its letter
            if (exponent && !exponentSign && digits.back() == 'E') {
                exponentSign = true;
                if (c == '-')
                    digits += c;
                continue;
            }
            break;
        } else if (c == ')' || c == '^' || c == '*' || c == '/') {
            break;
        } else if (c == ',') {
            endsAtComma = true;
            break;
        } else {
            return ErrorToken(kEvalBadNumber);
        }
    }
    if (digits.empty())
        return ErrorToken(kEvalMissingValue);
    Token t = NumberToken(digits, sign);
    t.endsAtComma = endsAtComma;
    return t;
}

bool EndsName(char c) { return IsOneOf(c, "()^*/+-"); }

Token ReadName(const std::string& s, size_t& i)
{
    std::string name;
    for (; i < s.size() && !EndsName(s[i]); ++i)
        if (!IsBlank(s[i]))
            name += s[i];
    Token t;
    const char marker = name[0];
    if (marker == '@' || marker == '&' || marker == '~' || marker == '#') {
        t.type = TokenType::Table;
        t.function = marker == '@'   ? EvalFunction::TankTable
                     : marker == '&' ? EvalFunction::DensityTable
                     : marker == '~' ? EvalFunction::ViscosityTable
                                     : EvalFunction::AuxTable;
        t.text = name.substr(1);
        return t;
    }
    t.type = TokenType::Name;
    t.function = FindEvalFunction(name, t.variant);
    return t;
}

}  // namespace

ArithmeticProgram ArithmeticProgram::Compile(std::string_view text)
{
    ArithmeticProgram program;
    std::string body = ToUpperAscii(TrimAscii(text));
    for (size_t p = body.find("**"); p != std::string::npos; p = body.find("**", p + 2))
        body.replace(p, 2, "^ ");
    if (body.empty()) {
        program.empty_ = true;
        return program;
    }
    const std::string s = "(" + body + ")";
    std::vector<Token>& out = program.tokens_;
    size_t i = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (IsBlank(c)) {
            ++i;
            continue;
        }
        Token t;
        if ((c == '-' || c == '+') && i > 0 && i + 1 < s.size() && (IsDigit(s[i + 1]) || s[i + 1] == '.')
            && IsOneOf(s[i - 1], "(^*/")) {
            ++i;
            t = ReadNumber(s, i, c);
        } else if (c == '(' || c == ')' || c == ',') {
            t.type = c == '(' ? TokenType::Open : c == ')' ? TokenType::Close : TokenType::Comma;
            ++i;
        } else if (IsOneOf(c, "+-*/^")) {
            t.type = TokenType::Operator;
            t.op = c;
            ++i;
        } else if (IsDigit(c) || c == '.') {
            t = ReadNumber(s, i, '+');
        } else if ((c >= 'A' && c <= 'Z') || c == '@' || c == '&' || c == '~' || c == '#') {
            t = ReadName(s, i);
        } else if (c == '\x01') {
            int slot = 0;
            for (++i; i < s.size() && IsDigit(s[i]); ++i)
                slot = slot * 10 + (s[i] - '0');
            if (i < s.size() && s[i] == '\x02')
                ++i;
            t.type = TokenType::Slot;
            t.slot = slot;
            program.slotCount_ = std::max(program.slotCount_, slot + 1);
        } else {
            t = ErrorToken(kEvalInvalidCharacter);
        }
        out.push_back(std::move(t));
        if (out.back().type == TokenType::Error)
            break;
    }
    return program;
}

}  // namespace voran
