// The grid tables of the import and export dialogs: the whole task and the
// variables of one stream, node or exchanger, the rows of concentrations,
// reactions and QMIN, both grids of a kind for the definitions workbook, and
// the completeness checks of a row.

#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "core/task/node_incidence.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "exchange/variable_listings.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// N1 mixes FEED and STEAM into MID, which exchanger E1 cools against FEED;
// N2 (a reaction node) turns MID into OUT, whose composition is MID's;
// N3 is a reaction node under an element balance. Heat node on N1.
class VariableListings : public ::testing::Test {
protected:
    void SetUp() override
    {
        gTask = gTaskEmpty;
        gEdit = EditContext {};
        test::recorder().clear();
        TaskModel& t = gTask;
        t.Units.FlowRate = QStringLiteral("T/H");
        t.Units.Concentration = QStringLiteral("%");
        t.Units.Temperature = QStringLiteral("C");
        t.Units.Pressure = QStringLiteral("BAR");
        t.Units.Energy = QStringLiteral("GJ");
        t.Units.Length = QStringLiteral("MM");
        t.Target = QStringLiteral("PLANTDB");
        test::AddComponent(QStringLiteral("WATER"), QString());
        test::AddComponent(QStringLiteral("SALT"), QString());
        n1_ = test::AddNode(QStringLiteral("N1"), QString());
        n2_ = test::AddNode(QStringLiteral("N2"), QString());
        n3_ = test::AddNode(QStringLiteral("N3"), QString());
        feed_ = test::AddStream(QStringLiteral("FEED"), 0, n1_);
        steam_ = test::AddStream(QStringLiteral("STEAM"), 0, n1_);
        mid_ = test::AddStream(QStringLiteral("MID"), n1_, n2_);
        out_ = test::AddStream(QStringLiteral("OUT"), n2_, 0);
        heat_ = test::AddStream(QStringLiteral("DUTY"), n3_, 0);
        t.Energy[heat_] = 1;
        t.Master[out_] = mid_;
        test::SetStreamValue(feed_, QStringLiteral("M"), 12.5, 0.25, QString());
        t.Streams.Source[feed_] = QStringLiteral("PI:FI101[T/H]2L[S<2>]");
        t.Streams.ExportTag[feed_] = QStringLiteral("FX101[KG/S]");
        t.Streams.Source[steam_] = QStringLiteral("?:?[?][S<1>]");
        t.Streams.ExportTag[steam_] = QStringLiteral("NO-BRACKET");
        tb_ = test::AddVariable(t.Temperatures, QStringLiteral("TB"), QStringLiteral("M"), 80, 1, QString());
        ta_ = test::AddVariable(t.Temperatures, QStringLiteral("TA"), QStringLiteral("N"), 0, 0, QString());
        tc_ = test::AddVariable(t.Temperatures, QStringLiteral("TC"), QStringLiteral("M"), 20, 0, QString());
        test::AddVariable(t.Pressures, QStringLiteral("PZ"), QStringLiteral("N"), 5, 0, QString());
        test::AddVariable(t.Pressures, QStringLiteral("PA"), QStringLiteral("M"), 6, 0.1, QString());
        test::AddVariable(t.Roughnesses, QStringLiteral("EPS1"), QStringLiteral("F"), 0.05, 0, QString());
        t.PipeRoughness[feed_] = 1;
        t.PipeTemperature1[feed_] = tc_;
        t.PipeTemperature2[feed_] = tc_;
        t.Nodes.PressureVar[n1_] = 2;

        // Concentrations: FEED's own, MID's, which OUT shares.
        ComponentList& c = t.Components;
        c.ConcType(mid_, 1) = QStringLiteral("m");
        c.ConcMeasured(mid_, 1) = 96.5;
        c.ConcMaxError(mid_, 1) = 0.5;
        c.ConcSource(mid_, 1) = QStringLiteral("LAB:W-MID[%]");
        c.ConcType(mid_, 2) = QStringLiteral("N");
        c.ConcMeasured(mid_, 2) = 3.5;
        c.ConcExportTag(out_, 2) = QStringLiteral("SALT-OUT[PPM]");
        c.ConcExportTag(mid_, 2) = QStringLiteral("SALT-MID[%]");

        // E1: MID hot from TA to TB, FEED cold from TC to TB.
        t.Exchangers.Count = 1;
        t.HeatNodes.Count = 1;
        t.Reactions.Count = 2;
        t.Reactors.Count = 2;
        ResizeModelArrays();
        BuildNodeIncidence();
        ResizeHeatNodeArrays(1);
        ResizeHeatNodeStreamTable(1, t.Streams.Count);
        ExchangerList& e = t.Exchangers;
        e.Id[1] = QStringLiteral("E1");
        e.HotStream[1] = mid_;
        e.ColdStream[1] = feed_;
        e.HotIn(1, kEndTemperature) = ta_;
        e.HotOut(1, kEndTemperature) = tb_;
        e.ColdIn(1, kEndTemperature) = tc_;
        e.ColdOut(1, kEndTemperature) = tb_;
        e.HeatDuty[1] = 1.25;
        e.Htc[1] = 350;
        e.HeatDutyTag[1] = QStringLiteral("QE1[GJ/H]");
        e.HtcTag[1] = QStringLiteral("KE1[KW/M2K]");
        // Every stream of N1 at TB, but the one at TA.
        t.HeatNodes.Node[1] = n1_;
        for (int k = 1; k <= t.Nodes.StreamCount[n1_]; ++k)
            t.HeatNodes.StreamVars(1, k, kEndTemperature) = k == 2 ? ta_ : tb_;

        t.Reactions.Name[1] = QStringLiteral("R1");
        t.Reactions.Name[2] = QStringLiteral("R2");
        ReactorList& r = t.Reactors;
        r.Node[1] = n2_;
        r.ReactionCount[1] = 2;
        r.Reactions(1, 1) = 2;
        r.Reactions(1, 2) = 1;
        r.Extent(1, 1) = 1.23456789;
        r.Extent(1, 2) = -0.5;
        r.ExtentTag(1, 1) = QStringLiteral("X-R2[KMOL/H]");
        r.Node[2] = n3_;
        r.InvariantBalance[2] = 1;
        t.QminTag = QStringLiteral("QMIN-TAG[1]");
    }
    void TearDown() override
    {
        gTask = gTaskEmpty;
        gEdit = EditContext {};
    }

