#include "core/task/kind_codes.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace voran {

const VariableKindCodes gKinds;

namespace {

// A code of up to eight ASCII characters as one number, its first character
// in the highest byte used: texts compare as their numbers do.
constexpr std::uint64_t PackedCode(std::string_view code)
{
    std::uint64_t key = 0;
    for (char c : code)
        key = key << 8 | static_cast<unsigned char>(c);
    return key;
}

struct CodeEntry {
    std::uint64_t key;
    Kind kind;
};

constexpr CodeEntry Code(std::string_view code, Kind kind) { return {PackedCode(code), kind}; }

// Every code the task's kinds are written with. Codes are looked up for
// every value a run, a listing or a history row reads, so the table is
// searched by number rather than by hashing the text.
constexpr auto kKindCodes = [] {
    std::array<CodeEntry, 45> codes {
        Code("S", Kind::S),       Code("MF", Kind::MF),     Code("HF", Kind::HF),       Code("M", Kind::M),
        Code("C", Kind::C),       Code("T", Kind::T),       Code("P", Kind::P),         Code("X", Kind::X),
        Code("EPS", Kind::EPS),   Code("V", Kind::V),       Code("E", Kind::E),         Code("Q", Kind::Q),
        Code("HTC", Kind::HTC),   Code("N", Kind::N),       Code("IMB", Kind::IMB),     Code("RN", Kind::RN),
        Code("R", Kind::R),       Code("NR", Kind::NR),     Code("RE", Kind::RE),       Code("F", Kind::F),
        Code("F2", Kind::F2),     Code("F3", Kind::F3),     Code("F4", Kind::F4),       Code("UE", Kind::UE),
        Code("UDE", Kind::UDE),   Code("UF", Kind::UF),     Code("SP", Kind::SP),       Code("&", Kind::Amp),
        Code("~", Kind::Tilde),   Code("ST", Kind::ST),     Code("MW", Kind::MW),       Code("MWC", Kind::MWC),
        Code("@", Kind::At),      Code("SRC", Kind::SRC),   Code("QMIN", Kind::QMIN),   Code("CHI", Kind::Result),
        Code("IT", Kind::Result), Code("STAT", Kind::Result), Code("FREE", Kind::Result), Code("RED", Kind::Result),
        Code("UO", Kind::Result), Code("VARI", Kind::Result), Code("QMIN2", Kind::Result), Code("INDEP", Kind::Result),
        Code("#", Kind::Hash),
    };
    std::sort(codes.begin(), codes.end(), [](const CodeEntry& a, const CodeEntry& b) { return a.key < b.key; });
    return codes;
}();

}  // namespace

Kind ParseKind(const QString& code)
{
    // Longer texts and texts with other than ASCII characters name no kind;
    // a zero character would make a shorter code's number.
    if (code.isEmpty() || code.size() > 8)
        return Kind::None;
    std::uint64_t key = 0;
    for (const QChar c : code) {
        if (c.unicode() == 0 || c.unicode() > 127)
            return Kind::None;
        key = key << 8 | c.unicode();
    }
    const auto found = std::lower_bound(kKindCodes.begin(), kKindCodes.end(), key,
                                        [](const CodeEntry& entry, std::uint64_t k) { return entry.key < k; });
    return found != kKindCodes.end() && found->key == key ? found->kind : Kind::None;
}

const QString& KindCode(Kind kind)
{
    // The texts of the table above, by kind; Kind::Result stands for several
    // codes and keeps an empty text, as Kind::None does.
    static const auto texts = [] {
        std::array<QString, static_cast<std::size_t>(Kind::Hash) + 1> byKind;
        for (const CodeEntry& entry : kKindCodes) {
            if (entry.kind == Kind::Result)
                continue;
            QString text;
            for (std::uint64_t key = entry.key; key != 0; key >>= 8)
                text.prepend(QChar(static_cast<char16_t>(key & 0xff)));
            byKind[static_cast<std::size_t>(entry.kind)] = text;
        }
        return byKind;
    }();
    return texts[static_cast<std::size_t>(kind)];
}

QString VariableListKind(const QString& code)
{
    return IsStreamKind(ParseKind(code)) ? QStringLiteral("S") : code;
}

}  // namespace voran
