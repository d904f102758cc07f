#pragma once
// The arithmetic of equation texts: numbers, the operators + - * / ^,
// parentheses and function calls, read by an operator-precedence parser with
// an operand and an operator stack of 100 entries each.
//
// A text is read into tokens once (ArithmeticProgram) and can then be run
// many times; places whose values change between runs are operand slots,
// written "\x01" n "\x02" in the text (n the slot number), which the caller
// fills for each run. The reading follows the rules of the language:
// - "^" binds tightest and groups from the right, then "*" and "/", then "+"
//   and "-", both groups from the left;
// - a "-" or "+" directly followed by a digit or "." and directly preceded by
//   "(", "^", "*" or "/" is the sign of that number, so that "-2^2" at the
//   very start of a text (which is read as "(" text ")") gives 4;
// - "+" and "-" without a left operand take 0 for it; "*", "/" and "^"
//   without one fail with -4; a trailing "+" adds nothing ("2+" gives 2);
// - "**" is "^" followed by a blank;
// - numbers are digits with at most one ".", then an optional exponent "E"
//   or "D" with at most one sign; only "." separates decimals.
// Each parenthesis and each function argument is a frame of its own: an
// operator takes its operands only from its own frame.
//
// The first failure ends the run with the value 0 and its code.

#include "equations/kernel/evaluator_codes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace voran {

// The functions that the arithmetic knows by name (upper case) or by table
// marker.
enum class EvalFunction : unsigned char {
    None,
    Abs, Sqrt, Sgn, Exp, Ln, Log10,                    // one argument in parentheses
    GetH, GetH2, GetSP, GetSP2, GetSPB, GetST, GetSTB,  // arguments separated by ","
    GetD, GetD2, GetE, GetWD, GetWE, GetMW,
    TankTable, DensityTable, ViscosityTable, AuxTable,  // "@id", "&id", "~id", "#id"
};

// The function of a name; variant receives k of GETWDk and GETWEk.
EvalFunction FindEvalFunction(std::string_view upperName, int& variant);
bool IsMathFunction(EvalFunction f);

// One call of a function of the library, with its arguments as read.
struct FunctionCall {
    EvalFunction function = EvalFunction::None;
    int variant = 0;         // k of GETWDk and GETWEk
    std::string_view tableId;  // the name without its marker, for the tables
    std::array<double, 5> args{};
    int count = 0;
};

// Computes the functions that need the task, the properties or the tables.
class FunctionHost {
public:
    virtual ~FunctionHost() = default;
    // The function's value; err receives its code (0 on success). A failing
    // function returns 0.
    virtual double CallFunction(const FunctionCall& call, int& err) = 0;
};

// A slot value of one run: empty stands for a replacement that gives no
// text at all (its parentheses then hold nothing).
struct SlotValue {
    double value = 0;
    bool empty = false;
};

class ArithmeticProgram {
public:
    enum class TokenType : unsigned char {
        End, Open, Close, Comma, Operator, Number, Name, Table, Slot, Error
    };
    struct Token {
        TokenType type = TokenType::End;
        char op = 0;                // Operator: + - * / ^
        bool endsAtComma = false;   // Number followed directly by ","
        int code = 0;               // Error
        int slot = 0;               // Slot
        int variant = 0;            // Name: k of GETWDk, GETWEk
        EvalFunction function = EvalFunction::None;  // Name, Table
        double number = 0;          // Number
        std::string text;           // Table: its ID
    };

    // Reads a text as EvaluateArithmetic does: trimmed, upper case, "**" as
    // "^ "; an empty text gives a program that fails with -12.
    static ArithmeticProgram Compile(std::string_view text);

    // Runs the program; slots[i] is the value of slot i.
    double Run(const SlotValue* slots, int slotCount, FunctionHost* host, int& err) const;

    int SlotCount() const { return slotCount_; }
    const std::vector<Token>& Tokens() const { return tokens_; }

private:
    std::vector<Token> tokens_;
    int slotCount_ = 0;
    bool empty_ = false;
};

// Compiles and runs a text without slots.
double EvaluateArithmetic(std::string_view text, FunctionHost* host, int& err);

// Writes a double so that reading it back gives the same double ("." as the
// decimal separator, exponent as "E+29"), independent of the locale.
std::string NumberToEvalText(double x);

// Upper case of ASCII letters.
std::string ToUpperAscii(std::string_view text);
// Without leading and trailing blanks.
std::string_view TrimAscii(std::string_view text);

}  // namespace voran
