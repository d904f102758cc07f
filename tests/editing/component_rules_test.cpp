// The component editor's rules: the check of the database names on the
// record of its entries, the write-back of the list, the concentration types
// of a new component, the questions before one of two components goes and
// the list steps of Add and Delete of the two-grid editors.
#include "core/appinfo/fixed_words.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/task/variable_access.h"
#include "editing/components/component_checks.h"
#include "editing/components/component_entries.h"
#include "editing/components/component_list_edits.h"
#include "editing/grid/list_items.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"
#include "ui/editors/chemical_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// The entries of the task's components as the editor reads them.
ComponentEntries TaskEntries()
{
    // CheckDtbNames quotes both captions in its messages, as in "Name 'C2' - Database:", so they
    // have to be set along with the table.
    ComponentEntries entries;
    entries.components = GetComponentTable();
    entries.nameCaption = QStringLiteral("Name");
    entries.databaseCaption = QStringLiteral("Database");
    return entries;
}

// Gives each test its own chemical database and language texts that read as their number, text 984
// as «984», so the expected messages don't depend on the wording of a language.
class ComponentRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({162, 408, 412, 413, 984, 1611});
        // A fatal failure here makes GoogleTest skip the test body, so no rule is tried without
        // the database; TearDown still runs.
        ASSERT_TRUE(test::MakeChemicalDatabase());
    }
    void TearDown() override
    {
        test::DropChemicalDatabase();
        ResetLanguageTexts();
    }
};

}  // namespace

// CheckDtbNames returns one fault at most, with its row counted from 0, so C2 stands in row 1.
// Blank database names pass only while all are blank; one bound name makes the others required.
TEST_F(ComponentRules, EveryBoundNameIsKnownAndAllOrNoneAreBound)
{
    struct Case {
        QStringList names;
        const char* message;  // "" when the names pass
        int row;
    };
    // With "Natural gas" in C1 the blank C2 counts as missing, which gives row 1. Spaces around a
    // name don't matter, so " Methane " is known.
    const Case cases[] = {
        {{"", ""}, "", 0},
        {{"Methane", "Fuel blend"}, "", 0},
        {{" Methane ", "Natural gas"}, "", 0},
        {{"Natural gas", ""}, "Name 'C2' - Database: \r\n«1611»", 1},
        {{"", "Methane", "Ethane"}, "Name 'C1' - Database: \r\n«1611»", 0},
        {{"Methane", "Nowhere"}, "Name 'C2':\r\n«984»", 1},
        // An unknown name comes before a missing one, wherever it stands.
        {{"", "Methane", "Nowhere"}, "Name 'C3':\r\n«984»", 2},
    };
    for (const Case& c : cases) {
        test::TaskWithComponents(c.names);
        const std::optional<DatabaseNameFault> fault = CheckDtbNames(TaskEntries());
        const QString what = c.names.join(u',');
        // An empty message marks a case that passes; the continue keeps the loop from reading a
        // fault that isn't there.
        if (!*c.message) {
            EXPECT_FALSE(fault) << qPrintable(what);
            continue;
        }
        // ASSERT leaves the whole test, not just this case, because the next lines would read
        // through an empty optional.
        ASSERT_TRUE(fault) << qPrintable(what);
        // The guillemets take two bytes each in UTF-8, which a Latin-1 reading would turn into
        // other characters.
        EXPECT_EQ(fault->message, QString::fromUtf8(c.message)) << qPrintable(what);
        EXPECT_EQ(fault->row, c.row) << qPrintable(what);
    }
}

