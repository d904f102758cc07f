#include "core/messages/captions.h"
#include "core/task/kind_captions.h"
#include "core/task/kind_units.h"
#include "core/task/result_codes.h"
#include "core/task/task_caption.h"
#include "core/task/task_model.h"
#include "core/folders/task_path.h"
#include "core/config/app_state.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "task_fixture.h"

#include <gtest/gtest.h>

using namespace voran;

class KindTexts : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeSmallTask();
        test::recorder().clear();
        TaskUnits& u = gTask.Units;
        u.FlowRate = "T/H";
        u.Energy = "KJ";
        u.Concentration = "%";
        u.Temperature = "C";
        u.Pressure = "BAR";
        u.Wetness = "%";
        u.Length = "M";
        u.Density = "KG/M^3";
        u.Viscosity = "PA.S";
        u.SpecificEnergy = "KJ/KG";
        u.Mass = "T";
    }
};

TEST_F(KindTexts, UnitOfEveryKind)
{
    struct Case { const char* kind; bool brackets; const char* unit; };
    const Case cases[] = {
        {"MF", false, "T/H"},      {"HF", false, "KJ/H"},      {"Q", true, " [KJ/H]"},  {"M", false, "T"},
        {"C", false, "%"},         {"T", true, " [C]"},        {"P", false, "BAR"},     {"X", false, "%"},
        {"V", true, " [1]"},       {"L", false, "M"},          {"EPS", false, "M"},     {"A", true, " [M^2]"},
        {"D", false, "KG/M^3"},    {"DV", false, "PA.S"},      {"F", false, "kJ, kg, C"},
        {"HTC", false, "J/S/M^2/K"}, {"SE", false, "KJ/KG"},   {"RH", false, "KJ"},     {"PC", false, "BAR, T/H"},
        {"CP", false, "KJ/KG/C"},  {"RE", false, "T/H"},       {"NR", false, "T/H"},    {"CHI", true, " [1]"},
        {"INDEP", false, "1"},     {"XYZ", true, ""},          {"S", true, ""},         {"IMB", false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetKindUnit(ParseQuantityCode(c.kind), c.brackets), c.unit) << c.kind;
    gTask.Units.Density.clear();
    EXPECT_EQ(GetKindUnit(QuantityCode::D, true), "");  // an empty unit has no brackets
    gTask.Units.FlowRate.clear();
    EXPECT_EQ(GetKindUnit(QuantityCode::PC), "BAR");
}

TEST_F(KindTexts, UnitOfOneStreamFollowsItsQuantityAndBasis)
{
    gTask.Units.Amount = "KMOL";
    gTask.Stock[4] = 1;
    gTask.FlowBasis[2] = 1;
    EXPECT_EQ(GetVariableUnit(Kind::S, 1), "T/H");
    EXPECT_EQ(GetVariableUnit(Kind::S, 5), "KJ/H");  // energy stream
    EXPECT_EQ(GetVariableUnit(Kind::S, 4), "T");     // stock stream
    EXPECT_EQ(GetVariableUnit(Kind::S, 2), "KMOL/H");
    EXPECT_EQ(GetVariableUnit(Kind::MF, 2), "KMOL/H");
    EXPECT_EQ(GetVariableUnit(Kind::EPS, 1), "M");
    EXPECT_EQ(GetVariableUnit(Kind::IMB, 1), "");
    EXPECT_EQ(GetVariableUnit(Kind::T, 1), "C");
}

TEST_F(KindTexts, ConcentrationUnitAtTheStartOfAText)
{
    const std::pair<const char*, const char*> cases[] = {
        {"%/100 of mass", "%/100"}, {" % mass", "%"}, {"PPM", "PPM"}, {" PPT", "PPT"}, {"  %", ""}, {"ppm", ""},
        {"", ""},
    };
    for (const auto& [text, unit] : cases)
        EXPECT_EQ(FindConcentrationUnit(text), unit) << text;
}

TEST_F(KindTexts, CaptionsAndKindTexts)
{
    EXPECT_EQ(GetKindCaption(Kind::S), "Streams");
    EXPECT_EQ(GetKindCaption(Kind::S, true), "Flows");
    EXPECT_EQ(GetKindCaption(Kind::QMIN, true), "Quality of the solution");
    EXPECT_EQ(GetKindCaption(Kind::T, true), "Temperatures");  // no alternative: the caption
    EXPECT_EQ(GetKindCaption(Kind::N), "");
    QString kindCaption;
    EXPECT_EQ(GetListEditorCaption(Kind::S, kindCaption), "Streams: measured values");
    EXPECT_EQ(kindCaption, "Flows");
    EXPECT_EQ(GetListEditorCaption(Kind::EPS, kindCaption), "Roughness variables");
    EXPECT_EQ(GetListEditorCaption(Kind::C, kindCaption), "");

    // A kind without a text shows its code; None and Result have none.
    const std::pair<Kind, const char*> kinds[] = {
        {Kind::S, "Stream"}, {Kind::HF, "heat flow function"}, {Kind::NR, "Node reaction"},
        {Kind::SP, "Saturated pressure"}, {Kind::QMIN, "QMIN"}, {Kind::F3, "Function"}, {Kind::MWC, "MWC"},
        {Kind::Hash, "#"}, {Kind::None, ""}, {Kind::Result, ""},
    };
    for (const auto& [kind, text] : kinds)
        EXPECT_EQ(GetVariableKindText(kind), text) << KindCode(kind).toStdString();
}

TEST_F(KindTexts, VariablesDescribedInMessages)
{
    const std::tuple<const char*, int, const char*> cases[] = {
        {"S", 1, "Stream 'S1'"},           {"hf", 5, "Stream 'S5'"},
        {"T", 1, "Temperature 'T1'"},      {"V", 1, "Auxiliary variable 'V1'"},
        {"C", 2, "Component 'CO2'"},       {"R", 1, "Reaction 'R1'"},
        {"QMIN", 0, "QMIN 'QMIN':"},     {"N", 1, ""},
    };
    for (const auto& [kind, first, text] : cases)
        EXPECT_EQ(DescribeVariable(ParseKind(QString::fromLatin1(kind).trimmed().toUpper()), first), text) << kind;
    gTask.Components.Count = 1;
    EXPECT_EQ(DescribeVariable(Kind::C, 1), "The only component 'H2O'");
}

TEST_F(KindTexts, DescriptionsWithTheirStreamOrNode)
{
    gTask.Components.Description[1] = "water";
    EXPECT_EQ(GetVariableTextOrBasis(Kind::C, 3, 1), "water [Stream S3]");
    EXPECT_EQ(GetVariableTextOrBasis(Kind::C, 3, 2), "Component CO2 [Stream S3]");
    EXPECT_EQ(GetVariableTextOrBasis(Kind::RE, 1, 1), "Reaction R2 [Node N3]");
    gTask.Streams.Description[2] = "feed";
    EXPECT_EQ(GetVariableTextOrBasis(Kind::S, 2, 0), "feed");
    EXPECT_EQ(GetNodeCaption(0), "");
    EXPECT_EQ(GetNodeCaption(3), "Node N3 :  Reactions");
    EXPECT_EQ(GetNodeCaption2(3), "Node N3 :  Imbalances");
}

TEST_F(KindTexts, ListsOfItemsByKind)
{
    gTask.Temperatures.Type[1] = "M";
    gTask.Temperatures.Description[1] = "inlet";
    gTask.Temperatures.Type[2] = "F";
    Table2D<QString> t = ListVariablesOfKind(Kind::T);
    ASSERT_EQ(t.Upper1(), 1);
    EXPECT_EQ(t(0, 0), "T1");
    EXPECT_EQ(t(0, 1), "M ;   inlet");
    EXPECT_EQ(t(1, 1), "F");

    gTask.HeatFunctions.Count = 1;
    gTask.HeatFunctions.Name = {"", "H1"};
    gTask.HeatFunctions.Description = {"", ""};
    t = ListVariablesOfKind(Kind::F);
    EXPECT_EQ(t(0, 1), "[User-defined]");

    t = ListVariablesOfKind(Kind::N);
    ASSERT_EQ(t.Upper1(), 2);
    EXPECT_EQ(t(2, 0), "N3");

    // No items, and a kind with a count but no list here: rows without texts.
    gTask.HeatFunctions.Count = 0;
    t = ListVariablesOfKind(Kind::F);
    EXPECT_EQ(t.Upper1(), 0);
    EXPECT_EQ(t.Upper2(), 1);
    EXPECT_EQ(t(0, 0), "");
    t = ListVariablesOfKind(Kind::RN);
    EXPECT_EQ(t.Upper1(), 0);
    EXPECT_EQ(t(0, 0), "");
}

TEST_F(KindTexts, ExchangerResultLineInTaskUnits)
{
    gTask.Units.FlowRate = "KG/S";
    gTask.Units.Temperature = "K";
    ExchangerList& e = gTask.Exchangers;
    e.HotHeatFlow[1] = 5000;  // J/S: 5 KJ/S
    e.ColdHeatFlow[1] = -2500;
    e.HeatDuty[1] = 4000;
    e.Lmtd[1] = 12;
    e.Htc[1] = 0;

    e.Balancing[1] = 0;
    QString line = GetExchangerResultText(1, ExchangerIdWidth());
    EXPECT_TRUE(line.startsWith("E1        ")) << line.toStdString();
    EXPECT_TRUE(line.contains("5.000")) << line.toStdString();
    EXPECT_TRUE(line.contains("-2.500")) << line.toStdString();
    EXPECT_FALSE(line.contains("4.000")) << line.toStdString();

    e.Balancing[1] = 1;
    line = GetExchangerResultText(1, ExchangerIdWidth());
    EXPECT_TRUE(line.contains("4.000")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("      ******")) << line.toStdString();

    e.Htc[1] = 250;
    line = GetExchangerResultText(1, ExchangerIdWidth());
    EXPECT_TRUE(line.contains("12.000")) << line.toStdString();
    EXPECT_TRUE(line.endsWith("250.000")) << line.toStdString();

    // A long Id widens the name column of every line.
    e.Id[1] = "EXCHANGER-LONG1";
    EXPECT_TRUE(GetExchangerResultText(1, ExchangerIdWidth()).startsWith("EXCHANGER-LONG1 "));

    // A unit that cannot be converted is never listed as a number.
    gTask.Units.Energy = "NONSENSE";
    line = GetExchangerResultText(1, ExchangerIdWidth());
    EXPECT_TRUE(line.contains("*****")) << line.toStdString();
    EXPECT_FALSE(line.contains("5000")) << line.toStdString();
}

TEST_F(KindTexts, ResultCodeTexts)
{
    EXPECT_EQ(GetResultCodeText(2), "Critical value of the sum of squares");
    EXPECT_EQ(GetResultCodeText(11), "");
    EXPECT_EQ(GetResultCodeText(0), "");
    int code = -1;
    EXPECT_EQ(GetResultCodeTextAndGroup(2, code), "Sum of squares");
    EXPECT_EQ(code, 9);
    EXPECT_EQ(GetResultCodeTextAndGroup(9, code), "");
    EXPECT_EQ(code, 0);
    const std::pair<const char*, int> byText[] = {
        {"number of ITERATIONS", 3}, {"qmin", 1}, {"Number of independent variables", 5}, {"Critical value of the sum of squares", 0},
        {"", 0},
    };
    for (const auto& [text, position] : byText)
        EXPECT_EQ(FindResultCodeByText(text), position) << text;
}

TEST_F(KindTexts, TaskCaptionReadsTheOpenTask)
{
    InstallTaskCaptionSource();
    gTaskFile.Name = "DEMO";
    gTask.Title = "Boiler house";
    gTask.BalanceEnd = "";
    EXPECT_EQ(GetFormCaption(true, true), "Task: DEMO (Boiler house)");
    gTask.Variant.Id = 3;
    EXPECT_EQ(GetFormCaption(false, false), "Variant: DEMO /#3");
    gTask.Variant.Id = 0;
    gTask.BalanceEnd = "02.01.2026 00:00";
    EXPECT_TRUE(GetFormCaption(true, true).startsWith("Task: DEMO (Boiler house) ... Balance "));
}
