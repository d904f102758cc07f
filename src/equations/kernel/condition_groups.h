#pragma once
// Condition groups of equation texts: "{" comparisons and logical operators
// "}" reduce to 1 (true) or 0 (false) before the arithmetic reads the text.
//
// Comparisons are .GT. .GE. .LT. .LE. .EQ. .NE. (also written > >= < <= =
// == <> !=), logical operators .AND. and .OR. (also |). The operands of an
// operator are delimited by the text and its parentheses, not by a
// precedence: the left operand is the parenthesised group that ends right
// before the operator, else the text back to the nearest "("; the right one
// the group that starts right after it, else the text up to the nearest ")".
// Comparisons are reduced before the logical operators that join them, AND
// and OR from left to right with equal rank; an operator whose operand still
// holds an operator of the other class waits for a later round. The group
// that opens last is reduced first. Blanks inside a group carry no meaning.

#include "equations/kernel/expression_arithmetic.h"

#include <string>
#include <string_view>

namespace voran {

// The text (trimmed, upper case) with every condition group replaced by "("
// 1 or 0 ")"; a group that is not reduced within 10 rounds gives -14 and
// stays as written. A failing operand ends the stage with its code.
std::string EvaluateConditions(std::string_view text, FunctionHost* host, int& err);

}  // namespace voran
