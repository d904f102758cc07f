// The item picker's lists by kind code over the fixture task: columns, order,
// extra rows and captions; the preselected row; the answer of a taken row;
// the copy menu and the reference mode.
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "solver/equation_system.h"
#include "selection/selection_fixture.h"
#include "support/test_env.h"
#include "ui/equations/selection/pick_list.h"
#include "ui/equations/selection/selection_lists.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Reads column 0 of every row from top to bottom. Upper1() is the last row index, not a count, so
// the bound is inclusive.
QStringList Ids(const StringTable& table)
{
    QStringList ids;
    for (int r = 0; r <= table.Upper1(); ++r)
        ids.append(table(r, 0));
    return ids;
}

// The kind goes through ParsePickCode, so a mistyped one raises no error here: it becomes
// PickCode::None and later gives the empty list.
SelectionRequest Request(const QString& kind, const QString& id = QString(), int itemIndex = 0)
{
    SelectionRequest r;
    r.Code = ParsePickCode(kind);
    r.Id = id;
    r.ItemIndex = itemIndex;
    return r;
}

PickList Pick(const QString& kind, const QString& id = QString(), int itemIndex = 0)
{
    return BuildPickList(Request(kind, id, itemIndex));
}

class PickListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tests change the global task in place, for example EmptyLists sets the temperature
        // count to 0, so it is built afresh before each one.
        test::BuildSelectionFixture();
        // Taking a component writes this global and the copy menu reads it, so a value left from
        // an earlier test would turn up in the expected references.
        gLastPickedId.clear();
    }
};

// One request and the list expected for it. All three request values matter: the kind selects the
// list, the unit kinds read an amount from id, and MS, NREAC and NR are asked with item index 1.
struct KindCase {
    const char* kind;
    const char* id;
    int itemIndex;
    int columns;
    QStringList ids;  // the IDs of every row as shown
};

}  // namespace

// Each case lists every row the picker shows, so that the order, the extra
// rows and the blank last row are all checked.
TEST_F(PickListTest, ListsByKind)
{
    const QString other = QStringLiteral("<...>");
    const KindCase cases[] = {
        // "*" sorts its empty row first; "~" sorts "<...>" between digit-led
        // and letter-led names and ends with one blank row.
        {"T", "", 0, 2, {"10T", "IDT3", "T1", "T1ID", "id4"}},
        {"T*", "", 0, 2, {"", "10T", "IDT3", "T1", "T1ID", "id4"}},
        {"T~", "", 0, 2, {"10T", other, "IDT3", "T1", "T1ID", "id4", ""}},
        {"S", "", 0, 2, {"2A", "H1", "S1", "S4", "ST", "b3"}},
        {"S~", "", 0, 2, {"2A", other, "H1", "S1", "S4", "ST", "b3", ""}},
        {"MF", "", 0, 2, {"2A", "S1", "S4", "b3"}},
        {"MF+", "", 0, 2, {"2A", "S1", "S4", "ST", "b3"}},
        {"MF~", "", 0, 2, {"2A", other, "S1", "S4", "b3"}},
        {"HF", "", 0, 2, {"H1"}},
        {"HF~", "", 0, 2, {"<...>", "H1"}},
        {"MS", "", 1, 2, {"2A", "ST", "b3"}},
        {"MCMS", "", 0, 2, {"2A", "S1", "b3"}},
        {"C", "", 0, 2, {"N2", "W"}},
        {"N", "", 0, 2, {"N1", "N2", "N3", "N5", "N6"}},
        {"RN", "", 0, 1, {"N5"}},
        {"RNODE", "", 0, 2, {"N1", "N2", "N3", "N6"}},
        {"HNODE", "", 0, 2, {"N2", "N3", "N5"}},
        {"NREAC", "", 1, 2, {"R2"}},
        {"NR", "", 1, 2, {"R1"}},
        {"TID", "", 0, 2, {"IDT3", "id4"}},
        {"TP", "", 0, 2, {"F", "M", "N"}},
        {"TPZ", "", 0, 2, {"F", "M", "N", "Z"}},
        {"WB", "", 0, 2, {"H2O", "BRINE"}},
        {"SFT", "", 0, 2, {"0", "1", "2", "3"}},
        {"LV", "", 0, 2, {"", "L"}},
        {"GE", "", 0, 2, {"0.001", "0.1"}},
        {"MUM", "", 0, 2, {"0", "1", "2"}},
        {"QMINU", "", 0, 2, {"1"}},
        {"TASKVAR", "", 0, 2, {"MF", "HF", "C", "T"}},
        {"AVGVAR", "", 0, 2, {"MF", "HF", "T"}},
        {"TIV", "", 0, 2, {"S", "T"}},
        {"AU*", "", 0, 2, {"1", other}},
        {"CU*", "", 0, 2, {"%", "%/100", "PPT", "PPM", other}},
        {"TU", "", 0, 2, {"C", "K", "F", "R"}},
        {"MU", "T/H", 0, 2, {"KG", "T", "KT", "MG", "G", "Q", "LB", "CWT", "MLB", "TON", "TONL", "OZ"}},
        {"MLU*", "KMOL/H", 0, 2, {"KMOL", "KGMOLE", "MOL", "GMOLE", "LBMOLE", other}},
        {"VARI0", "", 0, 3, {"0"}},
        {"SIM", "", 0, 2, {"<1>"}},
        {"DC*", "", 0, 2, {"", ""}},
        {"DS*", "", 0, 1, {"", ""}},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const PickList list = Pick(QString::fromLatin1(c.kind), QString::fromLatin1(c.id), c.itemIndex);
        ASSERT_FALSE(list.empty);
        EXPECT_EQ(list.table.Upper2() + 1, c.columns);
        EXPECT_EQ(Ids(list.table), c.ids);
    }
}

