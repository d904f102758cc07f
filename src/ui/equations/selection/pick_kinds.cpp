#include "ui/equations/selection/pick_kinds.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include <QHash>

#include <vector>

namespace voran {

namespace {

using Request = SelectionRequest;
using C = CaptionRule;

CaptionRule text(int a) { return {C::Text, a}; }
CaptionRule paren(int a, int b) { return {C::Paren, a, b}; }
CaptionRule dash(int a, int b) { return {C::Dash, a, b}; }
CaptionRule literal(const char* s) { return {C::Literal, 0, 0, s}; }
CaptionRule unit(int a) { return {C::Unit, a}; }
const CaptionRule none {};

// ---- builders that adapt the request ------------------------------------------

auto variables(const char* kind)
{
    return [kind](const Request&) { return ListVariablesOfKind(ParseKind(QString::fromLatin1(kind))); };
}
auto fixed(StringTable (*f)())
{
    return [f](const Request&) { return f(); };
}
auto byPrefix(Kind kind, const char* prefix)
{
    return [kind, prefix](const Request&) { return ListVariablesByPrefix(kind, QString::fromLatin1(prefix)); };
}

StringTable fromUnits(const UnitList& units)
{
    QList<QStringList> rows;
    for (const UnitListRow& u : units)
        rows.append({u.unit, u.description});
    if (rows.size() == 1 && rows.first().first().isEmpty())
        rows.clear();
    return TableFromRows(rows, 2);
}
// The amount kind of the caller's current unit.
int amountKindOf(const Request& r) { return GetAmountKind(r.Id); }
auto rateUnits(const char* kind)
{
    return [kind](const Request& r) { return fromUnits(ListRateUnits(QString::fromLatin1(kind), amountKindOf(r))); };
}
auto unitsOf(const char* quantity)
{
    return [quantity](const Request&) { return fromUnits(GetUnitList(QString::fromLatin1(quantity))); };
}
StringTable amountUnits(const Request& r) { return fromUnits(ListAmountUnits(amountKindOf(r))); }
StringTable massAndMolarRates(const Request&)
{
    UnitList units = ListRateUnits(QStringLiteral("M"), kBasisMass);
    const UnitList molar = ListRateUnits(QStringLiteral("M"), kBasisMoles);
    units.insert(units.end(), molar.begin(), molar.end());
    return fromUnits(units);
}
StringTable dimensionless(const Request&) { return TableFromRows({{QStringLiteral("1"), GetText(1201)}}, 2); }

StringTable choices(std::initializer_list<std::pair<const char*, int>> list)
{
    QList<QStringList> rows;
    for (const auto& [id, number] : list)
        rows.append({QString::fromLatin1(id), GetText(number)});
    return TableFromRows(rows, 2);
}

StringTable computed(bool filtered)
{
    StringTable table = EmptyStringTable(3);
    ListComputedVariables(table);
    if (filtered && !IsEmptyTable(table))
        FilterComputedVariables(table);
    return table;
}

StringTable images(const Request&)
{
    StringTable table = EmptyStringTable(2);
    ListImageIds(QStringLiteral("IMAG"), table);
    return table;
}

const std::vector<PickKind>& kindTable()
{
    static const std::vector<PickKind> table = [] {
        std::vector<PickKind> k;
        auto add = [&k](PickKind entry) { k.push_back(std::move(entry)); };
        const auto E = ExtraRow::Empty;
        const auto EN = ExtraRow::EmptyWhenNotEmpty;
        const auto O = ExtraRow::Other;
        const auto OU = ExtraRow::OtherUnit;
        const auto X = ExtraRow::None;

        // Task variables and items.
        add({"C", variables("C"), true, X, text(126), PickAnswer::RememberPicked});
        add({"N", variables("N"), true, X, text(50)});
        add({"R", variables("R"), true, X, text(105)});
        add({"E", variables("E"), true, X, text(542)});
        add({"HTC", variables("E"), true, X, text(1104)});
        add({"Q", variables("E"), true, X, text(193)});
        add({"T", variables("T"), true, X, text(134)});
        add({"TH1", variables("T"), true, X, dash(441, 1707)});
        add({"TH2", variables("T"), true, X, dash(441, 1708)});
        add({"TC1", variables("T"), true, X, dash(442, 1707)});
        add({"TC2", variables("T"), true, X, dash(442, 1708)});
        const std::pair<const char*, int> lists[] = {{"T", 134}, {"P", 135}, {"X", 136}, {"EPS", 191}, {"V", 833}};
        for (const auto& [kind, caption] : lists) {
            const QString code = QString::fromLatin1(kind);
            if (code != QLatin1String("T"))
                add({code, variables(kind), true, X, text(caption)});
            add({code + QLatin1Char('*'), variables(kind), true, EN, text(caption)});
            add({code + QLatin1Char('~'), variables(kind), true, O, text(caption)});
        }
        add({"UE", variables("UE"), true, X, text(1101)});
        add({"F-", fixed(ListTaskHeatFunctions), true, X, text(1847)});
        add({"TID", byPrefix(Kind::T, kIdealTemperaturePrefix), true, X, text(134)});
        add({"XID", byPrefix(Kind::X, kIdealWetnessPrefix), true, X, text(136)});
        add({"VID", byPrefix(Kind::V, kEfficiencyPrefix), true, X, text(833)});
        add({"VID2", byPrefix(Kind::V, kStodolaConstantPrefix), true, X, text(833)});
        add({"HTC2", byPrefix(Kind::V, "HTC"), true, X, text(833)});

        // Streams.
        add({"S", fixed(ListStreams), false, X, text(132)});
        add({"S~", fixed(ListStreams), true, O, text(132)});
        add({"MF", [](const Request&) { return ListMaterialStreams(false); }, true, X, text(1171)});
        add({"MF+", [](const Request&) { return ListMaterialStreams(true); }, true, X, text(1171)});
        add({"MF+M", [](const Request&) { return ListMaterialStreams(true); }, true, X, none});
        add({"MF~", [](const Request&) { return ListMaterialStreams(false); }, true, O, text(1171)});
        add({"HF", fixed(ListHeatStreams), true, X, text(1690)});
        add({"HF~", fixed(ListHeatStreams), true, O, text(1690)});
        add({"PHF", fixed(ListExchangeHeatStreams), true, X, text(1690)});
        add({"MS", [](const Request& r) { return ListStreamsWithComponents(r.ItemIndex); }, true, X, text(907)});
        add({"WMS", fixed(ListSteamWaterStreams), true, X, text(132)});
        add({"MCMS", fixed(ListMassConcentrationStreams), true, X, text(132)});
        add({"BF", fixed(ListBrineStreams), false, X, text(132)});

        // Nodes and reactions.
        add({"RN", [](const Request&) { return GetNodeList(0); }, true, X, text(645), PickAnswer::RememberPicked});
        add({"HNODE", fixed(ListNodesWithoutHeatNode), true, X, text(1192)});
        add({"RNODE", fixed(ListReactionNodes), true, X, text(1199)});
        add({"NREAC", [](const Request& r) { return ListReactionsNotInReactor(r.ItemIndex); }, true, X, text(1137)});
        add({"NR", [](const Request& r) { return ListReactorReactions(r.ItemIndex); }, true, X, {C::ReactorNode, 646}});
        add({"RE", [](const Request& r) { return ListReactorReactions(r.ItemIndex); }, true, X, {C::ReactorNode, 646}});
        add({"PT", fixed(ListHeatTransferNodes), true, X, text(2266)});

        // Fixed choices.
        add({"PASS", [](const Request&) { return ListTubePassOptions([](int n) { return GetText(n); }); }, true, X,
             text(913), PickAnswer::RowPosition});
        add({"WB", fixed(ListWaterKinds), false, X, text(2295)});
        add({"TP", fixed(ListMeasurementTypes), true, X, text(878)});
        add({"TPZ", fixed(ListMeasurementTypesWithZero), true, X, text(878)});
        add({"FTP", fixed(ListHeatFunctionForms), true, X, text(847)});
        add({"VTP", [](const Request&) { return ListUnitQuantities(false); }, false, X, text(1790)});
        add({"VTP*", [](const Request&) { return ListUnitQuantities(false); }, false, O, text(1790)});
        add({"SFT", fixed(ListFlowBases), false, X, text(2122)});
        // The first row stands for the average; its ID is blanked when shown.
        add({"LV", [](const Request&) { return choices({{"A", 1971}, {"L", 1972}}); }, false, X, text(1973)});
        add({"TIV", fixed(ListImportVariableKinds), false, X, text(589)});
        add({"GE", fixed(ListGrossErrorLevels), false, X, text(1625)});
        add({"MUM", [](const Request&) { return choices({{"0", 584}, {"1", 585}, {"2", 586}}); }, false, X,
             {C::Dots, 583}});
        add({"TASKVAR", fixed(ListTaskVariableKinds), false, X, text(589)});
        add({"STRAPVAR", [](const Request&) { return ListStrapVariableKinds(false); }, false, X, text(589)});
        add({"QMINU", [](const Request&) { return choices({{"1", 1168}}); }, false, X, none});

        // Units (never sorted).
        add({"MFU", rateUnits("M"), false, X, unit(1575)});
        add({"MFU*", rateUnits("M"), false, O, unit(1575)});
        add({"REU", rateUnits("R"), false, X, text(2019)});
        add({"MFU+MLFU", massAndMolarRates, false, X, unit(163)});
        add({"MFU+MLFU*", massAndMolarRates, false, O, unit(163)});
        add({"HFU", rateUnits("H"), false, X, unit(1577)});
        add({"HFU*", rateUnits("H"), false, E, unit(1577)});
        add({"HFU~", rateUnits("H"), false, O, unit(1577)});
        add({"CU", unitsOf("C"), false, X, unit(188)});
        add({"CU*", unitsOf("C"), false, O, unit(188)});
        add({"TU", unitsOf("T"), false, X, unit(1578)});
        add({"TU*", unitsOf("T"), false, O, unit(1578)});
        add({"PU", unitsOf("P"), false, X, unit(1579)});
        add({"PU*", unitsOf("P"), false, O, unit(1579)});
        add({"XU", unitsOf("X"), false, X, unit(1580)});
        add({"XU*", unitsOf("X"), false, O, unit(1580)});
        add({"MU", amountUnits, false, X, unit(1780)});
        add({"MU*", amountUnits, false, OU, unit(1780)});
        add({"MLU", amountUnits, false, X, unit(1715)});
        add({"MLU*", amountUnits, false, OU, unit(1715)});
        add({"VLU", unitsOf("VL"), false, X, unit(1781)});
        add({"VLU*", unitsOf("VL"), false, OU, unit(1781)});
        add({"CTU", unitsOf("CT"), false, X, unit(1858)});
        add({"CTU*", unitsOf("CT"), false, OU, unit(1858)});
        add({"VU", unitsOf("V"), false, X, unit(1781)});
        add({"VU*", unitsOf("V"), false, OU, unit(1781)});
        add({"DVU", unitsOf("DV"), false, X, unit(1786)});
        add({"DVU*", unitsOf("DV"), false, OU, unit(1786)});
        add({"DU", unitsOf("D"), false, X, unit(1785)});
        add({"DU*", unitsOf("D"), false, OU, unit(1785)});
        add({"HU", unitsOf("H"), false, X, unit(1787)});
        add({"HU*", unitsOf("H"), false, OU, unit(1787)});
        add({"SEU", unitsOf("SE"), false, X, none});
        add({"SEU*", unitsOf("SE"), false, OU, unit(1105)});
        add({"HTCU", unitsOf("HTC"), false, X, unit(1290)});
        add({"HTCU*", unitsOf("HTC"), false, OU, unit(1290)});
        add({"LU", unitsOf("L"), false, X, unit(1782)});
        add({"LU*", unitsOf("L"), false, OU, unit(1782)});
        add({"AU", dimensionless, false, X, unit(0)});
        add({"AU*", dimensionless, false, OU, unit(0)});
        add({"UU", dimensionless, false, X, unit(0)});
        add({"UU*", dimensionless, false, OU, unit(0)});

        // Functions and property methods.
        add({"F", fixed(ListFunctionsAndWaterMethods), false, X, text(1847)});
        add({"F+", fixed(ListFunctionsAndMethodsF2), false, X, text(1847)});
        add({"EM", fixed(ListFunctionsAndMethodsF2), false, X, text(1847), PickAnswer::RowPosition});
        add({"F4", fixed(ListMethodsF4), false, X, none});
        add({"F4*", fixed(ListMethodsF4), false, E, none});
        add({"PM", fixed(ListStreamModels), false, X, text(1860)});
        add({"PM*", fixed(ListStreamModels), false, E, text(1860)});
        add({"ASME", fixed(ListPropertyMethods), false, X, none});
        add({"UF", fixed(ListPreprocessingFunctions), true, X, text(1886)});
        add({"UF2", fixed(ListPostprocessingFunctions), true, X, text(1886)});
        add({"UF3", fixed(ListUserFunctions), true, X, text(1886)});

        // Results of the last run.
        for (const char* code : {"EP", "PS"})
            add({code, [](const Request&) { return computed(false); }, false, X, text(1084), PickAnswer::HiddenNumber});
        for (const char* code : {"EP-", "PS-"})
            add({code, [](const Request&) { return computed(true); }, false, X, text(1084), PickAnswer::HiddenNumber});
        add({"PSN", [](const Request&) { return ListVariablesWithStatus(QStringLiteral("N")); }, false, X, text(130),
             PickAnswer::VariableKind});
        add({"PSM", [](const Request&) { return ListVariablesWithStatus(QStringLiteral("M")); }, false, X, text(129),
             PickAnswer::VariableKind});
        add({"MVAR", [](const Request& r) { return ListMeasuredReferences(r.ItemIndex); }, true, X, text(2127)});
        add({"MVAR*", [](const Request& r) { return ListMeasuredReferences(r.ItemIndex); }, true, EN, text(2127)});

        // Data sources, history, variants, files and printers.
        add({"DS", fixed(ListSourceIds), true, X, text(719)});
        add({"DS*", fixed(ListSourceIds), true, E, text(719)});
        add({"DS+", fixed(ListSources), true, X, text(719)});
        add({"TDS", fixed(ListUsedSources), true, X, text(719)});
        add({"ET", fixed(ListTargets), true, X, text(1510)});
        add({"ET*", fixed(ListTargets), true, EN, text(1510)});
        // Servers that can hold the shared history: SQL Server and PostgreSQL sources.
        add({"SQL", [](const Request&) { return ListSqlServerSources(QStringLiteral("SQL,PGS")); }, true, EN,
             literal("SQL Server")});
        add({"SQL-", [](const Request&) { return ListSqlServerSources(QStringLiteral("SQL,PGS")); }, true, X, none});
        add({"HST", fixed(ListHistoryTasks), true, X, literal("History")});
        add({"VARI", [](const Request&) { return ListVariants(false); }, false, X, text(2051)});
        add({"VARI0", [](const Request&) { return ListVariants(true); }, false, X, text(2051)});
        add({"QIR", fixed(ListWhatIfTasks), false, X, none});
        add({"SIM", fixed(ListSimulationChoices), false, X, text(2249)});
        add({"PRN", fixed(ListPrinters), true, X, literal("Printer")});

        // Reference databases.
        add({"DC", fixed(ListCriticalDataCompounds), true, X, paren(126, 879)});
        add({"DC*", fixed(ListCriticalDataCompounds), true, E, paren(126, 879)});
        add({"CA", fixed(ListFormationHeatCompounds), true, X, text(126)});
        add({"CA*", fixed(ListFormationHeatCompounds), true, E, text(126)});
        add({"DCA", fixed(ListCompoundNames), true, X, text(126)});
        add({"DCA*", fixed(ListCompoundNames), true, E, text(126)});
        add({"NMA*", fixed(ListPureComponents), true, E, text(126)});
        add({"EA", fixed(ListElements), true, X, text(1859)});
        add({"EA*", fixed(ListElements), true, E, text(1859)});
        const std::pair<const char*, int> tables[] = {{"STRP", 1742}, {"DENS", 1902}, {"VISC", 1903}, {"AUX", 1867}};
        for (const auto& [code, caption] : tables) {
            const QString name = QByteArray(code) == "STRP" ? QStringLiteral("TANK") : QString::fromLatin1(code);
            add({code, [name](const Request&) { return ListAuxiliaryTableIds(name); }, false, X, text(caption)});
        }
        add({"IMG", images, false, X, none});
        return k;
    }();
    return table;
}

const QHash<QString, const PickKind*>& kindIndex()
{
    static const QHash<QString, const PickKind*> index = [] {
        QHash<QString, const PickKind*> h;
        for (const PickKind& k : kindTable())
            h.insert(k.code, &k);
        return h;
    }();
    return index;
}

}  // namespace

const PickKind* FindPickKind(const QString& code)
{
    return kindIndex().value(code, nullptr);
}

QStringList PickKindCodes()
{
    QStringList codes;
    for (const PickKind& k : kindTable())
        codes.append(k.code);
    return codes;
}

}  // namespace voran
