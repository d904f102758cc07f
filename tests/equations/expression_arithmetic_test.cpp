// The arithmetic and condition stages of equation texts: one table of texts
// with their values or codes, including the deliberate oddities of the
// language (the sign at the start of a text, operands of conditions
// delimited by parentheses), and the argument reading of the functions.

#include "equations/kernel/expression_arithmetic.h"
#include "equations/kernel/expression_program.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

using namespace voran;

namespace {

// Records the last call; a function's value is ten times its first argument.
class RecordingHost : public FunctionHost {
public:
    double CallFunction(const FunctionCall& call, int& err) override
    {
        last = call;
        lastTableId = std::string(call.tableId);
        ++calls;
        err = failWith;
        return failWith != 0 ? 0.0 : 10 * call.args[0];
    }
    FunctionCall last;
    std::string lastTableId;
    int calls = 0;
    int failWith = 0;
};

double Evaluate(const std::string& text, int& err, FunctionHost* host = nullptr)
{
    const ExpressionProgram program = ExpressionProgram::Compile(ToUpperAscii(TrimAscii(text)));
    return program.Run(nullptr, 0, host, err);
}

std::string Chain(const std::string& operand, const std::string& op, int count)
{
    std::string s = operand;
    for (int i = 1; i < count; ++i)
        s += op + operand;
    return s;
}

struct Case {
    std::string text;
    double value;  // when code is 0
    int code;
};

const Case kCases[] = {
    // precedence and grouping
    {"2^3^2", 512, 0},
    {"8/4/2", 1, 0},
    {"2+3*4", 14, 0},
    {"2 * 3 + 4 / 2 - 1", 7, 0},
    {"10-2-3", 5, 0},
    {"(2+3)*4", 20, 0},
    {"2*(3+4)^2", 98, 0},
    // signs
    {"-2^2", 4, 0},        // a sign at the very start belongs to the number
    {"(-2^2)", -4, 0},     // inside parentheses it is 0 - 2^2
    {"-(2)", -2, 0},       // before "(" a sign is an operator
    {"2*-3", -6, 0},
    {"2^-1", 0.5, 0},
    {"2*(-3)", -6, 0},
    {"ABS(-3)", 3, 0},
    {"2*-(3)", 0, kEvalErroneous},  // the operator after "*" lacks its left operand
    {"2**3", 8, 0},
    {"2**-1", 0, kEvalErroneous},  // "**" is "^ ": the blank keeps "-" an operator
    // missing operands
    {"2+", 2, 0},
    {"2-", -2, 0},
    {"2*", 0, kEvalErroneous},
    {"*2", 0, kEvalErroneous},
    {"(1)(2)", 0, kEvalErroneous},
    // numbers
    {"1E3", 1000, 0},
    {"1D3", 1000, 0},
    {"1.5E-3*2", 0.003, 0},
    {"1E+3+1", 1001, 0},
    {".5", 0.5, 0},
    {"1,5", 0, kEvalBadNumber},  // only "." separates decimals
    {"1.2.3", 0, kEvalBadNumber},
    {"2X", 0, kEvalBadNumber},
    {"1E", 0, kEvalBadNumber},
    {"1E400", 0, kEvalOverflow},
    {"$", 0, kEvalInvalidCharacter},
    {",5", 0, kEvalInvalidCharacter},
    // parentheses and empty texts
    {"(2", 0, kEvalParentheses},
    {"2)", 0, kEvalParentheses},
    {"((1+2)", 0, kEvalParentheses},
    {"", 0, kEvalMissingFormula},
    {"()", 0, 0},
    // run-time errors
    {"1/0", 0, kEvalDivisionByZero},
    {"0^-1", 0, kEvalDivisionByZero},
    {"(0-8)^0.5", 0, kEvalBadArgument},
    {"(0-8)^3", -512, 0},
    {"1E308*10", 0, kEvalOverflow},
    {"SQRT(-1)/0", 0, kEvalBadArgument},  // the first failure is the one reported
    // capacity of the stacks
    {Chain("1", "^", 99), 1, 0},
    {Chain("1", "^", 101), 0, kEvalTooComplex},
    {Chain("1", "+", 500), 500, 0},
    // mathematical functions
    {"SQRT(0)", 0, 0},
    {"SQRT(16)+SQR(9)", 7, 0},
    {"SQRT(-1)", 0, kEvalBadArgument},
    {"LN(0)", 0, kEvalBadArgument},
    {"LN(EXP(2))", 2, 0},
    {"LOG(100)", 2, 0},
    {"LOG10(1000)", 3, 0},
    {"LOG(0-1)", 0, kEvalBadArgument},
    {"SGN(0-2)+SGN(0)*5+SGN(7)", 0, 0},
    {"EXP(0)", 1, 0},
    {"EXP(1000)", 0, kEvalOverflow},
    {"ABS(SQRT(4)-(3))", 1, 0},
    {"SQRT+4", 0, kEvalMissingArgument},
    {"FOO(1)", 0, kEvalUnknownName},
    {"sqrt(4)", 2, 0},
    // condition groups
    {"{3.GT.2}*5", 5, 0},
    {"{3>2}*5", 5, 0},
    {"{ 3 .GT. 2 } * 5", 5, 0},
    {"{3.LT.2}*5", 0, 0},
    {"{(3.GT.2).AND.(1.LT.2)}", 1, 0},
    {"{(3.LT.2).OR.(1.LT.2)}", 1, 0},
    {"{(3.LT.2)|(1.LT.2)}", 1, 0},
    {"{(3.LT.2).AND.(1.LT.2)}", 0, 0},
    {"{2=2}", 1, 0},
    {"{2==2}+{2<>2}+{2!=3}", 2, 0},
    {"{2.GE.2}+{2.LE.1}+{2>=3}+{2<=2}", 2, 0},
    {"{SQRT(4).GT.1}", 0, kEvalUnknownName},  // the left operand is only the argument
    {"{(SQRT(4)).GT.1}", 1, 0},
    {"{{2.GT.3}.LT.1}", 1, 0},  // the group that opens last is reduced first
    {"{(0-1).LT.(0-2)}", 0, 0},
    {"{1/0.GT.1}", 0, kEvalDivisionByZero},
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ArithmeticTable : public ::testing::TestWithParam<Case> {};

TEST_P(ArithmeticTable, ValueOrCode)
{
    const Case& c = GetParam();
    int err = 99;
    const double v = Evaluate(c.text, err);
    EXPECT_EQ(err, c.code) << c.text;
    if (c.code == 0)
        EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.text;
    else
        EXPECT_EQ(v, 0.0) << c.text;
}

INSTANTIATE_TEST_SUITE_P(Texts, ArithmeticTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::to_string(info.index); });

// The same table where the machine's locale writes decimal commas.
TEST(ArithmeticTableLocale, CommaLocaleChangesNothing)
{
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old != nullptr ? old : "C";
    bool switched = false;
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_ALL, name) != nullptr) {
            switched = true;
            break;
        }
    if (!switched)
        GTEST_SKIP() << "no locale with a decimal comma installed";
    for (const Case& c : kCases) {
        int err = 99;
        const double v = Evaluate(c.text, err);
        EXPECT_EQ(err, c.code) << c.text;
        if (c.code == 0) {
            EXPECT_NEAR(v, c.value, 1e-12 * std::max(1.0, std::fabs(c.value))) << c.text;
        }
    }
    EXPECT_EQ(NumberToEvalText(1.5), "1.5");
    std::setlocale(LC_ALL, saved.c_str());
}

