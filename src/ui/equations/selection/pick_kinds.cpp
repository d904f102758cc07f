/*
 * Holds one table that says, for each request code, how a picker gets its list, whether the list
 * is sorted, which extra row it gets, what its caption is and how the choice is answered. The
 * entries store small functions, so a list is built from current data only when an entry's
 * function is called with a request. The table is built once on first use, and a hash index of
 * pointers into it serves FindPickKind. Adding a picker code therefore means adding one entry
 * here, next to its code and text in the code table.
 */
#include "ui/equations/selection/pick_kinds.h"

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_support.h"

#include <QHash>

#include <tuple>
#include <vector>

namespace voran {

namespace {

using P = PickCode;
using Request = SelectionRequest;
using C = CaptionRule;

// These helpers fill a CaptionRule by position: the rule, then one or two text numbers. They store
// numbers, not texts, so building the table once does not tie it to a language.
CaptionRule text(int a) { return {C::Text, a}; }
CaptionRule paren(int a, int b) { return {C::Paren, a, b}; }
CaptionRule dash(int a, int b) { return {C::Dash, a, b}; }
CaptionRule literal(const char* s) { return {C::Literal, 0, 0, s}; }
CaptionRule unit(int a) { return {C::Unit, a}; }
const CaptionRule none {};

// ---- builders that adapt the request ------------------------------------------

auto variables(const char* kind)
{
    // The lambda keeps the pointer, not a copy of the characters, so the argument must be a string
    // literal or live as long as the table.
    return [kind](const Request&) { return ListVariablesOfKind(ParseKind(QString::fromLatin1(kind))); };
}
auto fixed(StringTable (*f)())
{
    // Wraps a list function without parameters so that it fits the common signature; the request
    // is ignored.
    return [f](const Request&) { return f(); };
}
auto byPrefix(Kind kind, const char* prefix)
{
    // Stores the prefix as a pointer too, so the same lifetime rule holds as for variables().
    return [kind, prefix](const Request&) { return ListVariablesByPrefix(kind, QString::fromLatin1(prefix)); };
}

StringTable fromUnits(const UnitList& units)
{
    QList<QStringList> rows;
    for (const UnitListRow& u : units)
        rows.append({u.unit, u.description});
    // A single row with a blank unit counts as no units at all, so the picker gets an empty table
    // instead of one blank line.
    if (rows.size() == 1 && rows.first().first().isEmpty())
        rows.clear();
    return TableFromRows(rows, 2);
}
// The amount kind of the caller's current unit.
int amountKindOf(const Request& r) { return GetAmountKind(r.Id); }
auto rateUnits(const char* kind)
{
    // The amount kind is read from the request at each call, so one entry can offer different
    // units depending on the caller's current unit.
    return [kind](const Request& r) { return fromUnits(ListRateUnits(QString::fromLatin1(kind), amountKindOf(r))); };
}
auto unitsOf(const char* quantity)
{
    // Unlike rateUnits, the result depends on the quantity alone and not on the caller's unit.
    return [quantity](const Request&) { return fromUnits(GetUnitList(QString::fromLatin1(quantity))); };
}
StringTable amountUnits(const Request& r) { return fromUnits(ListAmountUnits(amountKindOf(r))); }
// Puts the molar units behind the mass units, whatever the caller's current unit is; both lists
// are joined before they become table rows.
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

// The table has three columns. Filtering runs in place, and only when there are rows to filter.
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
    // Built by a lambda that runs once and constant afterwards, which keeps the pointers of
    // kindIndex valid.
    static const std::vector<PickKind> table = [] {
        std::vector<PickKind> k;
        // An entry reads in this order: code, list function, whether to sort, extra row, caption
        // and, if given, the kind of answer.
        auto add = [&k](PickKind entry) { k.push_back(std::move(entry)); };
        const auto E = ExtraRow::Empty;
        const auto EN = ExtraRow::EmptyWhenNotEmpty;
        const auto O = ExtraRow::Other;
        const auto OU = ExtraRow::OtherUnit;
        const auto X = ExtraRow::None;

        // Task variables and items.
        add({P::C, variables("C"), true, X, text(126), PickAnswer::RememberPicked});
        add({P::N, variables("N"), true, X, text(50)});
        add({P::R, variables("R"), true, X, text(105)});
        add({P::E, variables("E"), true, X, text(542)});
        // HTC and Q show the same list as E; only the caption differs.
        add({P::HTC, variables("E"), true, X, text(1104)});
        add({P::Q, variables("E"), true, X, text(193)});
        add({P::T, variables("T"), true, X, text(134)});
        // The next four entries share the list of T and differ in the two texts that make up the
        // caption.
        add({P::TH1, variables("T"), true, X, dash(441, 1707)});
        add({P::TH2, variables("T"), true, X, dash(441, 1708)});
        add({P::TC1, variables("T"), true, X, dash(442, 1707)});
        add({P::TC2, variables("T"), true, X, dash(442, 1708)});
        // A variable list plain, with its empty row ("*") and with its other row ("~").
        struct VariableList {
            const char* kind;
            int caption;
            PickCode plain, empty, other;
        };
        // T has no plain code in its row because P::T is already entered above; a second entry
        // would repeat it in PickKindCodes.
        const VariableList lists[] = {{"T", 134, P::None, P::TStar, P::TTilde},
                                      {"P", 135, P::P, P::PStar, P::PTilde},
                                      {"X", 136, P::X, P::XStar, P::XTilde},
                                      {"EPS", 191, P::EPS, P::EPSStar, P::EPSTilde},
                                      {"V", 833, P::V, P::VStar, P::VTilde}};
        // The row of P adds three entries, "P", "P*" and "P~"; the row of T adds just "T*" and
        // "T~".
        for (const VariableList& l : lists) {
            if (l.plain != P::None)
                add({l.plain, variables(l.kind), true, X, text(l.caption)});
            add({l.empty, variables(l.kind), true, EN, text(l.caption)});
            add({l.other, variables(l.kind), true, O, text(l.caption)});
        }
        add({P::UE, variables("UE"), true, X, text(1101)});
        add({P::FMinus, fixed(ListTaskHeatFunctions), true, X, text(1847)});
        add({P::TID, byPrefix(Kind::T, kIdealTemperaturePrefix), true, X, text(134)});
        add({P::XID, byPrefix(Kind::X, kIdealWetnessPrefix), true, X, text(136)});
        add({P::VID, byPrefix(Kind::V, kEfficiencyPrefix), true, X, text(833)});
        add({P::VID2, byPrefix(Kind::V, kStodolaConstantPrefix), true, X, text(833)});
        // Asks for items of kind V by the prefix "HTC", whereas the code HTC above lists kind E.
        add({P::HTC2, byPrefix(Kind::V, "HTC"), true, X, text(833)});

        // Streams.
        add({P::S, fixed(ListStreams), false, X, text(132)});
        // S and S~ use the same list, but S keeps its own order while S~ is sorted.
        add({P::STilde, fixed(ListStreams), true, O, text(132)});
        add({P::MF, [](const Request&) { return ListMaterialStreams(false); }, true, X, text(1171)});
        add({P::MFPlus, [](const Request&) { return ListMaterialStreams(true); }, true, X, text(1171)});
        // Same list as MF+, but without a caption.
        add({P::MFPlusM, [](const Request&) { return ListMaterialStreams(true); }, true, X, none});
        add({P::MFTilde, [](const Request&) { return ListMaterialStreams(false); }, true, O, text(1171)});
        add({P::HF, fixed(ListHeatStreams), true, X, text(1690)});
        add({P::HFTilde, fixed(ListHeatStreams), true, O, text(1690)});
        add({P::PHF, fixed(ListExchangeHeatStreams), true, X, text(1690)});
        add({P::MS, [](const Request& r) { return ListStreamsWithComponents(r.ItemIndex); }, true, X, text(907)});
        add({P::WMS, fixed(ListSteamWaterStreams), true, X, text(132)});
        add({P::MCMS, fixed(ListMassConcentrationStreams), true, X, text(132)});
        add({P::BF, fixed(ListBrineStreams), false, X, text(132)});

        // Nodes and reactions.
        add({P::RN, [](const Request&) { return GetNodeList(0); }, true, X, text(645), PickAnswer::RememberPicked});
        add({P::HNODE, fixed(ListNodesWithoutHeatNode), true, X, text(1192)});
        add({P::RNODE, fixed(ListReactionNodes), true, X, text(1199)});
        // ItemIndex is a reactor number here and in the two entries that follow. This one offers
        // what the reactor lacks, the others what it holds.
        add({P::NREAC, [](const Request& r) { return ListReactionsNotInReactor(r.ItemIndex); }, true, X, text(1137)});
        add({P::NR, [](const Request& r) { return ListReactorReactions(r.ItemIndex); }, true, X, {C::ReactorNode, 646}});
        add({P::RE, [](const Request& r) { return ListReactorReactions(r.ItemIndex); }, true, X, {C::ReactorNode, 646}});
        add({P::PT, fixed(ListHeatTransferNodes), true, X, text(2266)});

        // Fixed choices.
        add({P::PASS, [](const Request&) { return ListTubePassOptions([](int n) { return GetText(n); }); }, true, X,
             text(913), PickAnswer::RowPosition});
        add({P::WB, fixed(ListWaterKinds), false, X, text(2295)});
        add({P::TP, fixed(ListMeasurementTypes), true, X, text(878)});
        add({P::TPZ, fixed(ListMeasurementTypesWithZero), true, X, text(878)});
        add({P::FTP, fixed(ListHeatFunctionForms), true, X, text(847)});
        add({P::VTP, [](const Request&) { return ListUnitQuantities(false); }, false, X, text(1790)});
        // Both quantity lists pass false and so leave out the U row.
        add({P::VTPStar, [](const Request&) { return ListUnitQuantities(false); }, false, O, text(1790)});
        add({P::SFT, fixed(ListFlowBases), false, X, text(2122)});
        // The first row stands for the average; its ID is blanked when shown.
        add({P::LV, [](const Request&) { return choices({{"A", 1971}, {"L", 1972}}); }, false, X, text(1973)});
        add({P::TIV, fixed(ListImportVariableKinds), false, X, text(589)});
        add({P::GE, fixed(ListGrossErrorLevels), false, X, text(1625)});
        add({P::MUM, [](const Request&) { return choices({{"0", 584}, {"1", 585}, {"2", 586}}); }, false, X,
             {C::Dots, 583}});
        add({P::TASKVAR, [](const Request&) { return ListTaskVariableKinds(true); }, false, X, text(589)});
        // Same list as TASKVAR without the concentrations row.
        add({P::AVGVAR, [](const Request&) { return ListTaskVariableKinds(false); }, false, X, text(589)});
        // Passing false leaves out EPS, so six kinds are offered.
        add({P::STRAPVAR, [](const Request&) { return ListStrapVariableKinds(false); }, false, X, text(589)});
        // A list of one row, with no caption.
        add({P::QMINU, [](const Request&) { return choices({{"1", 1168}}); }, false, X, none});

        // Units (never sorted).
        add({P::MFU, rateUnits("M"), false, X, unit(1575)});
        add({P::MFUStar, rateUnits("M"), false, O, unit(1575)});
        add({P::REU, rateUnits("R"), false, X, text(2019)});
        add({P::MFUPlusMLFU, massAndMolarRates, false, X, unit(163)});
        add({P::MFUPlusMLFUStar, massAndMolarRates, false, O, unit(163)});
        add({P::HFU, rateUnits("H"), false, X, unit(1577)});
        // For heat flow the star adds the empty row and the tilde the other one, while the star of
        // MFU adds the other row. The suffix alone does not tell which row is added.
        add({P::HFUStar, rateUnits("H"), false, E, unit(1577)});
        add({P::HFUTilde, rateUnits("H"), false, O, unit(1577)});
        add({P::CU, unitsOf("C"), false, X, unit(188)});
        add({P::CUStar, unitsOf("C"), false, O, unit(188)});
        add({P::TU, unitsOf("T"), false, X, unit(1578)});
        add({P::TUStar, unitsOf("T"), false, O, unit(1578)});
        add({P::PU, unitsOf("P"), false, X, unit(1579)});
        add({P::PUStar, unitsOf("P"), false, O, unit(1579)});
        add({P::XU, unitsOf("X"), false, X, unit(1580)});
        add({P::XUStar, unitsOf("X"), false, O, unit(1580)});
        add({P::MU, amountUnits, false, X, unit(1780)});
        add({P::MUStar, amountUnits, false, OU, unit(1780)});
        // MLU uses the same list function as MU. The units offered follow the caller's current
        // unit, so only the caption tells the two apart.
        add({P::MLU, amountUnits, false, X, unit(1715)});
        add({P::MLUStar, amountUnits, false, OU, unit(1715)});
        add({P::VLU, unitsOf("VL"), false, X, unit(1781)});
        add({P::VLUStar, unitsOf("VL"), false, OU, unit(1781)});
        add({P::CTU, unitsOf("CT"), false, X, unit(1858)});
        add({P::CTUStar, unitsOf("CT"), false, OU, unit(1858)});
        // Shares caption text 1781 with VLU but asks for quantity "V" instead of "VL".
        add({P::VU, unitsOf("V"), false, X, unit(1781)});
        add({P::VUStar, unitsOf("V"), false, OU, unit(1781)});
        add({P::DVU, unitsOf("DV"), false, X, unit(1786)});
        add({P::DVUStar, unitsOf("DV"), false, OU, unit(1786)});
        add({P::DU, unitsOf("D"), false, X, unit(1785)});
        add({P::DUStar, unitsOf("D"), false, OU, unit(1785)});
        add({P::HU, unitsOf("H"), false, X, unit(1787)});
        add({P::HUStar, unitsOf("H"), false, OU, unit(1787)});
        // The plain code has no caption, while its star form has one.
        add({P::SEU, unitsOf("SE"), false, X, none});
        add({P::SEUStar, unitsOf("SE"), false, OU, unit(1105)});
        add({P::HTCU, unitsOf("HTC"), false, X, unit(1290)});
        add({P::HTCUStar, unitsOf("HTC"), false, OU, unit(1290)});
        add({P::LU, unitsOf("L"), false, X, unit(1782)});
        add({P::LUStar, unitsOf("L"), false, OU, unit(1782)});
        add({P::AU, dimensionless, false, X, unit(0)});
        add({P::AUStar, dimensionless, false, OU, unit(0)});
        // AU and UU are alike in everything but the code: one dimensionless row "1", and 0 as the
        // text number of the caption.
        add({P::UU, dimensionless, false, X, unit(0)});
        add({P::UUStar, dimensionless, false, OU, unit(0)});

        // Functions and property methods.
        add({P::F, fixed(ListFunctionsAndWaterMethods), false, X, text(1847)});
        add({P::FPlus, fixed(ListFunctionsAndMethodsF2), false, X, text(1847)});
        // Same list as F+, but the answer is the row position, so a change in the order of the
        // rows changes the answer.
        add({P::EM, fixed(ListFunctionsAndMethodsF2), false, X, text(1847), PickAnswer::RowPosition});
        add({P::F4, fixed(ListMethodsF4), false, X, none});
        add({P::F4Star, fixed(ListMethodsF4), false, E, none});
        add({P::PM, fixed(ListStreamModels), false, X, text(1860)});
        add({P::PMStar, fixed(ListStreamModels), false, E, text(1860)});
        add({P::ASME, fixed(ListPropertyMethods), false, X, none});
        // The three function lists bring their own blank first row when they are not empty, so
        // they ask for no extra row.
        add({P::UF, fixed(ListPreprocessingFunctions), true, X, text(1886)});
        add({P::UF2, fixed(ListPostprocessingFunctions), true, X, text(1886)});
        add({P::UF3, fixed(ListUserFunctions), true, X, text(1886)});

        // Results of the last run.
        for (const PickCode code : {P::EP, P::PS})
            add({code, [](const Request&) { return computed(false); }, false, X, text(1084), PickAnswer::HiddenNumber});
        // These two show the filtered form of the list that EP and PS show in full; the answer is
        // taken in the same way.
        for (const PickCode code : {P::EPMinus, P::PSMinus})
            add({code, [](const Request&) { return computed(true); }, false, X, text(1084), PickAnswer::HiddenNumber});
        add({P::PSN, [](const Request&) { return ListVariablesWithStatus(QStringLiteral("N")); }, false, X, text(130),
             PickAnswer::VariableKind});
        add({P::PSM, [](const Request&) { return ListVariablesWithStatus(QStringLiteral("M")); }, false, X, text(129),
             PickAnswer::VariableKind});
        add({P::MVAR, [](const Request& r) { return ListMeasuredReferences(r.ItemIndex); }, true, X, text(2127)});
        // Differs from MVAR only in the extra row; both pass the request's ItemIndex on to the
        // list.
        add({P::MVARStar, [](const Request& r) { return ListMeasuredReferences(r.ItemIndex); }, true, EN, text(2127)});

        // Data sources, history, variants, files and printers.
        add({P::DS, fixed(ListSourceIds), true, X, text(719)});
        add({P::DSStar, fixed(ListSourceIds), true, E, text(719)});
        // DS and DS* list bare IDs in one column, while this list adds a description of each
        // source.
        add({P::DSPlus, fixed(ListSources), true, X, text(719)});
        add({P::TDS, fixed(ListUsedSources), true, X, text(719)});
        add({P::ET, fixed(ListTargets), true, X, text(1510)});
        add({P::ETStar, fixed(ListTargets), true, EN, text(1510)});
        // Servers that can hold the shared history: SQL Server and PostgreSQL sources.
        add({P::SQL, [](const Request&) { return ListSqlServerSources(QStringLiteral("SQL,PGS")); }, true, EN,
             literal("SQL Server")});
        // The same servers as SQL, without the extra row and without a caption.
        add({P::SQLMinus, [](const Request&) { return ListSqlServerSources(QStringLiteral("SQL,PGS")); }, true, X, none});
        add({P::HST, fixed(ListHistoryTasks), true, X, literal("History")});
        add({P::VARI, [](const Request&) { return ListVariants(false); }, false, X, text(2051)});
        // Includes the base task's row with ID "0"; as the list is not sorted, that row stays on
        // top.
        add({P::VARI0, [](const Request&) { return ListVariants(true); }, false, X, text(2051)});
        add({P::QIR, fixed(ListWhatIfTasks), false, X, none});
        // Must stay unsorted so that the row offering the next case number remains first.
        add({P::SIM, fixed(ListSimulationChoices), false, X, text(2249)});
        add({P::PRN, fixed(ListPrinters), true, X, literal("Printer")});

        // Reference databases.
        add({P::DC, fixed(ListCriticalDataCompounds), true, X, paren(126, 879)});
        add({P::DCStar, fixed(ListCriticalDataCompounds), true, E, paren(126, 879)});
        add({P::CA, fixed(ListFormationHeatCompounds), true, X, text(126)});
        add({P::CAStar, fixed(ListFormationHeatCompounds), true, E, text(126)});
        add({P::DCA, fixed(ListCompoundNames), true, X, text(126)});
        add({P::DCAStar, fixed(ListCompoundNames), true, E, text(126)});
        add({P::NMAStar, fixed(ListPureComponents), true, E, text(126)});
        add({P::EA, fixed(ListElements), true, X, text(1859)});
        add({P::EAStar, fixed(ListElements), true, E, text(1859)});
        // The tables of the straps are stored as those of the tanks.
        const std::tuple<PickCode, const char*, int> tables[] = {
            {P::STRP, "TANK", 1742}, {P::DENS, "DENS", 1902}, {P::VISC, "VISC", 1903}, {P::AUX, "AUX", 1867}};
        for (const auto& [code, table, caption] : tables) {
            // The lambda needs a copy of its own: a structured binding cannot be captured directly
            // in C++17, and a QString held by value does not depend on the loop.
            const QString name = QString::fromLatin1(table);
            add({code, [name](const Request&) { return ListAuxiliaryTableIds(name); }, false, X, text(caption)});
        }
        add({P::IMG, images, false, X, none});
        return k;
    }();
    return table;
}

const QHash<int, const PickKind*>& kindIndex()
{
    // Calling kindTable here makes sure the table is complete before its addresses are taken. If a
    // code were entered twice, insert would keep the later entry.
    static const QHash<int, const PickKind*> index = [] {
        QHash<int, const PickKind*> h;
        for (const PickKind& k : kindTable())
            h.insert(int(k.code), &k);
        return h;
    }();
    return index;
}

}  // namespace

// Returns null for a code without an entry, such as PickCode::None or PickCode::MTAG, so the
// result needs a check before use. A found pointer stays valid while the program runs.
const PickKind* FindPickKind(PickCode code)
{
    return kindIndex().value(int(code), nullptr);
}

// Lists the codes in table order. It is shorter than AllPickCodes, since MTAG and TCH, for
// example, have no entry here.
QList<PickCode> PickKindCodes()
{
    QList<PickCode> codes;
    for (const PickKind& k : kindTable())
        codes.append(k.code);
    return codes;
}

}  // namespace voran
