/*
 * Turns kinds and item numbers into captions, message texts and listing lines. The caption
 * functions choose a language text number in a switch and look it up through T, with 0 standing
 * for no text. The functions that name items read them from gTask through ValueAt, so they
 * describe the task as it is at the call. ListVariablesOfKind takes its source lists from ItemsOf.
 * GetExchangerResultText builds one line of padded fields, for which the caller takes the Id width
 * from ExchangerIdWidth beforehand.
 */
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

// The default of -1 stands for the user's language; only GetKindCaption hands on another one.
QString T(int n, int language = -1)
{
    return GetText(n, language);
}

}  // namespace

QString GetKindCaption(Kind kind, bool alternative, int language)
{
    int text = 0;
    switch (kind) {
    case Kind::S: text = alternative ? 877 : 260; break;
    case Kind::T: text = 243; break;
    case Kind::P: text = 870; break;
    case Kind::X: text = 872; break;
    case Kind::EPS: text = 868; break;
    case Kind::V: text = 261; break;
    case Kind::RE: text = 54; break;
    case Kind::HTC: text = 536; break;
    case Kind::Q: text = 537; break;
    case Kind::IMB: text = 2081; break;
    case Kind::QMIN: text = alternative ? 1585 : 556; break;
    default: break;
    }
    // A kind that the switch does not know leaves the number at 0 and gives an empty caption
    // without a look-up.
    return text == 0 ? QString() : T(text, language);
}

QString GetListEditorCaption(Kind kind, QString& kindCaption)
{
    // Set before the switch, so the caller gets it even where the function itself returns "": QMIN
    // fills it with text 1585 and has no editor caption.
    kindCaption = GetKindCaption(kind, true);
    int text = 0;
    switch (kind) {
    // This caption is joined from two texts, so it returns here instead of going through the
    // single text number below.
    case Kind::S: return T(84) + QStringLiteral(": ") + T(163);
    case Kind::T: text = 244; break;
    case Kind::P: text = 867; break;
    case Kind::X: text = 873; break;
    case Kind::EPS: text = 869; break;
    case Kind::V: text = 270; break;
    default: break;
    }
    return text == 0 ? QString() : T(text);
}

QString GetVariableKindText(Kind kind)
{
    int text = 0;
    switch (kind) {
    case Kind::S: text = 132; break;
    case Kind::MF: text = 1142; break;
    case Kind::HF: text = 1143; break;
    case Kind::M: text = 1805; break;
    case Kind::C: text = 188; break;
    case Kind::T: text = 134; break;
    case Kind::P: text = 135; break;
    case Kind::X: text = 136; break;
    case Kind::EPS: text = 191; break;
    case Kind::V: text = 247; break;
    case Kind::E: text = 542; break;
    case Kind::HTC: text = 1104; break;
    case Kind::Q: text = 1787; break;
    case Kind::N: text = 50; break;
    case Kind::RN: text = 2022; break;
    case Kind::IMB: text = 2080; break;
    case Kind::R: text = 105; break;
    case Kind::RE: text = 2019; break;
    case Kind::F: case Kind::F2: case Kind::F3: text = 133; break;
    case Kind::UE: case Kind::UDE: case Kind::UF: text = 1101; break;
    case Kind::MW: text = 1806; break;
    case Kind::NR: return QStringLiteral("Node reaction");
    case Kind::SP: return QStringLiteral("Saturated pressure");
    case Kind::ST: return QStringLiteral("Saturated temperature");
    case Kind::QMIN: return GetText(GetResultCodeTextNumber(1));
    default: break;
    }
    // A kind without a number falls back to its code, for example "MWC". Kind::None and
    // Kind::Result have an empty code, so they still give "".
    return text == 0 ? KindCode(kind) : T(text);
}

QString DescribeVariable(Kind kind, int first)
{
    const TaskModel& t = gTask;
    int quoted = 0;
    switch (kind) {
    case Kind::S: case Kind::MF: case Kind::HF: case Kind::M: quoted = 132; break;
    case Kind::T: quoted = 134; break;
    case Kind::P: quoted = 135; break;
    case Kind::X: quoted = 136; break;
    case Kind::EPS: quoted = 191; break;
    case Kind::V: quoted = 833; break;
    // These texts end with their opening quote.
    case Kind::C:
        // Exactly one component selects text 421; none or several select 951.
        return T(t.Components.Count == 1 ? 421 : 951) + ValueAt(t.Components.Name, first) + QLatin1Char('\'');
    case Kind::R: case Kind::RE: return T(985) + ValueAt(t.Reactions.Name, first) + QLatin1Char('\'');
    case Kind::F: return T(987) + ValueAt(t.HeatFunctions.Name, first) + QLatin1Char('\'');
    // There is one such measure for a run and no item to name, so first is not used.
    case Kind::QMIN: return T(555) + QStringLiteral(" 'QMIN':");
    default: return QString();
    }
    // Only kinds that set a text number get here, as the others have returned from the switch.
    // These texts bring no quote of their own, so both quotes are added.
    return T(quoted) + QStringLiteral(" '") + GetVariableName(kind, first) + QLatin1Char('\'');
}

