// Measurement definitions: the parts of a definition text, the text of its
// parts, and the round trip between the two.

#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "equations/measurements/measurement_definitions.h"
#include "spec_print.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Streams FEED, PROD; temperatures T1, T2; components N2, CO2.
void MakeTask()
{
    // The task is global, so it starts from empty here; the counts, sizes and names below build on
    // that.
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Streams.Count = 2;
    t.Components.Count = 2;
    t.Temperatures.Count = 2;
    // The counts come first because the arrays are resized from them, and the names can only be
    // written once there is room. Items are numbered from 1, so S<1> is FEED and C<2:2> is
    // PROD:CO2.
    ResizeModelArrays();
    t.Streams.Name[1] = "FEED";
    t.Streams.Name[2] = "PROD";
    t.Master[1] = 1;
    t.Master[2] = 2;
    t.Components.Name[1] = "N2";
    t.Components.Name[2] = "CO2";
    t.Temperatures.Name[1] = "T1";
    t.Temperatures.Name[2] = "T2";
}

// Each test gets a newly built task, because references are translated between item numbers and
// names through it.
class MeasurementDefinition : public ::testing::Test {
protected:
    void SetUp() override { MakeTask(); }
};

// One input text and the six parts expected from it. A row with six empty parts means the text is
// rejected as a whole.
struct ParseCase {
    const char* text;
    // Expected in upper case, while the tag keeps its letters: "pi1" gives "PI1", but "Fic 101"
    // stays as written.
    const char* source;
    const char* tag;
    // An empty bracket or one that starts with "*" gives the default unit, so "[*KG]" yields T/H
    // and not KG.
    const char* unit;
    // Kept as text, not converted to a number: "2,5 l" gives "2,5 " with its comma and the space
    // before the flag.
    const char* threshold;
    const char* flag;
    // The text holds item numbers and the parts hold names: "[ s<2> ]" becomes "[S<PROD>]", even
    // when the closing bracket is absent.
    const char* reference;
};

MeasurementSpec Parts(const ParseCase& c)
{
    // The members are filled by position, so this order has to match that of MeasurementSpec.
    return MeasurementSpec{c.source, c.tag, c.unit, c.threshold, c.flag, c.reference};
}

// Default unit "t/h"; the unit bracket required.
const ParseCase kRequired[] = {
    {"", "", "", "", "", "", ""},
    {"   ", "", "", "", "", "", ""},
    {"PI1-FIC101[KPA]", "", "", "", "", "", ""},
    {"PI1:FIC101", "", "", "", "", "", ""},
    {"PI1:FIC101[", "", "", "", "", "", ""},
    {":FIC101[KG]", "", "", "", "", "", ""},
    {"PI1:[KG]", "", "", "", "", "", ""},
    {"PI1:   ", "", "", "", "", "", ""},
    {"PI1:PIC101.PV[KPA]", "PI1", "PIC101.PV", "KPA", "", "", ""},
    {"pi1 : FIC101 [ kpa ] 2,5l", "PI1", "FIC101", "KPA", "2,5", "L", ""},
    {"pi1 : FIC101 [ kpa ] 2,5 l", "PI1", "FIC101", "KPA", "2,5 ", "L", ""},
    {"PI1:FIC101[]", "PI1", "FIC101", "T/H", "", "", ""},
    {"PI1:FIC101[*]", "PI1", "FIC101", "T/H", "", "", ""},
    {"PI1:FIC101[*KG]", "PI1", "FIC101", "T/H", "", "", ""},
    {"PI1:A:B[KG]", "PI1", "A:B", "KG", "", "", ""},
    {"PI1:Fic 101[KG", "PI1", "Fic 101", "KG", "", "", ""},
    {"PI1:FIC101[KG]ABC", "PI1", "FIC101", "KG", "", "L", ""},
    {"PI1:FIC101[KG]ABC1", "PI1", "FIC101", "KG", "", "", ""},
    {"PI1:FIC101[KG]-1.5E2", "PI1", "FIC101", "KG", "-1.5E2", "", ""},
    {"LAB:XW12[%WT]0.5L", "LAB", "XW12", "%WT", "0.5", "L", ""},
    {"OPC2:F_FEED[*]0.1[S<1>]", "OPC2", "F_FEED", "T/H", "0.1", "", "[S<FEED>]"},
    {"OPC2:F_FEED[*]0.1 L [ s<2> ]", "OPC2", "F_FEED", "T/H", "0.1 ", "L", "[S<PROD>]"},
    {"OPC2:F_FEED[*][S<2>", "OPC2", "F_FEED", "T/H", "", "", "[S<PROD>]"},
    {"OPC2:F_FEED[*]5[]", "OPC2", "F_FEED", "T/H", "5", "", ""},
    {"?:?[?][T<2>]", "?", "?", "?", "", "", "[T<T2>]"},
    {"LAB:X1[%][C<2:2>]", "LAB", "X1", "%", "", "", "[C<PROD:CO2>]"},
};

