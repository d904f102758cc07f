#include "core/task/item_names.h"

#include "core/task/task_model.h"
#include "equation_task_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

class NameRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        test::recorder().clear();
    }
};

TEST(NameLengths, TableOfKinds)
{
    const std::pair<const char*, int> cases[] = {
        {"N", 16}, {"s", 16}, {"E", 16}, {"D", 50}, {"G", 20}, {"UE", 16}, {"UDE", 16}, {"UF", 16},
        {"C", 10}, {"R", 10}, {"F", 10}, {"T", 18}, {"EPS", 18}, {"V", 18}, {"H", 10}, {"TP", 1},
        {"SRC", 10}, {"LN", 40}, {"HD", 60}, {"VARI", 50}, {"3", 3}, {"90", 90}, {"I", 16}, {"Y", 0},
        {"17", 0}, {"", 0},
    };
    for (const auto& [kind, length] : cases)
        EXPECT_EQ(GetNameMaxLength(ParseNameField(kind)), length) << kind;
}

TEST(NameLengths, EveryFieldCodeReadsBack)
{
    const char* const codes[] = {
        "N", "S", "E", "G", "C", "R", "F", "T", "P", "X", "EPS", "V", "SRC", "I", "D", "HD", "VARI", "UE", "UDE",
        "UF", "H", "TP", "LN", "3", "4", "12", "16", "30", "60", "90",
    };
    int count = 0;
    for (const char* code : codes) {
        const NameField field = ParseNameField(code);
        EXPECT_NE(field, NameField::None) << code;
        EXPECT_EQ(NameFieldCode(field), code) << code;
        ++count;
    }
    EXPECT_EQ(count, static_cast<int>(NameField::Text90));  // one code per field besides None
    EXPECT_EQ(NameFieldCode(NameField::None), "");
    for (const char* text : {"", "Y", "17", "MF", "L N"})
        EXPECT_EQ(ParseNameField(text), NameField::None) << '"' << text << '"';
    // The name of a kind's or a list's item is the field its code reads as.
    const std::pair<Kind, NameField> kinds[] = {
        {Kind::S, NameField::S},   {Kind::N, NameField::N},   {Kind::UDE, NameField::UDE}, {Kind::EPS, NameField::EPS},
        {Kind::MF, NameField::None}, {Kind::Result, NameField::None}, {Kind::None, NameField::None},
    };
    for (const auto& [kind, field] : kinds)
        EXPECT_EQ(NameFieldOf(kind), field) << KindCode(kind).toStdString();
    const std::pair<NameList, NameField> lists[] = {
        {NameList::S, NameField::S},    {NameList::HD, NameField::HD},  {NameList::VARI, NameField::VARI},
        {NameList::Y, NameField::None}, {NameList::None, NameField::None},
    };
    for (const auto& [list, field] : lists)
        EXPECT_EQ(NameFieldOf(list), field) << NameListCode(list).toStdString();
}

TEST(NameLengths, TruncationCutsAndRefusesTheKey)
{
    test::recorder().clear();
    QString text = "ABCDEFGHIJK";  // 11 characters, components take 10
    QString previous;
    int key = 'K';
    TruncateToNameLength(NameField::C, text, previous, key);
    EXPECT_EQ(text, "ABCDEFGHIJ");
    EXPECT_EQ(previous, "ABCDEFGHIJ");
    EXPECT_EQ(key, 0);
    EXPECT_EQ(test::recorder().beeps, 1);
    text = "ABCDEFGHIJK";
    key = 8;  // backspace passes
    TruncateToNameLength(NameField::C, text, previous, key);
    EXPECT_EQ(text, "ABCDEFGHIJK");
    key = 'A';
    TruncateToNameLength(ParseNameField("Y"), text, previous, key);  // no limit
    EXPECT_EQ(key, 'A');
}

TEST_F(NameRules, UniquenessInTheKindsList)
{
    struct Case {
        const char* name;
        const char* kind;
        int own;
        bool unique;
    };
    const Case cases[] = {
        {"feed", "S", 0, false}, {"FEED", "S", 1, true},  {"FEED", "s", 2, false}, {"NEW", "S", 0, true},
        {"t3", "T", 0, false},   {"T3", "P", 0, true},    {"environ", "N", 0, false}, {"Environ", "N", 0, false},
        {"n2", "N", 2, true},    {"N2", "C", 0, false},   {"HF1", "F", 1, true},    {"any", "VARI", 0, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNameUnique(c.name, ParseNameList(QString::fromLatin1(c.kind).trimmed().toUpper()), c.own, false), c.unique) << c.name << " " << c.kind;
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().beeps, 0);
}

TEST_F(NameRules, EnvironIsNeverANodeNameEvenItsOwn)
{
    gTask.Nodes.Id[2] = "ENVIRON";
    EXPECT_FALSE(IsNameUnique("eNvIrOn", NameList::N, 2, false));
}

