// Copying the balance-basis results of the generated auxiliaries of the
// solved task into the streams and concentrations of the current task.

#include "solver/variable_utilities.h"

#include "core/appinfo/fixed_words.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/task_units.h"
#include "core/units/unit_conversion.h"
#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

// Three streams, stream 3 taking its composition from stream 1, two
// components, one auxiliary variable of the user; flows in T/H, concentrations
// in %, a mass balance over one hour with a stock stream. gTaskSolved holds
// the same task with the generated auxiliaries behind the user's one.
class VirtualCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedWords();
        gTask = gTaskEmpty;
        TaskModel& t = gTask;
        ResizeStreamArrays(3);
        ResizeComponentArrays(3, 2);
        ResizeAuxiliaryArrays(1);
        t.Streams.Count = 3;
        t.Components.Count = 2;
        t.Auxiliaries.Count = 1;
        t.Auxiliaries.Name[1] = QStringLiteral("V1");
        t.Master[1] = 1;
        t.Master[2] = 2;
        t.Master[3] = 1;
        for (int s = 1; s <= 3; ++s) {
            t.FlowBasis[s] = 2;  // measured in volume
            t.ConcBasis[s] = 1;  // in mole fractions
            t.Streams.CalculatedValue[s] = 10.0 * s;
        }
        t.Units.FlowRate = QStringLiteral("T/H");
        t.Units.Mass = QStringLiteral("T");
        t.Units.Concentration = QStringLiteral("%");
        t.BalanceBasis = 0;
        t.BalancingPeriod = 60;
        t.StockCount = 1;
        t.BalanceEnd = QStringLiteral("01.01.2024 06:00");
        before_ = t;

        gTaskSolved = t;
    }

    // Puts the generated auxiliaries (name, calculated value) behind the
    // user's auxiliary in gTaskSolved.
    void generate(const QList<std::pair<QString, double>>& items)
    {
        TaskModel& s = gTaskSolved;
        const int n = s.Auxiliaries.Count + int(items.size());
        s.Auxiliaries.Name.resize(n + 1);
        s.Auxiliaries.CalculatedValue.resize(n + 1);
        s.GeneratedEquationCount = int(items.size());
        for (int k = 0; k < items.size(); ++k) {
            s.Auxiliaries.Name[s.Auxiliaries.Count + 1 + k] = items[k].first;
            s.Auxiliaries.CalculatedValue[s.Auxiliaries.Count + 1 + k] = items[k].second;
        }
    }

    TaskModel before_;
};

TEST_F(VirtualCopyTest, FlowAndConcentrationResultsAreCopiedInTheBalanceBasis)
{
    generate({{QStringLiteral("[S<2>]"), 7200}, {QStringLiteral("[C<3:2>]"), 0.25}});
    const VirtualCopyResult raw = CopyVirtualConcentrations(false);
    EXPECT_TRUE(raw.complete()) << raw.skipped.join(u'\n').toStdString();
    EXPECT_EQ(raw.copied, 2);

    TaskModel expected = before_;
    expected.Streams.CalculatedValue[2] = 7200;
    expected.FlowBasis[2] = 0;
    // The concentration lands at the master of stream 3; the basis is set at
    // stream 3 itself.
    expected.Components.ConcCalculated(1, 2) = 0.25;
    expected.ConcBasis[3] = 0;
    EXPECT_EQ(gTask, expected);

    gTask = before_;
    const VirtualCopyResult converted = CopyVirtualConcentrations(true);
    EXPECT_EQ(converted.copied, 2);
    // 7200 kg over the hour are 2 kg/s, 7.2 t/h.
    EXPECT_NEAR(gTask.Streams.CalculatedValue[2], 7.2, 1e-12);
    const double percent =
        ConvertConcentration(GetDefaultUnit(gTaskSolved, QuantityCode::C), QStringLiteral("%"), 0.25).value();
    EXPECT_NEAR(gTask.Components.ConcCalculated(1, 2), percent, 1e-12);
    EXPECT_NEAR(percent, 25.0, 1e-12);
}

TEST_F(VirtualCopyTest, WithoutStockStreamsTheFlowIsARateAlready)
{
    gTaskSolved.StockCount = 0;
    generate({{QStringLiteral("[S<1>]"), 2}});
    EXPECT_EQ(CopyVirtualConcentrations(true).copied, 1);
    EXPECT_NEAR(gTask.Streams.CalculatedValue[1], 7.2, 1e-12);
}

TEST_F(VirtualCopyTest, MalformedNamesAndIndicesOutsideTheTaskAreReportedAndLeftAlone)
{
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"FLOW", "not a stream or concentration token"},
        {"[S<0>]", "not a stream or concentration token"},
        {"[S<2:1>]", "not a stream or concentration token"},
        {"[C<2>]", "not a stream or concentration token"},
        {"[T<1>]", "not a stream or concentration token"},
        {"[S<4>]", "no such stream"},
        {"[C<9:1>]", "no such stream or component"},
        {"[C<2:3>]", "no such stream or component"},
        {"[C<2:-1>]", "not a stream or concentration token"},
    };
    for (const auto& c : cases) {
        gTask = before_;
        generate({{QString::fromLatin1(c.name), 1.5}});
        const VirtualCopyResult r = CopyVirtualConcentrations(false);
        EXPECT_EQ(r.copied, 0) << c.name;
        ASSERT_EQ(r.skipped.size(), 1) << c.name;
        EXPECT_TRUE(r.skipped[0].contains(QString::fromLatin1(c.name))) << r.skipped[0].toStdString();
        EXPECT_TRUE(r.skipped[0].endsWith(QString::fromLatin1(c.reason))) << r.skipped[0].toStdString();
        EXPECT_EQ(gTask, before_) << c.name;
    }
}

TEST_F(VirtualCopyTest, AMasterOutsideTheCurrentTaskIsNotWritten)
{
    gTaskSolved.Master[3] = 7;
    generate({{QStringLiteral("[C<3:1>]"), 0.5}, {QStringLiteral("[S<3>]"), 4}});
    const VirtualCopyResult r = CopyVirtualConcentrations(false);
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(gTask.Components.ConcCalculated == before_.Components.ConcCalculated);
    EXPECT_TRUE(gTask.ConcBasis == before_.ConcBasis);
    EXPECT_EQ(gTask.Streams.CalculatedValue[3], 4);
}

TEST_F(VirtualCopyTest, ACountBeyondTheAuxiliaryListIsReportedNotRead)
{
    generate({{QStringLiteral("[S<1>]"), 3}});
    gTaskSolved.GeneratedEquationCount = 3;  // two more than the list holds
    const VirtualCopyResult r = CopyVirtualConcentrations(false);
    EXPECT_EQ(r.copied, 1);
    EXPECT_EQ(r.skipped.size(), 2);
    EXPECT_EQ(gTask.Streams.CalculatedValue[1], 3);
}

}  // namespace
}  // namespace voran