TEST_F(MeasurementDefinition, ParsesEveryPartWithTheUnitBracketRequired)
{
    // The default is passed in lower case and expected as "T/H", so it is upper-cased like a unit
    // from the text.
    for (const ParseCase& c : kRequired)
        EXPECT_EQ(ParseMeasurementSpec(QString::fromLatin1(c.text), "t/h"), Parts(c)) << c.text;
}

TEST_F(MeasurementDefinition, WithTheUnitBracketOptionalASourceAndTagTakeTheDefaultUnit)
{
    // "PI1:FIC101[" is rejected in the table above but accepted here with the default unit. The
    // colon and a tag are still needed.
    const ParseCase cases[] = {
        {"PI1:FIC101", "PI1", "FIC101", "T/H", "", "", ""},
        {" pi1 : FIC 101 ", "PI1", "FIC 101", "T/H", "", "", ""},
        {"PI1:FIC101[", "PI1", "FIC101", "T/H", "", "", ""},
        {"PI1:FIC101[kg]2", "PI1", "FIC101", "KG", "2", "", ""},
        {"PI1-FIC101", "", "", "", "", "", ""},
        {"PI1:", "", "", "", "", "", ""},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseMeasurementSpec(QString::fromLatin1(c.text), "t/h", UnitBracket::Optional), Parts(c)) << c.text;
}

struct BuildCase {
    const char* source;
    const char* tag;
    const char* unit;
    // When this is empty, threshold and flag are dropped too: "5" and "L" leave just "PI1:FIC101".
    const char* threshold;
    // Any non-empty flag is written as "L", as the row with "x" shows.
    const char* flag;
    const char* reference;
    const char* text;
};

// Two tests read this table, so a new row must also survive the round trip unless its text or unit
// is empty.
const BuildCase kBuilds[] = {
    {"PI1", "FIC101", "KPA", "", "", "", "PI1:FIC101[KPA]"},
    {" PI1 ", " FIC101 ", " KPA ", "", "", "", "PI1:FIC101[KPA]"},
    {"LAB", "XW12", "%WT", "0.5", "L", "", "LAB:XW12[%WT]0.5L"},
    {"LAB", "XW12", "%WT", "0.5", "x", "", "LAB:XW12[%WT]0.5L"},
    {"PI1", "FIC101", "", "5", "L", "", "PI1:FIC101"},
    {"OPC2", "F_FEED", "*", "0.1", "", "[S<FEED>]", "OPC2:F_FEED[*]0.1[S<1>]"},
    {"OPC2", "F_FEED", "*", "", "", "[s<prod>]", "OPC2:F_FEED[*][S<2>]"},
    {"LAB", "X1", "%", "", "", "[C<PROD:CO2>]", "LAB:X1[%][C<2:2>]"},
    // Without a unit a reference still needs the bracket before it.
    {"PI1", "FIC101", "", "", "", "[T<T2>]", "PI1:FIC101[][T<2>]"},
    {"", "FIC101", "KPA", "", "", "", ""},
    {"PI1", "  ", "KPA", "", "", "[T<T2>]", ""},
};

