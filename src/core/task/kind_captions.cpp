#include "core/task/kind_captions.h"

#include "core/messages/language_texts.h"
#include "core/task/kind_codes.h"
#include "core/task/result_codes.h"
#include "core/task/task_model.h"
#include "core/task/variable_access.h"
#include "core/units/kind_conversion.h"
#include "core/units/task_units.h"
#include "core/units/unit_conversion.h"
#include "core/util/number_fields.h"
#include "core/util/text_utils.h"
#include "core/util/zero_tolerance.h"

#include <algorithm>

namespace voran {

namespace {

QString T(int n, int language = -1)
{
    return GetText(n, language);
}

// The language text number of a kind in a table of (code, text) pairs; 0 when
// the kind is not in it.
template <size_t N>
int TextOf(const std::pair<const char*, int> (&table)[N], const QString& kind)
{
    for (const auto& [code, text] : table)
        if (kind == QLatin1String(code))
            return text;
    return 0;
}

}  // namespace

QString GetKindCaption(const QString& kind, bool alternative, int language)
{
    static const std::pair<const char*, int> kCaptions[] = {
        {"S", 260}, {"T", 243},  {"P", 870},  {"X", 872},   {"EPS", 868},  {"V", 261},
        {"RE", 54}, {"HTC", 536}, {"Q", 537}, {"IMB", 2081}, {"QMIN", 556},
    };
    static const std::pair<const char*, int> kAlternatives[] = {{"S", 877}, {"QMIN", 1585}};
    int text = alternative ? TextOf(kAlternatives, kind) : 0;
    if (text == 0)
        text = TextOf(kCaptions, kind);
    return text == 0 ? QString() : T(text, language);
}

QString GetListEditorCaption(const QString& kind, QString& kindCaption)
{
    static const std::pair<const char*, int> kEditors[] = {
        {"T", 244}, {"P", 867}, {"X", 873}, {"EPS", 869}, {"V", 270},
    };
    kindCaption = GetKindCaption(kind, true);
    if (kind == QLatin1String("S"))
        return T(84) + QStringLiteral(": ") + T(163);
    const int text = TextOf(kEditors, kind);
    return text == 0 ? QString() : T(text);
}

QString GetVariableKindText(const QString& kind)
{
    static const std::pair<const char*, int> kTexts[] = {
        {"S", 132},   {"MF", 1142}, {"HF", 1143}, {"M", 1805},  {"C", 188},   {"T", 134},   {"P", 135},
        {"X", 136},   {"EPS", 191}, {"V", 247},   {"E", 542},   {"HTC", 1104}, {"Q", 1787}, {"N", 50},
        {"RN", 2022}, {"IMB", 2080}, {"R", 105},  {"RE", 2019}, {"F", 133},   {"F2", 133},  {"F3", 133},
        {"UE", 1101}, {"UDE", 1101}, {"UF", 1101}, {"UDF", 1886}, {"MW", 1806}, {"GD", 759},
    };
    if (ParseKind(kind) == Kind::NR)
        return QStringLiteral("Node reaction");
    if (kind == QLatin1String("SP"))
        return QStringLiteral("Saturated pressure");
    if (kind == QLatin1String("ST"))
        return QStringLiteral("Saturated temperature");
    if (ParseKind(kind) == Kind::QMIN)
        return GetText(GetResultCodeTextNumber(1));
    const int text = TextOf(kTexts, kind);
    return text == 0 ? kind : T(text);
}

QString DescribeVariable(const QString& kindCode, int first)
{
    static const std::pair<const char*, int> kQuoted[] = {
        {"S", 132}, {"MF", 132}, {"HF", 132}, {"M", 132}, {"T", 134}, {"P", 135}, {"X", 136}, {"EPS", 191}, {"V", 833},
    };
    const QString kind = kindCode.trimmed().toUpper();
    const TaskModel& t = gTask;
    if (const int text = TextOf(kQuoted, kind))
        return T(text) + QStringLiteral(" '") + GetVariableName(ParseKind(kind), first) + QLatin1Char('\'');
    // These texts end with their opening quote.
    if (kind == QLatin1String("C"))
        return T(t.Components.Count == 1 ? 421 : 951) + ValueAt(t.Components.Name, first) + QLatin1Char('\'');
    if (ParseKind(kind) == Kind::R || ParseKind(kind) == Kind::RE)
        return T(985) + ValueAt(t.Reactions.Name, first) + QLatin1Char('\'');
    if (kind == QLatin1String("F"))
        return T(987) + ValueAt(t.HeatFunctions.Name, first) + QLatin1Char('\'');
    if (ParseKind(kind) == Kind::QMIN)
        return T(555) + QStringLiteral(" 'QMIN':");
    return QString();
}

QString GetVariableTextOrBasis(const QString& kind, int first, int second)
{
    const TaskModel& t = gTask;
    if (kind == QLatin1String("C")) {
        QString text = ValueAt(t.Components.Description, second);
        if (text.isEmpty())
            text = T(126) + QLatin1Char(' ') + ValueAt(t.Components.Name, second);
        return text + QStringLiteral(" [") + T(132) + QLatin1Char(' ') + ValueAt(t.Streams.Name, first) +
               QLatin1Char(']');
    }
    if (ParseKind(kind) == Kind::RE) {
        const int reaction = t.Reactors.Reactions.At(first, second);
        QString text = ValueAt(t.Reactions.Description, reaction);
        if (text.isEmpty())
            text = T(105) + QLatin1Char(' ') + ValueAt(t.Reactions.Name, reaction);
        return text + QStringLiteral(" [") + T(50) + QLatin1Char(' ') +
               ValueAt(t.Nodes.Id, ValueAt(t.Reactors.Node, first)) + QLatin1Char(']');
    }
    return GetVariableText(ParseKind(kind), first, second);
}

namespace {

QString NodeCaption(int node, int text)
{
    if (node == 0)
        return QString();
    return T(50) + QLatin1Char(' ') + ValueAt(gTask.Nodes.Id, node) + QStringLiteral(" :  ") + T(text);
}

}  // namespace

QString GetNodeCaption(int node)
{
    return NodeCaption(node, 54);
}

QString GetNodeCaption2(int node)
{
    return NodeCaption(node, 2084);
}

namespace {

// The names and descriptions that ListVariablesOfKind lists for a kind.
struct NamedItems {
    const QList<QString>* names = nullptr;
    const QList<QString>* descriptions = nullptr;
    const QList<QString>* types = nullptr;  // put in front of the description
    bool heatFunctions = false;
};

NamedItems ItemsOf(Kind k)
{
    const TaskModel& t = gTask;
    auto list = [](const VariableList& l) { return NamedItems {&l.Name, &l.Description, &l.Type}; };
    switch (k) {
    case Kind::C: return {&t.Components.Name, &t.Components.Description};
    case Kind::T: return list(t.Temperatures);
    case Kind::P: return list(t.Pressures);
    case Kind::X: return list(t.Wetnesses);
    case Kind::EPS: return list(t.Roughnesses);
    case Kind::V: return list(t.Auxiliaries);
    case Kind::E: case Kind::HTC: case Kind::Q: return {&t.Exchangers.Id, &t.Exchangers.Description};
    case Kind::F: return {&t.HeatFunctions.Name, &t.HeatFunctions.Description, nullptr, true};
    case Kind::UE: case Kind::UDE: case Kind::UF: return {&t.Equations.Name, &t.Equations.Description};
    case Kind::R: return {&t.Reactions.Name, &t.Reactions.Description};
    case Kind::N: return {&t.Nodes.Id, &t.Nodes.FullName};
    default: return {};
    }
}

}  // namespace

Table2D<QString> ListVariablesOfKind(const QString& kind)
{
    const int n = GetVariableCount(ParseKind(kind));
    Table2D<QString> table(std::max(n, 1) - 1, 1);
    const NamedItems items = ItemsOf(ParseKind(kind));
    if (!items.names)
        return table;
    for (int i = 1; i <= n; ++i) {
        table(i - 1, 0) = ValueAt(*items.names, i);
        QString description = ValueAt(*items.descriptions, i);
        if (items.types) {
            const QString type = ValueAt(*items.types, i);
            if (!type.isEmpty())
                description = description.isEmpty() ? type : type + QStringLiteral(" ;   ") + description;
        }
        if (items.heatFunctions && description.isEmpty())
            description = QLatin1Char('[') + T(1886) + QLatin1Char(']');
        table(i - 1, 1) = description;
    }
    return table;
}

namespace {

// A number field of the exchanger line; asterisks when the value could not be
// brought into the task's unit, so that no value in a wrong unit is listed.
QString Field(const UnitValue& value, int intDigits, int decimals)
{
    if (value.ok())
        return FormatNumberField(value.value(), intDigits, decimals);
    return QString(FormatNumberField(0, intDigits, decimals).size(), QLatin1Char('*'));
}

}  // namespace

QString GetExchangerResultText(int exchanger)
{
    const TaskModel& t = gTask;
    const ExchangerList& e = t.Exchangers;
    const QString heatUnit = GetDefaultUnit(t, QStringLiteral("Q"));
    auto heat = [&](const QList<double>& values) {
        return ConvertToTaskUnit(t, QStringLiteral("Q"), heatUnit, ValueAt(values, exchanger), 0);
    };
    const UnitValue htc = ConvertToTaskUnit(t, KindCode(Kind::HTC), GetDefaultUnit(t, KindCode(Kind::HTC)),
                                            ValueAt(e.Htc, exchanger), 0);
    const double lmtd = ConvertTemperatureDifference(GetDefaultUnit(t, QStringLiteral("T")), t.Units.Temperature,
                                                     ValueAt(e.Lmtd, exchanger));
    int width = 10;
    for (qsizetype i = 1; i < e.Id.size(); ++i)
        width = std::max(width, int(e.Id.at(i).size()));

    QString line = PadTextField(ValueAt(e.Id, exchanger), width, true) + Field(heat(e.HotHeatFlow), 10, 3) +
                   Field(heat(e.ColdHeatFlow), 10, 3);
    if (ValueAt(e.Balancing, exchanger) != 0) {
        line += Field(heat(e.HeatDuty), 11, 3);
        if (htc.ok() && IsNotNearZero(htc.value()))
            line += Field(UnitValue::of(lmtd), 7, 3) + Field(htc, 7, 3);
        else if (htc.ok())
            line += PadTextField(QStringLiteral("******"), 12, false);
        else
            line += Field(htc, 7, 3) + Field(htc, 7, 3);
    }
    return line;
}

}  // namespace voran