TEST_F(PickListTest, HeatRateUnitsEndWithTheOtherRowUnsorted)
{
    const PickList list = Pick(QStringLiteral("HFU~"));
    const QStringList ids = Ids(list.table);
    ASSERT_GT(ids.size(), 2);
    EXPECT_EQ(ids.first(), QStringLiteral("KJ/S"));
    // In character-code order "<" comes before "K", so a sorted list would put this row ahead of
    // KJ/S. Being last shows that it was appended.
    EXPECT_EQ(ids.last(), QStringLiteral("<...>"));
    EXPECT_EQ(list.table(list.table.Upper1(), 1), GetText(589));
    EXPECT_EQ(ids.count(QStringLiteral("<...>")), 1);
}

TEST_F(PickListTest, MassAndMolarAmountKindsGiveOneListUnderTwoCaptions)
{
    const PickList mass = Pick(QStringLiteral("MU"), QStringLiteral("KG/H"));
    const PickList molar = Pick(QStringLiteral("MLU"), QStringLiteral("KG/H"));
    // Both requests carry KG/H, so the amount in the id decides the units and the kind only
    // decides the caption.
    EXPECT_EQ(mass.table, molar.table);
    EXPECT_NE(PickedItemName(Request(QStringLiteral("MU"))), PickedItemName(Request(QStringLiteral("MLU"))));
    // An unrecognised amount gives the empty list; its "*" form still
    // appends the "<...>" row after the empty row.
    EXPECT_TRUE(Pick(QStringLiteral("MU"), QStringLiteral("XYZ")).empty);
    EXPECT_EQ(Ids(Pick(QStringLiteral("MU*"), QStringLiteral("XYZ")).table), QStringList({"", "<...>"}));
}

