// Measurement definitions of the oldest tasks: the import definitions file
// and the old definitions' conversion.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/legacy/legacy_import.h"
#include "taskfile/legacy/legacy_readers.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(LegacyDefinition, ConvertsSourceAndTagWithTheirUnit)
{
    struct Case {
        const char* definition;
        const char* unit;
        const char* expected;
    };
    const Case cases[] = {
        {"PI:FT1", "T/H", "PI:FT1[T/H]"},
        {"pi: FT 1 ", "T/H", "PI:FT 1[T/H]"},
        {"PI:FT1[KG/S]", "T/H", "PI:FT1[KG/S]"},
        {"PI:FT1[*]", "C", "PI:FT1[C]"},
        {"PI:FT1", "", ""},
        {"NOCOLON", "T/H", ""},
        {":FT1", "T/H", ""},
        {"PI:", "T/H", ""},
        {"", "T/H", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LegacyDefinitionToSource(QString::fromLatin1(c.definition), QString::fromLatin1(c.unit)),
                  QString::fromLatin1(c.expected))
            << c.definition;
}

class LegacyImportFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = test::freshFolder(QStringLiteral("imp")) + QStringLiteral("PLANT.IMP");
        // Two streams, the first its own master, two components; one
        // temperature, one pressure, one roughness.
        TaskModel& t = gTask;
        t = gTaskEmpty;
        t.Units.FlowRate = QStringLiteral("T/H");
        t.Units.Energy = QStringLiteral("GJ");
        t.Units.Concentration = QStringLiteral("%");
        t.Units.Temperature = QStringLiteral("C");
        t.Units.Pressure = QStringLiteral("BAR");
        t.Units.Length = QStringLiteral("M");
        t.Streams.Count = 2;
        t.Components.Count = 2;
        t.Temperatures.Count = 1;
        t.Pressures.Count = 1;
        t.Roughnesses.Count = 1;
        ResizeModelArrays();
        t.Master[1] = 1;
        t.Master[2] = 1;
        t.Streams.MeasuredValue[1] = 7;
        t.Streams.Source[2] = QStringLiteral("OLD:KEPT");
        t.Temperatures.Source[1] = QStringLiteral("OLD:T");
    }
    void Write(const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QString path;
};

TEST_F(LegacyImportFile, MissingFileChangesNothing)
{
    const TaskModel before = gTask;
    EXPECT_FALSE(ImportLegacyMeasurementDefinitions(path));
    EXPECT_TRUE(gTask == before);
}

TEST_F(LegacyImportFile, CompleteFileSetsEveryDefinition)
{
    Write("\"1\",\"PI:F1\",\"M\",.5\r\n\"c\",\"PI:C1\",\"N\"\r\n\"c\",\"x\",\"N\"\r\n"
          "\"2\",\"PI:F2\",\"N\"\r\n\"T1\",\"PI:T1\",\"M\",1\r\n\"P1\",\"PI:P1\",\"N\"\r\n\"E1\",\"PI:E1\",\"N\"\r\n");
    ASSERT_TRUE(ImportLegacyMeasurementDefinitions(path));
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Streams.Source.value(1), QStringLiteral("PI:F1[T/H]"));
    EXPECT_EQ(t.Components.ConcSource.At(1, 1), QStringLiteral("PI:C1[%]"));
    EXPECT_EQ(t.Components.ConcSource.At(1, 2), QString());
    EXPECT_EQ(t.Streams.Source.value(2), QStringLiteral("PI:F2[T/H]"));
    EXPECT_EQ(t.Temperatures.Source.value(1), QStringLiteral("PI:T1[C]"));
    EXPECT_EQ(t.Pressures.Source.value(1), QStringLiteral("PI:P1[BAR]"));
    EXPECT_EQ(t.Roughnesses.Source.value(1), QStringLiteral("PI:E1[M]"));
    EXPECT_DOUBLE_EQ(gLegacyImport.Streams.Error.value(1), 0.5);
}

TEST_F(LegacyImportFile, FileEndingInsideTheTemperaturesEmptiesTheRest)
{
    // The error of the measured temperature is missing.
    Write("\"1\",\"PI:F1\",\"N\"\r\n\"c\",\"PI:C1\",\"N\"\r\n\"c\",\"PI:C2\",\"N\"\r\n"
          "\"2\",\"PI:F2\",\"N\"\r\n\"T1\",\"PI:T1\",\"M\"\r\n");
    ASSERT_TRUE(ImportLegacyMeasurementDefinitions(path));
    const TaskModel& t = gTask;
    EXPECT_EQ(t.Streams.Source.value(2), QStringLiteral("PI:F2[T/H]"));
    EXPECT_EQ(t.Components.ConcSource.At(1, 2), QStringLiteral("PI:C2[%]"));
    EXPECT_EQ(t.Temperatures.Source.value(1), QString());
    EXPECT_EQ(t.Pressures.Source.value(1), QString());
    EXPECT_EQ(t.Roughnesses.Source.value(1), QString());
    // The unreadable blocks were taken from the task itself.
    EXPECT_EQ(gLegacyImport.Temperatures.Definition.value(1), QStringLiteral("0"));
}

}  // namespace
}  // namespace voran