    static StringTable grid(bool import, const QString& kind, int scope, int object, const QStringList& names)
    {
        gEdit.Mode = scope;
        StringTable table;
        BuildVariableGridRows(import, ParseKind(kind), object, names, table);
        return table;
    }
    // Column 0 of each row.
    static QStringList firstColumn(const StringTable& table)
    {
        QStringList out;
        for (int r = 0; r <= table.Upper1(); ++r)
            out.append(table.At(r, 0));
        return out;
    }
    static QStringList pressureNames()
    {
        return {QString(), QStringLiteral("PZ"), QStringLiteral("PA")};
    }

    int n1_ = 0, n2_ = 0, n3_ = 0;
    int feed_ = 0, steam_ = 0, mid_ = 0, out_ = 0, heat_ = 0;
    int ta_ = 0, tb_ = 0, tc_ = 0;
};

TEST_F(VariableListings, WholeTaskGridsListEveryVariableInNameOrder)
{
    const StringTable import = grid(true, QStringLiteral("P"), kScopeTask, 0, pressureNames());
    ASSERT_EQ(import.Upper2() + 1, kImportGridColumns);
    EXPECT_EQ(firstColumn(import), QStringList({"PA", "PZ"}));
    EXPECT_EQ(TableRow(import, 0), QStringList({"PA", "M", "6", ".1", "", "", "", "", "", ""}));
    EXPECT_EQ(TableRow(import, 1), QStringList({"PZ", "N", "5", "", "", "", "", "", "", ""}));

    const StringTable exported = grid(false, QStringLiteral("P"), kScopeTask, 0, pressureNames());
    EXPECT_EQ(exported.Upper2() + 1, kExportGridColumns);
    EXPECT_EQ(firstColumn(exported), QStringList({"PA", "PZ"}));

    // A task without pressures: one empty row of each width.
    const StringTable none = grid(true, QStringLiteral("P"), kScopeTask, 0, QStringList{QString()});
    EXPECT_TRUE(IsEmptyTable(none));
    EXPECT_EQ(none.Upper1(), 0);
    EXPECT_EQ(none.Upper2() + 1, kImportGridColumns);
    EXPECT_EQ(grid(false, QStringLiteral("P"), kScopeTask, 0, QStringList{QString()}).Upper2() + 1,
              kExportGridColumns);

    // Only reaction nodes with listed reactions.
    const QStringList nodes{QString(), "N3", "N2", "N1"};
    EXPECT_EQ(firstColumn(grid(true, QStringLiteral("RE"), kScopeTask, 0, nodes)), QStringList({"N2"}));
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(VariableListings, ObjectScopesListTheVariablesOfTheirObjectOnce)
{
    const QStringList temperatures{QString(), "TB", "TA", "TC"};
    struct Case {
        int scope, object;
        const char* kind;
        QStringList rows;  // "" the empty table
        int beeps;
    } cases[] = {
        {kScopeNode, n1_, "T", {"TA", "TB"}, 0},          // TB of three streams once
        {kScopeNode, n1_, "P", {"PA"}, 0},                // the node's own pressure
        {kScopeNode, n1_, "S", {"FEED", "MID", "STEAM"}, 0},
        {kScopeNode, n2_, "RE", {"N2"}, 0},
        {kScopeNode, n3_, "RE", {""}, 0},                 // an element balance
        {kScopeNode, n1_, "EPS", {""}, 1},
        {kScopeExchanger, 1, "S", {"FEED", "MID"}, 0},    // hot and cold, in name order
        {kScopeExchanger, 1, "T", {"TA", "TB", "TC"}, 0},
        {kScopeExchanger, 1, "Q", {"E1"}, 0},
        {kScopeExchanger, 1, "EPS", {""}, 1},
        {kScopeStream, feed_, "EPS", {"EPS1"}, 0},
        {kScopeStream, feed_, "T", {"TC"}, 0},            // both pipe ends at TC
        {kScopeStream, feed_, "P", {""}, 1},
        {kScopeStream, feed_, "X", {""}, 1},
        {kScopeStream, feed_, "V", {""}, 0},
        {7, feed_, "T", {""}, 1},                         // no such scope
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("scope %1 %2").arg(c.scope).arg(c.kind).toStdString());
        test::recorder().clear();
        const StringTable table = grid(true, c.kind, c.scope, c.object, temperatures);
        EXPECT_EQ(firstColumn(table), c.rows);
        EXPECT_EQ(test::recorder().beeps, c.beeps);
    }
    // The unsorted lists keep element 0 empty.
    EXPECT_EQ(ListNodeVariables(n1_, Kind::T, false), QStringList({"", "TB", "TA"}));
    EXPECT_EQ(ListNodeVariables(n1_, Kind::IMB, true), QStringList({"N1"}));
    EXPECT_EQ(ListNodeVariables(n3_, Kind::IMB, true), QStringList({""}));  // only an energy stream
}

