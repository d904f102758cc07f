#pragma once
// The stages of an equation text after its tokens were replaced: condition
// groups, then the blanks removed and a sign after "(" or "," given its zero
// ("(-" is read as "(0-"), then the arithmetic.
//
// The replaced tokens are operand slots "(" "\x01" n "\x02" ")" whose values
// each run supplies, or function calls written into the text. A text without
// condition groups is read into tokens once; a text with groups is put
// together with the slot values and read at every run, since the groups
// reduce to different texts.

#include "equations/kernel/expression_arithmetic.h"

#include <string>
#include <string_view>

namespace voran {

// The text without blanks, with "(-", "(+", ",-" and ",+" written with a 0
// before the sign.
std::string PrepareArithmeticText(std::string_view text);

// "\x01" n "\x02": the place of slot n in a text.
std::string SlotMarker(int slot);

class ExpressionProgram {
public:
    // text: trimmed, upper case, tokens replaced.
    static ExpressionProgram Compile(std::string_view text);

    // A missing value in a slot gives -7.
    double Run(const SlotValue* slots, int slotCount, FunctionHost* host, int& err) const;

    bool HasConditions() const { return hasConditions_; }

private:
    std::string text_;
    bool hasConditions_ = false;
    ArithmeticProgram arithmetic_;
};

}  // namespace voran