TEST_F(ComponentRules, TheTaskTakesTheNamesAndDescriptionsOfTheItemRows)
{
    test::TaskWithComponents({"Methane", "", ""});
    ComponentEntries entries = TaskEntries();
    // Table rows count from 0 and the task's lists from 1, so row 0 goes to Name[1] and row 1 to
    // Description[2].
    entries.components(0, kCompName) = QStringLiteral("Gas");
    entries.components(1, kCompDescription) = QStringLiteral("the second");
    entries.components(2, kCompName).clear();
    TakeComponentEntries(entries);
    const ComponentList& c = gTask.Components;
    // The last row has just lost its name. The expected count comes from ItemRowCount, so the
    // write-back must judge such a row by the same rule.
    EXPECT_EQ(c.Count, ItemRowCount(entries.components));
    EXPECT_EQ(c.Name[1], QStringLiteral("Gas"));
    EXPECT_EQ(c.Description[2], QStringLiteral("the second"));
    EXPECT_EQ(c.Name[2], QStringLiteral("C2"));
    // Renaming C1 to "Gas" must leave its database name alone.
    EXPECT_EQ(c.DatabaseName[1], QStringLiteral("Methane"));
}

// The questions come in a fixed order, reactions first. With three components nothing is asked,
// even where there are reactions and a dependent stream.
TEST_F(ComponentRules, TheQuestionsBeforeOneOfTwoComponentsGoes)
{
    struct Case {
        const char* what;
        int components;
        int reactions;
        int masterOfS2;  // 0: the task has one stream
        QStringList questions;
    };
    const QString reactions = QStringLiteral("«412»\r\n«162»");
    const QString dependants = QStringLiteral("«413»\r\n«162»");
    // S2 with master 2 stands on its own and asks nothing; with master 1 it follows S1 and brings
    // in text 413. One reaction or two give the same single question.
    const Case cases[] = {
        {"two plain components", 2, 0, 0, {}},
        {"reactions", 2, 1, 0, {reactions}},
        {"a stream of its own master", 2, 0, 2, {}},
        {"a dependent stream", 2, 0, 1, {dependants}},
        {"both", 2, 2, 1, {reactions, dependants}},
        {"three components ask nothing", 3, 1, 1, {}},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int i = 0; i < c.components; ++i)
            names.append(QString());
        test::TaskWithComponents(names);
        TaskModel& t = gTask;
        t.Reactions.Count = c.reactions;
        if (c.masterOfS2 > 0) {
            // Master[2] is there to write only after the arrays have been resized to two streams.
            t.Streams.Count = 2;
            ResizeModelArrays();
            t.Master[2] = c.masterOfS2;
        }
        // Cases with one stream get their reaction arrays here. For the others this is a second
        // resize, and the dependent stream cases rely on Master[2] coming through it.
        ResizeModelArrays();
        const ComponentDeleteQuestions asked = AskBeforeComponentDelete();
        EXPECT_EQ(asked.questions, c.questions) << c.what;
        // The title follows the number of components, not the questions: two plain components have
        // «408» with an empty list.
        EXPECT_EQ(asked.title, c.components == 2 ? QStringLiteral("«408»") : QString()) << c.what;
    }
}

TEST_F(ComponentRules, ANewComponentTakesItsConcentrationTypesInTheMaterialStreams)
{
    test::TaskWithComponents({"", ""});
    TaskModel& t = gTask;
    t.Streams.Count = 3;
    ResizeModelArrays();
    t.Master[2] = 1;   // takes its composition from S1
    t.Master[3] = 3;
    t.Energy[3] = 1;   // a heat stream keeps its types
    // An older component with an empty type, which the call must fill as well as the new one.
    // ConcType takes the stream first, then the component.
    t.Components.ConcType(1, 2).clear();
    // The count goes up and the arrays grow before the call, since it writes to the place of
    // component 3.
    t.Components.Count = 3;
    ResizeModelArrays();
    SetNewComponentConcentrationTypes();
    EXPECT_EQ(t.Components.ConcType(1, 3), gTypeF);
    EXPECT_EQ(t.Components.ConcType(1, 1), QStringLiteral("F"));
    EXPECT_EQ(t.Components.ConcType(1, 2), QStringLiteral("F"));
    for (int j = 1; j <= 3; ++j) {
        EXPECT_EQ(t.Components.ConcType(2, j), QStringLiteral("F")) << j;
        EXPECT_TRUE(t.Components.ConcType(3, j).isEmpty()) << j;
    }
}