TEST_F(VariableListings, DefinitionsAndExportTagsFillTheirColumns)
{
    gEdit.Mode = kScopeTask;
    // A definition with source, tag, unit, threshold, flag and expression.
    EXPECT_EQ(BuildVariableGridRow(true, Kind::S, "FEED"),
              QStringList({"FEED", "M", "12.5", ".25", "PI", "FI101", "T/H", "2", "L", "[S<STEAM>]"}));
    // The source "?" shows only its expression.
    EXPECT_EQ(BuildVariableGridRow(true, Kind::S, "STEAM"),
              QStringList({"STEAM", "N", "0", "", "", "", "", "", "", "[S<FEED>]"}));
    // Export: the task's target, the tag and its unit; a tag without a unit
    // bracket does not split.
    EXPECT_EQ(BuildVariableGridRow(false, Kind::S, "FEED").mid(4, 3), QStringList({"PLANTDB", "FX101", "KG/S"}));
    EXPECT_EQ(BuildVariableGridRow(false, Kind::S, "STEAM").mid(4, 3), QStringList({"", "", ""}));
    // Heat duty and coefficient: type N, the value, HTC units in watt form.
    EXPECT_EQ(BuildVariableGridRow(false, Kind::Q, "E1").mid(0, 7),
              QStringList({"E1", "N", "1.25", "", "PLANTDB", "QE1", "GJ/H"}));
    EXPECT_EQ(BuildVariableGridRow(false, Kind::HTC, "E1").mid(0, 7),
              QStringList({"E1", "N", "350", "", "PLANTDB", "KE1", "KW/M2K"}));
    EXPECT_EQ(BuildVariableGridRow(true, Kind::HTC, "E1").mid(4), QStringList(6));
    // Other kinds, and unknown names, give the name only.
    EXPECT_EQ(BuildVariableGridRow(true, Kind::RE, "N2"), QStringList({"N2", "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(BuildVariableGridRow(true, Kind::T, "NOPE"), QStringList({"NOPE", "", "", "", "", "", "", "", "", ""}));
}

TEST_F(VariableListings, ConcentrationReactionAndQminRows)
{
    // OUT shows MID's concentrations with its own export tags.
    StringTable table;
    ListComponentMeasurements(true, out_, table);
    ASSERT_EQ(table.Upper1(), 1);
    EXPECT_EQ(TableRow(table, 0), QStringList({"WATER", "M", "96.5", ".5", "LAB", "W-MID", "%", "", "", ""}));
    EXPECT_EQ(TableRow(table, 1), QStringList({"SALT", "N", "3.5", "", "", "", "", "", "", ""}));
    ListComponentMeasurements(false, out_, table);
    EXPECT_EQ(TableRow(table, 1), QStringList({"SALT", "N", "3.5", "", "PLANTDB", "SALT-OUT", "PPM"}));
    ListComponentMeasurements(true, heat_, table);
    EXPECT_TRUE(IsEmptyTable(table));

    // Reactions in the node's order, extents rounded to 6 decimals.
    ListReactionGridRows(false, n2_, table);
    ASSERT_EQ(table.Upper1(), 1);
    EXPECT_EQ(TableRow(table, 0), QStringList({"R2", "N", "1.234568", "", "PLANTDB", "X-R2", "KMOL/H"}));
    EXPECT_EQ(TableRow(table, 1), QStringList({"R1", "N", "-.5", "", "", "", ""}));
    StringTable none;
    ListReactionGridRows(true, n1_, none);
    EXPECT_TRUE(IsEmptyTable(none));
    EXPECT_EQ(none.Upper2() + 1, kImportGridColumns);

    ListQminGridRow(false, table);
    EXPECT_EQ(TableRow(table, 0), QStringList({"QMIN", "N", "1", "", "PLANTDB", "QMIN-TAG", "1"}));
    ListQminGridRow(true, table);
    EXPECT_EQ(TableRow(table, 0), QStringList({"QMIN", "N", "1", "", "", "", ""}));

    // Node imbalances have no rows; asked for a node, a beep.
    test::recorder().clear();
    ListNodeGridRows(false, n1_, table);
    EXPECT_TRUE(IsEmptyTable(table));
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(VariableListings, DefinitionsOfAKindGiveBothGridsAndTheMoreFlag)
{
    gEdit.Mode = kScopeTask;
    gEdit.GridKind = QStringLiteral("IMB");
    StringTable table, other;
    EXPECT_TRUE(ListVariableDefinitionsOfKind(true, Kind::S, table, other));  // concentrations follow
    EXPECT_EQ(table.Upper2() + 1, kImportGridColumns);
    EXPECT_EQ(other.Upper2() + 1, kExportGridColumns);
    EXPECT_EQ(firstColumn(table), QStringList({"DUTY", "FEED", "MID", "OUT", "STEAM"}));
    EXPECT_EQ(firstColumn(other), firstColumn(table));
    EXPECT_FALSE(ListVariableDefinitionsOfKind(false, Kind::T, table, other));
    EXPECT_EQ(table.Upper2() + 1, kExportGridColumns);
    EXPECT_EQ(other.Upper2() + 1, kImportGridColumns);
    EXPECT_TRUE(ListVariableDefinitionsOfKind(true, Kind::RE, table, other));
    EXPECT_EQ(firstColumn(table), QStringList({"N2"}));
    EXPECT_TRUE(ListVariableDefinitionsOfKind(true, Kind::IMB, table, other));
    EXPECT_EQ(firstColumn(table), QStringList({"N1", "N2", "N3"}));
    EXPECT_FALSE(ListVariableDefinitionsOfKind(true, Kind::QMIN, table, other));
    EXPECT_EQ(TableRow(other, 0).mid(5, 2), QStringList({"QMIN-TAG", "1"}));
    EXPECT_FALSE(ListVariableDefinitionsOfKind(true, Kind::None, table, other));
    EXPECT_TRUE(IsEmptyTable(table));

    QStringList tags, thresholds, expressions;
    ListDefinitionTags(tags, thresholds, expressions);
    ASSERT_FALSE(tags.isEmpty());
    EXPECT_EQ(tags.first(), "FI101");
    EXPECT_EQ(thresholds.first(), "2");
}

TEST_F(VariableListings, RowChecksMarkTheCellToComplete)
{
    TaskModel& t = gTask;
    test::SetStreamValue(mid_, QStringLiteral("N"), 0, 0, QString());
    struct Case {
        const char* kind;
        int index;
        int column;
    } cases[] = {
        {"S", 1, -1},   // measured with its error
        {"S", 3, -1},   // an unmeasured flow may be zero
        {"T", 1, -1},   // TB measured, error 1
        {"T", 2, 2},    // TA unmeasured at zero
        {"T", 3, 3},    // TC measured without error
        {"P", 1, -1},   // unmeasured but not zero
        {"RE", 1, -1},
        {"Q", 1, -1},
        {"HTC", 1, -1},
    };
    for (const Case& c : cases) {
        int column = 99;
        EXPECT_EQ(IsVariableRowComplete(ParseKind(QLatin1String(c.kind)), c.index, column), c.column < 0) << c.kind << c.index;
        EXPECT_EQ(column, c.column) << c.kind << c.index;
    }
    t.Components.ConcMaxError(mid_, 1) = 0;
    t.Components.ConcMeasured(mid_, 2) = 0;
    const struct {
        const char* kind;
        int stream, component, column;
    } components[] = {
        {"S", mid_, 1, 3},   // measured without error
        {"S", mid_, 2, 2},   // unmeasured at zero: no flow exception here
        {"S", out_, 1, -1},  // OUT takes MID's composition
        {"C", out_, 1, 3},
        {"RE", mid_, 1, -1},
    };
    for (const auto& c : components) {
        int column = 99;
        EXPECT_EQ(IsComponentRowComplete(ParseKind(QLatin1String(c.kind)), c.stream, c.component, column), c.column < 0)
            << c.kind << c.stream << c.component;
        EXPECT_EQ(column, c.column) << c.kind << c.stream << c.component;
    }
}

}  // namespace
}  // namespace voran