TEST_F(MeasurementDefinition, BuildsTheStoredText)
{
    for (const BuildCase& c : kBuilds)
        EXPECT_EQ(BuildMeasurementSpec(c.source, c.tag, c.unit, c.threshold, c.flag, c.reference), c.text)
            << c.source << ":" << c.tag;
}

TEST_F(MeasurementDefinition, ParsingABuiltTextGivesItsPartsBack)
{
    for (const BuildCase& c : kBuilds) {
        const QString text = QString::fromLatin1(c.text);
        // Rows without a unit cannot come back unchanged: "PI1:FIC101" has lost its threshold and
        // flag, and an empty bracket would return the default unit.
        if (text.isEmpty() || QString::fromLatin1(c.unit).trimmed().isEmpty())
            continue;
        // "*" comes back as the default T/H. The rebuild below therefore passes the row's own
        // unit, since parts.Unit would turn "[*]" into "[T/H]".
        const MeasurementSpec parts = ParseMeasurementSpec(text, "T/H");
        EXPECT_EQ(parts.Source, QString::fromLatin1(c.source).trimmed().toUpper()) << c.text;
        EXPECT_EQ(parts.Tag, QString::fromLatin1(c.tag).trimmed()) << c.text;
        const QString unit = QString::fromLatin1(c.unit).trimmed().toUpper();
        EXPECT_EQ(parts.Unit, unit == "*" ? "T/H" : unit) << c.text;
        EXPECT_EQ(parts.Threshold, QString::fromLatin1(c.threshold)) << c.text;
        EXPECT_EQ(parts.Flag, QString::fromLatin1(c.flag).isEmpty() ? "" : "L") << c.text;
        // Upper-casing the expected value works because the task's names are all upper case:
        // "[s<prod>]" returns as "[S<PROD>]".
        EXPECT_EQ(parts.Reference, QString::fromLatin1(c.reference).toUpper()) << c.text;
        // And building the parts again gives the same text.
        EXPECT_EQ(BuildMeasurementSpec(parts.Source, parts.Tag, c.unit, parts.Threshold, parts.Flag, parts.Reference),
                  text);
    }
}

TEST_F(MeasurementDefinition, AReferenceToAnUnknownItemIsReported)
{
    QList<UnknownTokenItem> unknown;
    const QString text = BuildMeasurementSpec("PI1", "F1", "T/H", "", "", "[S<NOPE>]", &unknown);
    // Stops the test on a wrong count, because first() must not be called on an empty list.
    ASSERT_EQ(unknown.size(), 1);
    EXPECT_EQ(unknown.first().name, "NOPE");
    EXPECT_EQ(text, "PI1:F1[T/H][S<NOPE>]");  // kept as written, never 0
}

TEST_F(MeasurementDefinition, TheStoredReferenceCanBeReadAndReplacedInPlace)
{
    // Lower case, inner spaces and the decimal comma show that replacing a reference leaves the
    // rest of the text alone, apart from trimming its ends.
    const QString text = "  pi1:F1 [t/h] 0,5L [S<2>] ";
    // The reference is returned with its number, not translated to a name as parsing does.
    EXPECT_EQ(StoredDefinitionReference(text), "[S<2>]");
    EXPECT_EQ(ReplaceDefinitionReference(text, "[S<1>]"), "pi1:F1 [t/h] 0,5L [S<1>]");
    EXPECT_EQ(StoredDefinitionReference("PI1:F1[T/H]0.5"), "");
    // With no reference to replace, none is added; the text is only trimmed.
    EXPECT_EQ(ReplaceDefinitionReference(" PI1:F1[T/H]0.5 ", "[S<1>]"), "PI1:F1[T/H]0.5");
    EXPECT_EQ(StoredDefinitionReference("PI1:F1"), "");
}

}  // namespace