QString GetVariableTextOrBasis(Kind kind, int first, int second)
{
    const TaskModel& t = gTask;
    // For a concentration, first is the stream and second the component. A component without a
    // description is shown by text 126 and its name.
    if (kind == Kind::C) {
        QString text = ValueAt(t.Components.Description, second);
        if (text.isEmpty())
            text = T(126) + QLatin1Char(' ') + ValueAt(t.Components.Name, second);
        return text + QStringLiteral(" [") + T(132) + QLatin1Char(' ') + ValueAt(t.Streams.Name, first) +
               QLatin1Char(']');
    }
    if (kind == Kind::RE) {
        // Here first is the reactor and second a position in it. The table turns the pair into the
        // number of the reaction, which is what indexes t.Reactions; the node is likewise looked
        // up from the reactor, since first is not a node number.
        const int reaction = t.Reactors.Reactions.At(first, second);
        QString text = ValueAt(t.Reactions.Description, reaction);
        if (text.isEmpty())
            text = T(105) + QLatin1Char(' ') + ValueAt(t.Reactions.Name, reaction);
        return text + QStringLiteral(" [") + T(50) + QLatin1Char(' ') +
               ValueAt(t.Nodes.Id, ValueAt(t.Reactors.Node, first)) + QLatin1Char(']');
    }
    return GetVariableText(kind, first, second);
}

namespace {

QString NodeCaption(int node, int text)
{
    // Items count from 1, so 0 means that there is no node.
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
    // Null when the kind has no list, which ListVariablesOfKind tests. The pointers refer to the
    // lists inside gTask and hold only as long as those stay in place.
    const QList<QString>* names = nullptr;
    const QList<QString>* descriptions = nullptr;
    const QList<QString>* types = nullptr;  // put in front of the description
    // Set for F only, where a bracketed text takes the place of an empty description.
    bool heatFunctions = false;
};

NamedItems ItemsOf(Kind k)
{
    const TaskModel& t = gTask;
    // The list must come in by reference: the pointers have to lead into gTask, not into a copy
    // that ends with the call.
    auto list = [](const VariableList& l) { return NamedItems {&l.Name, &l.Description, &l.Type}; };
    switch (k) {
    case Kind::C: return {&t.Components.Name, &t.Components.Description};
    case Kind::T: return list(t.Temperatures);
    case Kind::P: return list(t.Pressures);
    case Kind::X: return list(t.Wetnesses);
    case Kind::EPS: return list(t.Roughnesses);
    case Kind::V: return list(t.Auxiliaries);
    // All three kinds are numbered by exchanger, so they share its Id and description.
    case Kind::E: case Kind::HTC: case Kind::Q: return {&t.Exchangers.Id, &t.Exchangers.Description};
    case Kind::F: return {&t.HeatFunctions.Name, &t.HeatFunctions.Description, nullptr, true};
    case Kind::UE: case Kind::UDE: case Kind::UF: return {&t.Equations.Name, &t.Equations.Description};
    case Kind::R: return {&t.Reactions.Name, &t.Reactions.Description};
    case Kind::N: return {&t.Nodes.Id, &t.Nodes.FullName};
    default: return {};
    }
}

}  // namespace

Table2D<QString> ListVariablesOfKind(Kind kind)
{
    const int n = GetVariableCount(kind);
    // The table takes its highest row and column index, not counts: 3 items give rows 0 to 2, and
    // no items still give row 0.
    Table2D<QString> table(std::max(n, 1) - 1, 1);
    const NamedItems items = ItemsOf(kind);
    if (!items.names)
        return table;
    // Items count from 1 and rows from 0, hence i - 1 for the row.
    for (int i = 1; i <= n; ++i) {
        table(i - 1, 0) = ValueAt(*items.names, i);
        QString description = ValueAt(*items.descriptions, i);
        if (items.types) {
            const QString type = ValueAt(*items.types, i);
            // The separator appears only between two texts: type "A" with description "B" gives "A
            // ;   B", while "A" alone stays "A".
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
    // A zero is formatted only to learn the width of the field, so the asterisks keep the columns
    // aligned.
    return QString(FormatNumberField(0, intDigits, decimals).size(), QLatin1Char('*'));
}

}  // namespace

int ExchangerIdWidth()
{
    const QList<QString>& ids = gTask.Exchangers.Id;
    int width = 10;
    // Starts at 1 because index 0 holds no item; an empty list leaves the width at 10.
    for (qsizetype i = 1; i < ids.size(); ++i)
        width = std::max(width, int(ids.at(i).size()));
    return width;
}

QString GetExchangerResultText(int exchanger, int idWidth)
{
    const TaskModel& t = gTask;
    const ExchangerList& e = t.Exchangers;
    // The results are kept in default units, whatever units the task shows, so each value is
    // converted on its way into the line.
    const QString heatUnit = GetDefaultUnit(t, QuantityCode::Q);
    auto heat = [&](const QList<double>& values) {
        return ConvertToTaskUnit(t, QuantityCode::Q, heatUnit, ValueAt(values, exchanger), 0);
    };
    const UnitValue htc = ConvertToTaskUnit(t, QuantityCode::HTC, GetDefaultUnit(t, QuantityCode::HTC),
                                            ValueAt(e.Htc, exchanger), 0);
    // Converted as a difference, so that only the scale counts and not the zero point: 10 °C
    // becomes 18 °F, not 50 °F.
    const double lmtd = ConvertTemperatureDifference(GetDefaultUnit(t, QuantityCode::T), t.Units.Temperature,
                                                     ValueAt(e.Lmtd, exchanger));
    QString line = PadTextField(ValueAt(e.Id, exchanger), idWidth, true) + Field(heat(e.HotHeatFlow), 10, 3) +
                   Field(heat(e.ColdHeatFlow), 10, 3);
    // An exchanger that is not balanced ends its line after the two heat flows.
    if (ValueAt(e.Balancing, exchanger) != 0) {
        line += Field(heat(e.HeatDuty), 11, 3);
        // The coefficient decides both last columns. If it is clearly not zero, both numbers
        // appear; if it is near zero, one run of asterisks replaces them; if its conversion
        // failed, both fields are asterisks and the temperature difference is not shown either.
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
