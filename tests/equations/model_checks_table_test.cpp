// The compatibility of a stream's two ends and the heat-node check, asked of
// the property services on tasks in internal units with their start values,
// as the task check prepares them.

#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/units/unit_factor_cache.h"
#include "equation_task_fixture.h"
#include "properties/units/task_conversion.h"
#include "properties/water/water_properties.h"
#include "solver/checks/model_checks.h"
#include "solver/preparation.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

namespace voran {
namespace {

TEST(PipeEnds, PhasesAndDensitiesWithinTheirLimits)
{
    struct Case {
        int code;
        double d1, d2, phase1, phase2;
        int expected;
    };
    const Case cases[] = {
        {kModelH2OTP, 990, 980, 0.00, 0.04, 0},
        {kModelH2OTP, 990, 980, 0.00, 0.06, 7},
        {kModelH2OTP, 990, 980, 1.00, 0.94, 7},
        {-13, 1.0, 2.0, 0, 0, 0},
        {-13, 1.0, 2.01, 0, 0, 7},
        {-13, 2.01, 1.0, 0, 0, 7},
        {-13, 0.0, 1.0, 0, 0, 16},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PipeEndsCompatibility(c.code, c.d1, c.d2, c.phase1, c.phase2), c.expected)
            << c.code << " " << c.d1 << " " << c.d2 << " " << c.phase1 << " " << c.phase2;
}

// A pipe FEED from N1 to N2 of the fixture task; its end states come from
// the pipe temperatures T1, T2 and the node pressures P1, P2 (K and Pa).
class StreamCompatibility : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::MakeEquationTask();
        TaskModel& t = gTask;
        t.InternalUnits = -1;
        t.FromNode[1] = 1;
        t.ToNode[1] = 2;
        t.Nodes.PressureVar[1] = 1;
        t.Nodes.PressureVar[2] = 2;
        t.PipeTemperature1[1] = 1;
        t.PipeTemperature2[1] = 2;
        t.PipeLength[1] = 100;
        t.PipeDiameter[1] = 0.1;
        for (int i = 1; i <= 2; ++i) {
            t.Temperatures.CalculatedValue[i] = 300;
            t.Pressures.CalculatedValue[i] = 1e5;
        }
    }
    static int Code(int stream)
    {
        int code = -1;
        const bool ok = IsStrmModelCompatible(stream, code);
        EXPECT_EQ(ok, code == 0);
        return code;
    }
};

TEST_F(StreamCompatibility, TableOfStreams)
{
    struct Case {
        const char* what;
        std::function<void(TaskModel&)> set;
        int expected;
    };
    const auto hydraulicWater = [](TaskModel& t) {
        t.Hydraulic[1] = 1;
        t.PropertyModel[1].Variable = -kModelH2OTP;
    };
    const Case cases[] = {
        {"a heat stream", [](TaskModel& t) { t.Energy[1] = 1; }, 0},
        {"a stock stream", [](TaskModel& t) { t.Stock[1] = 1; }, 0},
        {"a stream without diameter", [](TaskModel&) {}, 0},
        {"a reduced pipe",
         [&](TaskModel& t) {
             hydraulicWater(t);
             t.Reduction[1] = 1;
             t.Temperatures.CalculatedValue[2] = 400;
         },
         0},
        {"liquid water at both ends", hydraulicWater, 0},
        {"liquid at one end, steam at the other",
         [&](TaskModel& t) {
             hydraulicWater(t);
             t.Temperatures.CalculatedValue[2] = 400;
         },
         7},
        {"density and viscosity given",
         [&](TaskModel& t) {
             hydraulicWater(t);
             t.Temperatures.CalculatedValue[2] = 400;
             t.Density[1].Variable = 1;
             t.Viscosity[1].Variable = 2;
         },
         0},
        {"a method code the program does not know",
         [&](TaskModel& t) {
             hydraulicWater(t);
             t.PropertyModel[1].Variable = 20;
         },
         16},
    };
    const TaskModel base = gTask;
    for (const Case& c : cases) {
        gTask = base;
        c.set(gTask);
        EXPECT_EQ(Code(1), c.expected) << c.what;
    }
}

// The heater example in internal units with its start values: heat node 1
// (node HEATER) has the feed water FW, the heated water HW and the heat QST.
class HeatNodeCheck : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString folder = test::freshFolder(QStringLiteral("HNODECHECK"));
        log_ = folder + QStringLiteral("RUN.LOG");
        ASSERT_TRUE(ReadTaskFile(test::sourceDir() + QStringLiteral("examples/HEATER.BDT")));
        PrepareUnitFactors();
        ASSERT_TRUE(ConvertTaskValues(gTask, true, true));
        ASSERT_EQ(PrepareOutV(), 0);
    }
    QStringList LogLines() const
    {
        QStringList lines = QString::fromUtf8(test::readFile(log_)).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }
    static QString Failure(const char* stream)
    {
        return GetText(132) + QLatin1Char(' ') + QString::fromLatin1(stream) + QStringLiteral(" - ") + GetText(1648);
    }
    QString log_;
};

TEST_F(HeatNodeCheck, TableOfTerminals)
{
    struct Case {
        const char* what;
        std::function<void(TaskModel&)> set;
        QString reason;
    };
    // Above the range of the water and steam formulation.
    constexpr double kTooHot = 3000;
    const Case cases[] = {
        {"as shipped", [](TaskModel&) {}, QString()},
        {"feed water too hot", [](TaskModel& t) { t.Temperatures.CalculatedValue[1] = kTooHot; }, Failure("FW")},
        {"too hot but without flow",
         [](TaskModel& t) {
             t.Temperatures.CalculatedValue[1] = kTooHot;
             t.Streams.CalculatedValue[1] = 0;
         },
         QString()},
        {"both waters too hot: the first ends the check",
         [](TaskModel& t) {
             t.Temperatures.CalculatedValue[1] = kTooHot;
             t.Temperatures.CalculatedValue[2] = kTooHot;
         },
         Failure("FW")},
    };
    const TaskModel base = gTask;
    for (const Case& c : cases) {
        gTask = base;
        c.set(gTask);
        QString reason = QStringLiteral("stale");
        EXPECT_EQ(IsHNodeModelAvailable(1, QString(), reason, QString()), c.reason.isEmpty()) << c.what;
        EXPECT_EQ(reason, c.reason) << c.what;
    }
    EXPECT_FALSE(QFile::exists(log_));
}

TEST_F(HeatNodeCheck, WithALogEveryFailureIsWrittenAndTheLastIsTheReason)
{
    gTask.Temperatures.CalculatedValue[1] = 3000;
    gTask.Temperatures.CalculatedValue[2] = 3000;
    QString reason;
    EXPECT_FALSE(IsHNodeModelAvailable(1, log_, reason, QStringLiteral("... ")));
    EXPECT_EQ(reason, Failure("HW"));
    const QString head = QStringLiteral("... ") + GetText(50) + QStringLiteral(" HEATER: ");
    EXPECT_EQ(LogLines(), (QStringList {head + Failure("FW"), head + Failure("HW")}));
}

}  // namespace
}  // namespace voran
