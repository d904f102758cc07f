#include "support/numbered_texts.h"

#include "core/messages/language_texts.h"

namespace voran::test {

void UseNumberedTexts(std::initializer_list<int> numbers)
{
    ResetLanguageTexts();
    GetText(1);
    for (int n : numbers) {
        gTexts.grow(n);
        gTexts.set(0, n, QStringLiteral("«%1»").arg(n));
    }
}

}  // namespace voran::test