// Comparisons and logical operators nested into each other: each round of a
// group reduces one level of each class, so that 24 levels need more than
// the 10 rounds a group may take.
std::string NestedCondition(int levels)
{
    std::string s = "1";
    for (int k = 1; k <= levels; ++k)
        s = (k % 2 == 1 ? "(1.GT." : "(1.AND.") + s + ")";
    return "{" + s + "}*3";
}

TEST(ArithmeticConditions, GroupNotReducedWithinTenRounds)
{
    int err = 99;
    EXPECT_EQ(Evaluate(NestedCondition(16), err), 3);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Evaluate(NestedCondition(24), err), 0);
    EXPECT_EQ(err, kEvalConditionUnreduced);
}

TEST(ArithmeticNumbers, TextOfANumberReadsBackExactly)
{
    for (const double x : {0.1, 1.0 / 3.0, -2.5e-300, 8e29, 123456789.125, -0.0}) {
        int err = 99;
        const std::string text = "(" + NumberToEvalText(x) + ")";
        EXPECT_EQ(Evaluate(text, err), x) << text;
        EXPECT_EQ(err, 0);
    }
    EXPECT_EQ(NumberToEvalText(8e29), "8E+29");
}

struct CallCase {
    std::string text;
    EvalFunction function;
    int count;          // arguments passed
    double args[5];
    int code;
};