TEST_F(ComponentRules, AddAppendsANumberedItemAndDeleteTakesItsRow)
{
    struct Case {
        const char* what;
        GridKind kind;
        Kind items;      // the task's list the item joins
        int before;
        int row;         // the row Add returns
        const char* name;
    };
    // An empty table still has one blank row. The first item fills it, so its row and the upper
    // bound stay 0, while a third component after rows 0 and 1 gets row 2 and the name C3.
    const Case cases[] = {
        {"the first component takes the empty table's row", GridKind::Components, Kind::C, 0, 0, "C1"},
        {"a third component", GridKind::Components, Kind::C, 2, 2, "C3"},
        {"the first reaction", GridKind::Reactions, Kind::R, 0, 0, "R1"},
        {"the first heat function", GridKind::Functions, Kind::F, 0, 0, "F1"},
    };
    for (const Case& c : cases) {
        QStringList names;
        for (int i = 0; i < c.before; ++i)
            names.append(QString());
        test::TaskWithComponents(names);
        // The reaction and function cases borrow the width of the component table, which is enough
        // because only column 0 is read back.
        StringTable table = c.before > 0 ? GetComponentTable() : EmptyStringTable(kCompColumns);
        const int row = AppendListItem(c.kind, table, kCompColumns);
        EXPECT_EQ(row, c.row) << c.what;
        EXPECT_EQ(table.Upper1(), c.row) << c.what;
        EXPECT_EQ(table.At(row, 0), QLatin1String(c.name)) << c.what;
        EXPECT_EQ(GetVariableCount(c.items), c.before + 1) << c.what;
    }

    test::TaskWithComponents({"", "", ""});
    StringTable table = GetComponentTable();
    // The 2 is an item number counted from 1, not a table row: C2 leaves row 1 and C3 moves up
    // from row 2 into its place.
    ASSERT_TRUE(RemoveListItem(GridKind::Components, table, 2));
    EXPECT_EQ(gTask.Components.Count, 2);
    EXPECT_EQ(table.Upper1(), 1);
    EXPECT_EQ(table.At(1, kCompName), QStringLiteral("C3"));
}

TEST_F(ComponentRules, TheMembersWithAVariableAreStoredInTableOrderAndReadBack)
{
    struct Case {
        const char* typeCode;
        QStringList variables;  // per member: Ethane, Methane, Nitrogen
        int count;              // the stored count
        QStringList members;    // the stored members
    };
    // The sign of the stored count follows the type code: two variables under "-1" give -2, one
    // under "1" gives 1. Codes "0" and "" store nothing, even with all variables filled in.
    const Case cases[] = {
        {"-1", {"V1", "", " V2 "}, -2, {"Ethane", "Nitrogen"}},
        {"1", {"", "V3", ""}, 1, {"Methane"}},
        {"-1", {"", "", ""}, 0, {}},
        {"0", {"V1", "V2", "V3"}, 0, {}},
        {"", {"V1", "V2", "V3"}, 0, {}},
    };
    for (const Case& c : cases) {
        test::TaskWithComponents({"Natural gas"});
        EntryComposition entry = LoadEntryComposition(1, QStringLiteral("Natural gas"));
        // The loop below writes rows 0 to 2, so the entry must have exactly the three members the
        // cases give variables for.
        ASSERT_EQ(entry.table.Upper1(), 2) << c.typeCode;
        for (int r = 0; r < 3; ++r)
            entry.table(r, kMemberVariable) = c.variables[r];
        AcceptComposition(QLatin1String(c.typeCode), 1, entry.table);
        const ComponentList& t = gTask.Components;
        EXPECT_EQ(t.CompositionCount[1], c.count) << c.typeCode;
        for (int k = 0; k < c.members.size(); ++k) {
            // Stored members are packed from position 1: with Methane blank, Nitrogen moves from
            // table row 2 to position 2.
            EXPECT_EQ(t.CompositionName.At(1, k + 1), c.members[k]) << c.typeCode;
            EXPECT_FALSE(FormulaVariable(t.CompositionAmount.At(1, k + 1)).isEmpty()) << c.typeCode;
        }
        // What was stored is what the editor shows again.
        const EntryComposition again = LoadEntryComposition(1, QStringLiteral("Natural gas"));
        // The code read back is "-1" even where "1" was accepted, so it doesn't tell which code
        // was stored.
        EXPECT_EQ(again.typeCode, QStringLiteral("-1"));
        for (int r = 0; r < 3; ++r) {
            // A variable comes back without its outer spaces, " V2 " as "V2", and comes back blank
            // if the type code kept the composition from being stored.
            const bool stored = c.count != 0 && !c.variables[r].trimmed().isEmpty();
            EXPECT_EQ(again.table.At(r, kMemberVariable), stored ? c.variables[r].trimmed() : QString())
                << c.typeCode << " " << r;
        }
    }
}