// A kind the table does not name, and "T*" without temperatures (no empty
// row after an empty list), give the empty list and its message.
TEST_F(PickListTest, EmptyLists)
{
    gTask.Temperatures.Count = 0;
    for (const char* kind : {"NOSUCH", "t", "T*", "T", "EP", "DS", "PRN", "HST", "VARI", "QIR"}) {
        SCOPED_TRACE(kind);
        EXPECT_TRUE(Pick(QString::fromLatin1(kind)).empty);
    }
    // An empty variable list says where its variables are made.
    EXPECT_EQ(EmptyListMessage(Request(QStringLiteral("T*"))), GetText(134) + QStringLiteral(": ") + GetText(1174) +
                                                                   u'\n' + GetText(9311).arg("Accessories > Temperatures"));
    EXPECT_TRUE(EmptyListMessage(Request(QStringLiteral("TH1"))).endsWith("Accessories > Temperatures."));
    EXPECT_TRUE(EmptyListMessage(Request(QStringLiteral("EPS~"))).endsWith("Accessories > Roughnesses."));
    EXPECT_TRUE(EmptyListMessage(Request(QStringLiteral("V"))).endsWith("Accessories > Auxiliaries."));
    EXPECT_EQ(EmptyListMessage(Request(QStringLiteral("N"))), GetText(50) + QStringLiteral(": ") + GetText(1174));
    EXPECT_EQ(EmptyListMessage(Request(QStringLiteral("NOSUCH"))), GetText(1174));
    // With no name to show, one blank follows the colon instead of two.
    EXPECT_EQ(PickerCaption(Request(QStringLiteral("NOSUCH"))), GetText(1789) + QStringLiteral(": "));
    // A list of the units has no task in the message title.
    EXPECT_TRUE(EmptyListTitle(Request(QStringLiteral("MU*"))).isEmpty());
}

TEST_F(PickListTest, Captions)
{
    struct {
        const char* kind;
        // Names are put together from language texts by number, with the part in brackets in lower
        // case. An empty string means that the kind has no name of its own, and a mark can change
        // that: SEU has none, SEU* has one.
        QString name;
    } cases[] = {
        {"T~", GetText(134)},
        {"TH2", GetText(441) + QStringLiteral(" - ") + GetText(1708)},
        {"DC", GetText(126) + QStringLiteral(" (") + GetText(879).toLower() + QLatin1Char(')')},
        {"MUM", GetText(583) + QStringLiteral("...")},
        {"HFU~", GetText(197) + QStringLiteral(" (") + GetText(1577).toLower() + QLatin1Char(')')},
        {"AU", GetText(197)},
        {"REU", GetText(2019)},
        {"SEU", QString()},
        {"SEU*", GetText(197) + QStringLiteral(" (") + GetText(1105).toLower() + QLatin1Char(')')},
        {"PRN", QStringLiteral("Printer")},
        {"SQL", QStringLiteral("SQL Server")},
        {"MF+M", QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(PickedItemName(Request(QString::fromLatin1(c.kind))), c.name);
    }
    EXPECT_EQ(PickedItemName(Request(QStringLiteral("NR"), QString(), test::kFixtureReactor)),
              GetText(646) + QStringLiteral(" N5"));
    // Two blanks after the colon when there is a name.
    EXPECT_EQ(PickerCaption(Request(QStringLiteral("T"))), GetText(1789) + QStringLiteral(":  ") + GetText(134));
}

// Every kind of the table builds on the fixture without failing, and a
// sorted list is in character-code order apart from the blank last row.
TEST_F(PickListTest, EveryKindBuilds)
{
    QStringList codes;
    for (const PickCode code : PickKindCodes())
        codes.append(PickCodeText(code));
    // A lower bound, so new kinds do not break the test. The next check finds a code listed twice,
    // because a set drops duplicates and would be smaller than the list.
    EXPECT_GE(codes.size(), 140);
    EXPECT_EQ(codes.size(), QSet<QString>(codes.begin(), codes.end()).size());
    for (const QString& code : codes) {
        SCOPED_TRACE(code.toStdString());
        const PickList list = Pick(code, QStringLiteral("KG/H"), 1);
        ASSERT_NE(list.kind, nullptr);
        ASSERT_TRUE(list.table.IsCreated());
        if (list.empty || !list.kind->sorted)
            continue;
        QStringList ids = Ids(list.table);
        // The blank row of a "~" kind is added after sorting: T~ ends with id4 and then an empty
        // ID. Left in, it would sort to the front and fail the comparison. MF~ has no such row, so
        // the ID is tested as well as the mark.
        if (code.endsWith(QLatin1Char('~')) && ids.last().isEmpty())
            ids.removeLast();
        QStringList sorted = ids;
        // QString::compare goes by character code and not by locale, so digits come before
        // capitals and capitals before small letters: 10T, IDT3, T1, T1ID, id4.
        std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b) < 0; });
        EXPECT_EQ(ids, sorted);
    }
}