TEST_F(NameRules, TakenNameIsReportedWhenAsked)
{
    EXPECT_FALSE(IsNameUnique("Prod", NameList::S, 0, true));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains("'Prod'"));
}

TEST_F(NameRules, UnknownKindBeepsAndCountsUnique)
{
    EXPECT_TRUE(IsNameUnique("UE1", ParseNameList("UDE"), 0, true));
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(NameRules, SourceNamesComeFromTheInstalledList)
{
    externalNameLists().sourceNames = [] { return QStringList {"PI", "Lab"}; };
    EXPECT_FALSE(IsNameUnique("lab", NameList::SRC, 0, false));
    EXPECT_TRUE(IsNameUnique("OPC", NameList::SRC, 0, false));
    externalNameLists().sourceNames = nullptr;
    EXPECT_TRUE(IsNameUnique("lab", NameList::SRC, 0, false));
}

TEST_F(NameRules, DefaultNumberedNames)
{
    struct Case {
        QStringList names;
        const char* expected;
    };
    const Case cases[] = {
        {{"", "s3", "S1", "S2"}, "S4"},
        {{"", "S1", "S007"}, "S2"},
        {{"", "S1", "S2", "S007"}, "S3"},
        {{"", "S1.5", "S1x"}, "S1"},
        {{"S1", "S2"}, "S1"},            // index 0 holds no item
        {{"", "S1001", "S1"}, "S2"},     // above the stream limit takes nothing
    };
    gTask.Streams.Count = 0;
    for (const Case& c : cases)
        EXPECT_EQ(GetFreeNumberedName("S", c.names), c.expected) << c.names.join(",").toStdString();
}

TEST_F(NameRules, DefaultNameSkipsANameTakenInTheKindsList)
{
    // The list handed in misses S3 and S4, which the stream list holds.
    EXPECT_EQ(GetFreeNumberedName("S", {"", "S1", "S2"}), "S5");
}

TEST_F(NameRules, FunctionPrefixesHaveNoListAndBeep)
{
    EXPECT_EQ(GetFreeNumberedName("UDF", {"", "UDF1"}), "UDF2");
    EXPECT_GE(test::recorder().beeps, 1);
}

TEST(NameLists, EveryCodeReadsBack)
{
    const std::pair<NameList, const char*> codes[] = {
        {NameList::S, "S"},     {NameList::E, "E"},   {NameList::N, "N"},     {NameList::G, "G"},
        {NameList::Y, "Y"},     {NameList::C, "C"},   {NameList::R, "R"},     {NameList::F, "F"},
        {NameList::T, "T"},     {NameList::P, "P"},   {NameList::X, "X"},     {NameList::EPS, "EPS"},
        {NameList::V, "V"},     {NameList::SRC, "SRC"}, {NameList::I, "I"},   {NameList::D, "D"},
        {NameList::HD, "HD"},   {NameList::VARI, "VARI"},
    };
    for (const auto& [list, code] : codes) {
        EXPECT_EQ(ParseNameList(code), list) << code;
        EXPECT_EQ(NameListCode(list), code) << code;
    }
    // Codes are exact and upper case; other texts name no list.
    for (const char* other : {"s", " S", "UDE", "SIM", "MF", ""})
        EXPECT_EQ(ParseNameList(other), NameList::None) << other;
    EXPECT_EQ(NameListCode(NameList::None), "");
}

TEST(FreeNames, FirstFreeInArray)
{
    EXPECT_EQ(GetFreeNameInArray("G", {"g1", "G2"}, 2), "G3");
    EXPECT_EQ(GetFreeNameInArray("G", {"G2"}, 1), "G1");
}

TEST(ReservedNames, FolderNamesOfTheProgram)
{
    const std::pair<const char*, bool> cases[] = {
        {"PLANT", true},        {"report", false},        {"/data/Report.BDT", false}, {"VORAN", false},
        {"vuser", false},       {"Tempor", false},        {"PLANT@V", false},          {"plant@v.bdt", false},
        {"REPORTS", true},      {"  voran  ", false},
    };
    for (const auto& [name, allowed] : cases)
        EXPECT_EQ(IsAllowedFolderName(name, true), allowed) << name;
}

TEST(ReservedNames, RefusalListsEveryReservedName)
{
    test::recorder().clear();
    EXPECT_FALSE(IsAllowedFolderName("tempor", false));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    const QString text = test::recorder().shown[0].text;
    for (const char* n : {"VORAN", "REPORT", "VUSER", "TEMPOR", "@V"})
        EXPECT_TRUE(text.contains(n)) << n;
    test::recorder().clear();
    EXPECT_TRUE(IsAllowedFolderName("plant", false));
    EXPECT_TRUE(test::recorder().shown.empty());
}

}  // namespace
}  // namespace voran
