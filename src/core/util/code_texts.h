#pragma once
// The texts of a small enumeration of codes, read and written through one
// table: each text is read exactly (no trimming, no case folding), a text the
// table does not hold reads as the enumeration's first value (its "none"),
// and a code's text is found by its number. The "none" value is 0.

#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

namespace voran {

template <typename Code>
struct CodeText {
    Code code;
    const char* text;
};

template <typename Code>
class CodeTexts {
public:
    template <std::size_t N>
    explicit CodeTexts(const CodeText<Code> (&table)[N])
    {
        for (const CodeText<Code>& entry : table) {
            const QString text = QString::fromLatin1(entry.text);
            if (!text.isEmpty())
                byText_.insert(text, entry.code);
            const auto i = static_cast<std::size_t>(entry.code);
            if (i >= texts_.size())
                texts_.resize(i + 1);
            texts_[i] = text;
        }
    }

    Code parse(const QString& text) const { return byText_.value(text, Code {}); }

    const QString& text(Code code) const
    {
        static const QString none;
        const auto i = static_cast<std::size_t>(code);
        return i < texts_.size() ? texts_[i] : none;
    }

private:
    QHash<QString, Code> byText_;
    std::vector<QString> texts_;
};

}  // namespace voran