TEST_F(PickListTest, ColumnWidths)
{
    EXPECT_EQ(Pick(QStringLiteral("T")).widths, QList<int>({2000, 4000}));
    EXPECT_EQ(Pick(QStringLiteral("RN")).widths, QList<int>({3000}));
    EXPECT_EQ(Pick(QStringLiteral("FTP")).widths, QList<int>({300, 5700}));
    // The third width is 0, so the column stays in the table but takes no room on screen.
    EXPECT_EQ(Pick(QStringLiteral("VARI0")).widths, QList<int>({2800, 4300, 0}));
    EXPECT_EQ(PickColumnWidths(PickCode::DCAStar, 2), QList<int>({3500, 1500}));
    EXPECT_EQ(PickColumnWidths(PickCode::QIR, 1), QList<int>({7000}));
}

TEST_F(PickListTest, PreselectedRow)
{
    const StringTable table = Pick(QStringLiteral("T")).table;  // 10T IDT3 T1 T1ID id4
    // The ID is looked up first, in any letter case, and wins over the item index: t1id is row 3
    // although index 1 would mean row 0.
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("t1id"), 1), 3);
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("ID4"), 0), 4);
    // Without a matching ID the item index is used, counted from 1, so 2 gives row 1. Index 0
    // means no item and 6 lies past the five rows, so both give -1.
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("T9"), 2), 1);
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("T9"), 0), -1);
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("T9"), 6), -1);
    EXPECT_EQ(PreselectedRow(table, QStringLiteral("T"), 0), -1);  // whole text only
}

TEST_F(PickListTest, VariablesWithStatusAnswerTheirKind)
{
    const PickList list = Pick(QStringLiteral("PSN"));
    // The IDs of this list are padded display texts, kind first and then the variable, so the
    // searches must match every blank.
    const int concentration = Ids(list.table).indexOf(QStringLiteral(" C   W<S1> "));
    const int extent = Ids(list.table).indexOf(QStringLiteral(" NR  R1<N5> "));
    const int stream = Ids(list.table).indexOf(QStringLiteral(" MF  2A "));
    ASSERT_GE(concentration, 0);
    ASSERT_GE(extent, 0);
    ASSERT_GE(stream, 0);
    EXPECT_EQ(Ids(list.table).indexOf(QStringLiteral(" MF  S1 ")), -1);  // measured

    SelectionRequest r = Request(QStringLiteral("PSN"));
    // The display text is taken apart and turned round: W<S1> is component W in stream S1, and the
    // answer is S1:W. gLastPickedId keeps the form shown in the row.
    TakePickedRow(r, list, concentration);
    EXPECT_EQ(r.ChosenKind, Kind::C);
    EXPECT_EQ(r.Id, QStringLiteral("S1:W"));
    EXPECT_EQ(r.Text, QStringLiteral("Water"));
    EXPECT_EQ(gLastPickedId, QStringLiteral("W<S1>"));

    r = Request(QStringLiteral("PSN"));
    TakePickedRow(r, list, extent);
    EXPECT_EQ(r.ChosenKind, Kind::NR);
    EXPECT_EQ(r.Id, QStringLiteral("N5:R1"));

    r = Request(QStringLiteral("PSN"));
    TakePickedRow(r, list, stream);
    EXPECT_EQ(r.ChosenKind, Kind::MF);
    EXPECT_EQ(r.Id, QStringLiteral("2A"));

    const PickList measured = Pick(QStringLiteral("PSM"));
    EXPECT_TRUE(Ids(measured.table).contains(QStringLiteral(" MF  S1 ")));
    EXPECT_TRUE(Ids(measured.table).contains(QStringLiteral(" C   N2<S1> ")));
    // Reaction extents carry no type: both lists offer them.
    EXPECT_TRUE(Ids(measured.table).contains(QStringLiteral(" NR  R1<N5> ")));
}