TEST(ArithmeticFunctions, ArgumentsOfTheLibraryFunctions)
{
    const CallCase cases[] = {
        {"GETH(-3,1,2,3)", EvalFunction::GetH, 4, {-3, 1, 2, 3}, 0},
        {"GETH(5,1)", EvalFunction::GetH, 2, {5, 1}, 0},                 // a heat function: T only
        {"GETH(-3,1)", EvalFunction::GetH, 0, {}, kEvalBadArgument},   // P and X missing
        {"GETH2(4,3-,1,2,0)", EvalFunction::GetH2, 5, {4, -3, 1, 2, 0}, 0},  // a method part
        {"GETWD3(1,2)", EvalFunction::GetWD, 2, {1, 2}, 0},
        {"GETWD3(1,2,3)", EvalFunction::GetWD, 3, {1, 2, 3}, 0},
        {"GETWE1(4,5)", EvalFunction::GetWE, 2, {4, 5}, 0},
        {"GETWD1(4,5,6)", EvalFunction::GetWD, 0, {}, kEvalBadArgument},  // one too many
        {"GETD(1,2,3,4)", EvalFunction::GetD, 0, {}, kEvalMissingArgument},  // keeps its code
        {"GETD(1,2,3,4,1/0)", EvalFunction::GetD, 0, {}, kEvalDivisionByZero},
        {"GETSP(1/0)", EvalFunction::GetSP, 0, {}, kEvalBadArgument},
        {"GETSP((1+1)*2)", EvalFunction::GetSP, 1, {4}, 0},
        {"GETSP(SQRT(9))", EvalFunction::GetSP, 1, {3}, 0},
        {"GETSTB(2,-7)", EvalFunction::GetSTB, 2, {2, -7}, 0},
        {"@TANK1(4)", EvalFunction::TankTable, 1, {4}, 0},
        {"#A1(2)", EvalFunction::AuxTable, 1, {2}, 0},
        {"GETMW", EvalFunction::GetMW, 0, {}, kEvalBadArgument},
        {"GETD", EvalFunction::GetD, 0, {}, kEvalMissingArgument},
    };
    for (const CallCase& c : cases) {
        RecordingHost host;
        int err = 99;
        const double v = Evaluate(c.text, err, &host);
        EXPECT_EQ(err, c.code) << c.text;
        if (c.code != 0) {
            EXPECT_EQ(host.calls, 0) << c.text;
            continue;
        }
        ASSERT_EQ(host.calls, 1) << c.text;
        EXPECT_EQ(host.last.function, c.function) << c.text;
        ASSERT_EQ(host.last.count, c.count) << c.text;
        for (int i = 0; i < c.count; ++i)
            EXPECT_EQ(host.last.args[i], c.args[i]) << c.text << " argument " << i;
        EXPECT_EQ(v, 10 * c.args[0]) << c.text;
    }
}

TEST(ArithmeticFunctions, CallsTakeNothingFromTheirSurroundings)
{
    RecordingHost host;
    int err = 99;
    EXPECT_EQ(Evaluate("2*GETSP(5)+1", err, &host), 101);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(Evaluate("3-@T1(2)", err, &host), -17);
    EXPECT_EQ(host.lastTableId, "T1");
    EXPECT_EQ(host.last.variant, 0);
    EXPECT_EQ(Evaluate("GETWE4(1,2)", err, &host), 10);
    EXPECT_EQ(host.last.variant, 4);
}

TEST(ArithmeticFunctions, FailingFunctionEndsTheTextWithItsCode)
{
    RecordingHost host;
    host.failWith = kEvalPropertyFailed;
    int err = 0;
    EXPECT_EQ(Evaluate("1+GETD(1,2,3,4,5)", err, &host), 0);
    EXPECT_EQ(err, kEvalPropertyFailed);
    int noHost = 0;
    Evaluate("GETSP(1)", noHost, nullptr);
    EXPECT_EQ(noHost, kEvalBadArgument);
}

TEST(ArithmeticSlots, SlotsAreParenthesisedOperands)
{
    const ExpressionProgram p = ExpressionProgram::Compile("(" + SlotMarker(0) + ")^2-(" + SlotMarker(1) + ")");
    SlotValue slotValues[2] = {{-3, false}, {1, false}};
    int err = 99;
    EXPECT_EQ(p.Run(slotValues, 2, nullptr, err), 8);  // (-3)^2 - 1
    EXPECT_EQ(err, 0);
    slotValues[1].value = 8e29;
    EXPECT_EQ(p.Run(slotValues, 2, nullptr, err), 0);
    EXPECT_EQ(err, kEvalMissingValue);

    // a sign before a slot's parentheses is an operator
    const ExpressionProgram q = ExpressionProgram::Compile("2*-(" + SlotMarker(0) + ")");
    EXPECT_EQ(q.Run(slotValues, 1, nullptr, err), 0);
    EXPECT_EQ(err, kEvalErroneous);

    // an empty replacement leaves its parentheses empty
    const ExpressionProgram r = ExpressionProgram::Compile("2+(" + SlotMarker(0) + ")");
    SlotValue empty[1] = {{0, true}};
    EXPECT_EQ(r.Run(empty, 1, nullptr, err), 2);
}

TEST(ArithmeticSlots, ConditionGroupsSeeTheSlotValues)
{
    const ExpressionProgram p =
        ExpressionProgram::Compile("{(" + SlotMarker(0) + ").GT.(" + SlotMarker(1) + ")}*10");
    EXPECT_TRUE(p.HasConditions());
    SlotValue slotValues[2] = {{-1.5, false}, {-2.5, false}};
    int err = 99;
    EXPECT_EQ(p.Run(slotValues, 2, nullptr, err), 10);
    EXPECT_EQ(err, 0);
    slotValues[0].value = -3;
    EXPECT_EQ(p.Run(slotValues, 2, nullptr, err), 0);
    EXPECT_EQ(err, 0);
}

}  // namespace
