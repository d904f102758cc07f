#include "solver/start_values.h"

#include "core/task/task_model.h"
#include "support/qt_print.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_file.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// The measured value that reading a file gives each variable of the
// mass-balance example extended by T, P, X, EPS and V items (task units T/H,
// %, C, BAR): an unmeasured variable without a usable start value starts from
// 1, unless it is a stream whose measurement definition reads it.
TEST(StartValues, ReadingGivesUnmeasuredVariablesAStartValue)
{
    test::BuildMassBalanceExample();
    TaskModel& t = gTask;
    const int tob = 3, fromb = 5, product = 6;
    t.Streams.MeasuredValue[tob] = 0;
    t.Streams.MeasuredValue[fromb] = 0;
    t.Streams.Source[fromb] = QStringLiteral("PI1:FI105.PV[T/H]");
    t.Streams.MeasuredValue[product] = 0;  // measured: kept
    const struct {
        VariableList* list;
        const char* name;
        const char* type;
        double stored;
        double read;
    } cases[] = {
        {&t.Temperatures, "T0C", "N", 0, 0},            // 273.15 K is a start value
        {&t.Temperatures, "TABS", "N", -273.15, 1},     // absolute zero is not
        {&t.Temperatures, "TFIX", "F", -273.15, -273.15},
        {&t.Pressures, "PZERO", "N", 0, 1},             // BAR is absolute
        {&t.Pressures, "PLOW", "N", 0.5, 0.5},
        {&t.Wetnesses, "XZERO", "N", 0, 1},
        {&t.Wetnesses, "XMEAS", "M", 0, 0},
        {&t.Roughnesses, "EZERO", "N", 1e-20, 1},
        {&t.Auxiliaries, "VZERO", "N", 0, 1},
        {&t.Auxiliaries, "VSET", "N", -4, -4},
    };
    for (const auto& c : cases)
        test::AddVariable(*c.list, QString::fromLatin1(c.name), QString::fromLatin1(c.type), c.stored, 1,
                          QStringLiteral("X"));
    const QString text = BuildTaskFileText();

    test::BuildChainTask(3, 2);
    ASSERT_TRUE(ReadTaskFileText(text));
    EXPECT_EQ(gTask.Streams.MeasuredValue[tob], 1);
    EXPECT_EQ(gTask.Streams.MeasuredValue[fromb], 0);
    EXPECT_EQ(gTask.Streams.MeasuredValue[product], 0);
    EXPECT_EQ(gTask.Streams.MeasuredValue[1], 101.2);
    for (const auto& c : cases) {
        const VariableList& list = *(c.list == &t.Temperatures  ? &gTask.Temperatures
                                     : c.list == &t.Pressures   ? &gTask.Pressures
                                     : c.list == &t.Wetnesses   ? &gTask.Wetnesses
                                     : c.list == &t.Roughnesses ? &gTask.Roughnesses
                                                                : &gTask.Auxiliaries);
        const int i = int(list.Name.indexOf(QString::fromLatin1(c.name)));
        ASSERT_GT(i, 0) << c.name;
        EXPECT_DOUBLE_EQ(list.MeasuredValue[i], c.read) << c.name;
    }
}

TEST(StartValues, ConcentrationsCountAtStreamsWithTheirOwnComposition)
{
    test::BuildReactionExample();
    TaskModel& t = gTask;
    const int air = 2, flue = 3;
    t.Components.ConcType(air, 4) = QStringLiteral("N");   // 0 % CO2, unmeasured
    t.Components.ConcType(flue, 1) = QStringLiteral("N");  // 0 % CH4, unmeasured
    t.Components.ConcMeasured(flue, 1) = 0;
    bool listed = false;
    QList<StartValueEntry> list;
    RestoreNonmeasured(kRestoreKeepingSourcedZeros, listed, list);
    EXPECT_EQ(t.Components.ConcMeasured(air, 4), 1);
    EXPECT_EQ(t.Components.ConcMeasured(flue, 1), 1);
    EXPECT_EQ(t.Components.ConcMeasured(air, 5), 0);  // fixed
    ASSERT_TRUE(listed);
    // Concentrations first, component by component.
    const QList<StartValueEntry> expected = {
        {QStringLiteral("C"), QStringLiteral("CH4 <FLUE>"), QString()},
        {QStringLiteral("C"), QStringLiteral("CO2 <AIR>"), QString()},
    };
    EXPECT_EQ(list, expected);

    // A second pass finds nothing left to do.
    RestoreNonmeasured(kRestoreKeepingSourcedZeros, listed, list);
    EXPECT_FALSE(listed);
    EXPECT_TRUE(list.isEmpty());
}

TEST(StartValues, OtherModesGiveSourcedStreamsTheStartValueToo)
{
    test::BuildMassBalanceExample();
    const int fromb = 5;
    gTask.Streams.MeasuredValue[fromb] = 0;
    gTask.Streams.Source[fromb] = QStringLiteral("PI1:FI105.PV[T/H]");
    bool listed = true;
    QList<StartValueEntry> list;
    RestoreNonmeasured(0, listed, list);
    EXPECT_EQ(gTask.Streams.MeasuredValue[fromb], 1);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].Kind, QStringLiteral("MF"));
    EXPECT_EQ(list[0].Name, QStringLiteral("FROMB"));
    EXPECT_FALSE(listed);
}

}  // namespace
}  // namespace voran