TEST_F(PickListTest, ComputedVariablesAreThoseTheLastSolutionDetermined)
{
    EXPECT_TRUE(IsEmptyTable(Pick(QStringLiteral("PS-")).table)) << "no solution yet";

    // Stream 2A and temperature T1ID are determined (in the observable
    // columns 2 and 1); IDT3 is not.
    TaskModel& t = gTask;
    t.Solved = -1;
    t.Streams.Type[2] = QStringLiteral("NO");
    t.Temperatures.Type[2] = QStringLiteral("NN");
    t.Temperatures.Type[4] = QStringLiteral("NO");
    gSolver = EquationSystem {};
    gSolver.UnmeasuredCount = 3;
    gSolver.ObservableCount = 2;
    // Streams count from 1, so element 0 is spare. An entry of 0 marks an item that is no unknown;
    // only stream 2 gets a number.
    gSolver.FlowIndex.assign(std::size_t(t.Streams.Count + 1), 0);
    gSolver.FlowIndex[2] = 1;
    gSolver.TemperatureIndex = {0, 0, 3, 0, 2, 0};
    // Places of the unknowns, from 0: unknown 1 (2A) is at 1 and unknown 2 (T1ID) at 0, which
    // become columns 2 and 1. Unknown 3 (IDT3) is at 2, beyond ObservableCount = 2, so it is not
    // listed. The order is its own inverse, so it would read the same the other way round.
    gSolver.Eliminated.yPosition = {1, 0, 2};
    const StringTable table = Pick(QStringLiteral("PS-")).table;
    // Cleared before the assertions, since a failing ASSERT_EQ leaves the test and would hand this
    // made-up solution to the tests after it.
    gSolver = EquationSystem {};
    ASSERT_EQ(Ids(table), QStringList({" MF  2A ", " T   T1ID "}));
    EXPECT_EQ(table(0, 2), QStringLiteral("2"));
    EXPECT_EQ(table(1, 2), QStringLiteral("1"));
}

TEST_F(PickListTest, AnswersByKind)
{
    SelectionRequest r = Request(QStringLiteral("LV"), QStringLiteral("L"));
    PickList list = BuildPickList(r);
    // Row 0 of LV has a blank ID, so taking it must replace the L of the request with an empty ID
    // while Text still gets a description.
    TakePickedRow(r, list, 0);
    EXPECT_EQ(r.Id, QString());
    EXPECT_EQ(r.Text, GetText(1971));
    TakePickedRow(r, list, 1);
    EXPECT_EQ(r.Id, QStringLiteral("L"));

    r = Request(QStringLiteral("PASS"));
    list = BuildPickList(r);
    // PASS and EM answer with the row number counted from 1 in ItemIndex, so row 3 gives 4 and row
    // 2 gives 3.
    TakePickedRow(r, list, 3);
    EXPECT_EQ(r.ItemIndex, 4);
    r = Request(QStringLiteral("EM"));
    list = BuildPickList(r);
    TakePickedRow(r, list, 2);
    EXPECT_EQ(r.ItemIndex, 3);

    r = Request(QStringLiteral("C"));
    list = BuildPickList(r);
    TakePickedRow(r, list, 1);
    EXPECT_EQ(r.Id, QStringLiteral("W"));
    EXPECT_EQ(gLastPickedId, QStringLiteral("W"));
    // Other kinds leave the last component alone.
    r = Request(QStringLiteral("S"));
    list = BuildPickList(r);
    TakePickedRow(r, list, 0);
    EXPECT_EQ(gLastPickedId, QStringLiteral("W"));

    // The hidden third column of the computed variables answers in ItemIndex.
    PickList computed;
    // EP gives an empty list on the fixture, so a row is made by hand; the bounds (0, 2) are last
    // indexes and give one row of three columns.
    computed.kind = FindPickKind(PickCode::EP);
    computed.table = StringTable(0, 2);
    computed.table(0, 0) = QStringLiteral(" T   T1 ");
    computed.table(0, 2) = QStringLiteral("17");
    r = Request(QStringLiteral("EP"));
    TakePickedRow(r, computed, 0);
    EXPECT_EQ(r.ItemIndex, 17);
}