TEST_F(ComponentRules, BindingAnotherNameEmptiesTheCompositionAndTheHeatingValue)
{
    // Binding the name the component already has changes nothing; another name or a blank one
    // empties both.
    const struct {
        const char* name;
        bool kept;
    } cases[] = {{"Natural gas", true}, {"Fuel blend", false}, {"", false}};
    for (const auto& c : cases) {
        test::TaskWithComponents({"Natural gas"});
        EntryComposition entry = LoadEntryComposition(1, QStringLiteral("Natural gas"));
        // One member with a variable is enough: the count becomes -1 and there is something to
        // lose when the name changes.
        entry.table(0, kMemberVariable) = QStringLiteral("V1");
        AcceptComposition(entry.typeCode, 1, entry.table);
        SetHeatingValue(1, QStringLiteral("V2"), false);
        BindComponent(1, QLatin1String(c.name));
        const ComponentList& t = gTask.Components;
        EXPECT_EQ(t.DatabaseName[1], QLatin1String(c.name));
        EXPECT_EQ(t.CompositionCount[1], c.kept ? -1 : 0) << c.name;
        // The member's name itself must be gone, not just the count set to 0.
        EXPECT_EQ(t.CompositionName.At(1, 1).isEmpty(), !c.kept) << c.name;
        EXPECT_EQ(t.HeatingValue[1].isEmpty(), !c.kept) << c.name;
    }
}

// SetHeatingValue keeps both kinds in one string, the higher one marked by a leading '+'.
// AppendCHeatFormula uses the mark to choose the side and returns the name without it; under type
// code "0" both sides are blank.
TEST_F(ComponentRules, TheHeatingValueIsTheLowerOrTheHigherOne)
{
    const struct {
        const char* typeCode;
        const char* variable;
        bool higher;
        const char* lower;   // what the editor shows again
        const char* upper;
    } cases[] = {
        {"-1", "V1", false, "V1", ""},
        {"-1", " V2 ", true, "", "V2"},
        {"1", "V3", true, "", "V3"},
        {"-1", "", true, "", ""},
        {"0", "V1", false, "", ""},
    };
    for (const auto& c : cases) {
        test::TaskWithComponents({"Natural gas"});
        SetHeatingValue(1, QLatin1String(c.variable), c.higher);
        const QString stored = gTask.Components.HeatingValue[1];
        // A blank variable gets no '+', even when the higher value is asked for.
        EXPECT_EQ(stored.startsWith(u'+'), c.higher && *c.variable) << c.variable;
        const HeatingValueNames names = AppendCHeatFormula(QLatin1String(c.typeCode), 1);
        EXPECT_EQ(names.lower, QLatin1String(c.lower)) << c.typeCode << c.variable;
        EXPECT_EQ(names.higher, QLatin1String(c.upper)) << c.typeCode << c.variable;
    }
}
