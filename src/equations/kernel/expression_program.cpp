#include "equations/kernel/expression_program.h"

#include "core/task/missing_value.h"
#include "equations/kernel/condition_groups.h"

#include <cmath>

namespace voran {

std::string PrepareArithmeticText(std::string_view text)
{
    std::string s;
    s.reserve(text.size() + 8);
    for (const char c : text) {
        if (c == ' ' || c == '\t')
            continue;
        if ((c == '-' || c == '+') && !s.empty() && (s.back() == '(' || s.back() == ','))
            s += '0';
        s += c;
    }
    return s;
}

std::string SlotMarker(int slot)
{
    return "\x01" + std::to_string(slot) + "\x02";
}

ExpressionProgram ExpressionProgram::Compile(std::string_view text)
{
    ExpressionProgram program;
    program.text_ = std::string(text);
    program.hasConditions_ = program.text_.find('{') != std::string::npos;
    if (!program.hasConditions_)
        program.arithmetic_ = ArithmeticProgram::Compile(PrepareArithmeticText(program.text_));
    return program;
}

double ExpressionProgram::Run(const SlotValue* slots, int slotCount, FunctionHost* host, int& err) const
{
    for (int i = 0; i < slotCount; ++i) {
        if (!slots[i].empty && (IsMissingValue(slots[i].value) || !std::isfinite(slots[i].value))) {
            err = kEvalMissingValue;
            return 0;
        }
    }
    if (!hasConditions_)
        return arithmetic_.Run(slots, slotCount, host, err);

    // the values as text, then the groups
    std::string text;
    text.reserve(text_.size() + 16 * slotCount);
    for (size_t i = 0; i < text_.size(); ++i) {
        if (text_[i] != '\x01') {
            text += text_[i];
            continue;
        }
        int slot = 0;
        for (++i; i < text_.size() && text_[i] != '\x02'; ++i)
            slot = slot * 10 + (text_[i] - '0');
        if (slot < slotCount && !slots[slot].empty)
            text += NumberToEvalText(slots[slot].value);
    }
    text = EvaluateConditions(text, host, err);
    if (err != 0)
        return 0;
    return EvaluateArithmetic(PrepareArithmeticText(text), host, err);
}

}  // namespace voran