TEST_F(PickListTest, CopyMenu)
{
    const StringTable streams = Pick(QStringLiteral("MF+")).table;  // 2A S1 S4 ST b3
    SelectionRequest r = Request(QStringLiteral("MF+"));
    CopyMenu menu = BuildCopyMenu(r, streams, 1);
    ASSERT_TRUE(menu.available);
    EXPECT_EQ(menu.firstValue, QStringLiteral("S1"));
    EXPECT_EQ(menu.firstCaption, GetText(1218) + QStringLiteral("  S1"));
    EXPECT_TRUE(menu.showDescription);
    EXPECT_EQ(menu.descriptionValue, QStringLiteral("Feed"));
    EXPECT_FALSE(BuildCopyMenu(r, streams, 0).showDescription);  // 2A has no description

    // Reference mode: a component taken before joins the stream reference;
    // the component is used once.
    gLastPickedId = QStringLiteral("W");
    // Option 1 turns on the reference mode: the copied value becomes a #U:[...] reference instead
    // of the plain ID.
    r.Option = 1;
    menu = BuildCopyMenu(r, streams, 1);
    EXPECT_EQ(menu.firstValue, QStringLiteral("#U:[C<S1:W>]"));
    EXPECT_EQ(menu.firstCaption, GetText(202) + QStringLiteral(":  #U:[C<S1:W>]"));
    EXPECT_TRUE(gLastPickedId.isEmpty());
    // The call before used the component up, so the place after the colon stays empty.
    EXPECT_EQ(BuildCopyMenu(r, streams, 1).firstValue, QStringLiteral("#U:[C<S1:>]"));

    // From here only the code changes. The rows are still the streams, so S1 appears even where
    // the reference names a temperature or a reaction.
    r.Code = ParsePickCode(QStringLiteral("MF"));
    EXPECT_EQ(BuildCopyMenu(r, streams, 1).firstValue, QStringLiteral("#U:[S<S1>]"));
    r.Code = ParsePickCode(QStringLiteral("T"));
    EXPECT_EQ(BuildCopyMenu(r, streams, 1).firstValue, QStringLiteral("#U:[T<S1>]"));
    // For NR the remembered ID goes in front of the row's ID, while for MF+ it goes behind it:
    // N5:S1 against S1:W.
    gLastPickedId = QStringLiteral("N5");
    r.Code = ParsePickCode(QStringLiteral("NR"));
    EXPECT_EQ(BuildCopyMenu(r, streams, 1).firstValue, QStringLiteral("#U:[NR<N5:S1>]"));
    gLastPickedId = QStringLiteral("W");
    r.Code = ParsePickCode(QStringLiteral("C"));
    // C takes the row's ID alone and does not use up the remembered W, as the next check shows.
    EXPECT_EQ(BuildCopyMenu(r, streams, 1).firstValue, QStringLiteral("#U:[C<S1>]"));
    EXPECT_EQ(gLastPickedId, QStringLiteral("W"));
    // A row without ID opens no menu.
    EXPECT_FALSE(BuildCopyMenu(r, Pick(QStringLiteral("T*")).table, 0).available);
}
