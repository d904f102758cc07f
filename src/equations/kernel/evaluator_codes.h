#pragma once
// Result codes of the expression evaluator. 0 is success; the negative codes
// down to -13 have language texts; positive codes are run-time error numbers,
// 110 the parametric sensitivity that is not available.

namespace voran {

enum EvalCode : int {
    kEvalOk = 0,
    kEvalBadNumber = -1,          // "Improper format of a number"
    kEvalInvalidCharacter = -2,   // "Invalid character"
    kEvalTooComplex = -3,         // "Equation too complex"
    kEvalErroneous = -4,          // "Erroneous expression"
    kEvalBadArgument = -5,        // "Improper argument of function"
    kEvalOverflow = -6,           // "Too big or too small number"
    kEvalMissingValue = -7,       // "Missing value (not found in a database)"
    kEvalParentheses = -8,        // "Improperly paired parentheses"
    kEvalUnknownName = -9,        // "Unknown identifier"
    kEvalMissingArgument = -10,   // "Missing argument of a function"
    kEvalDivisionByZero = -11,    // "Division by zero"
    kEvalMissingFormula = -12,    // "Missing formula"
    kEvalPropertyFailed = -13,    // "Property calculations failed"
    kEvalConditionUnreduced = -14,
    kEvalNotAvailable = -15,      // a function this build does not offer yet
    kEvalNoSensitivity = 110,
};

// Capacity of the operand and the operator stack.
inline constexpr int kEvalStackSize = 100;

}  // namespace voran
