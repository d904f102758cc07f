#include "core/task/kind_codes.h"

#include <QHash>

namespace voran {

const VariableKindCodes gKinds;

Kind ParseKind(const QString& code)
{
    static const QHash<QString, Kind> kinds = {
        {"S", Kind::S},       {"MF", Kind::MF},     {"HF", Kind::HF},     {"M", Kind::M},
        {"C", Kind::C},       {"T", Kind::T},       {"P", Kind::P},       {"X", Kind::X},
        {"EPS", Kind::EPS},   {"V", Kind::V},       {"E", Kind::E},       {"Q", Kind::Q},
        {"HTC", Kind::HTC},   {"N", Kind::N},       {"IMB", Kind::IMB},   {"RN", Kind::RN},
        {"R", Kind::R},       {"NR", Kind::NR},     {"RE", Kind::RE},     {"F", Kind::F},
        {"F2", Kind::F2},     {"F3", Kind::F3},     {"F4", Kind::F4},     {"UE", Kind::UE},
        {"UDE", Kind::UDE},   {"UF", Kind::UF},     {"SP", Kind::SP},     {"&", Kind::Amp},
        {"~", Kind::Tilde},   {"ST", Kind::ST},     {"MW", Kind::MW},     {"MWC", Kind::MWC},
        {"@", Kind::At},      {"SRC", Kind::SRC},   {"QMIN", Kind::QMIN}, {"CHI", Kind::Result},
        {"IT", Kind::Result}, {"STAT", Kind::Result}, {"FREE", Kind::Result}, {"RED", Kind::Result},
        {"UO", Kind::Result}, {"VARI", Kind::Result}, {"QMIN2", Kind::Result}, {"INDEP", Kind::Result},
        {"#", Kind::Hash},
    };
    return kinds.value(code, Kind::None);
}

QString VariableListKind(const QString& code)
{
    return IsStreamKind(ParseKind(code)) ? QStringLiteral("S") : code;
}

}  // namespace voran
