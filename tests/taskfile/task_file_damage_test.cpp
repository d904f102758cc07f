// Damaged values in a task file: each is refused naming the section, the line
// (from 1) and the field, and the task that was loaded stays loaded.
#include "taskfile/task_file.h"

#include "core/task/flowsheet_layout.h"
#include "core/task/task_model.h"
#include "core/util/echoed_text.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

QString Example(const char* name)
{
    return QString::fromUtf8(test::readFile(test::sourceDir() + "examples/" + name));
}

struct DamagedValue {
    const char* name;
    const char* example;
    const char* find;
    const char* replace;
    const char* section;
    int field;            // of the line named below
    const char* lineOf;   // the text whose line is named; nullptr: the replacement's
    const char* failure;  // part of the failure description
};

TEST(TaskFileDamage, DamagedValuesAreRefusedWithTheirPlace)
{
    const DamagedValue cases[] = {
        {"value text not a finite value", "MASSBAL.BDT", "\"M:101.2:2[T/H]\"", "\"M:inf:2[T/H]\"", "[STREAMS]", 6, nullptr,
         "The measurement text M:inf:2[T/H] holds a value or an error that is not a finite number."},
        {"value text beyond the doubles", "MASSBAL.BDT", "\"N:40[T/H]\"", "\"N:1.7976931348623157e309[T/H]\"",
         "[STREAMS]", 6, nullptr, "is not a finite number"},
        {"error text not a number", "STEAM.BDT", "\"M:105.3:1[C]\"", "\"M:105.3:one[C]\"", "[TEMPERATURES]", 6, nullptr,
         "M:105.3:one[C]"},
        {"measured value beyond any unit", "MASSBAL.BDT", "\"M\",101.2,2,", "\"M\",1e308,2,", "[STREAMS]", 4, nullptr,
         "The value 1E+308 is larger than any unit of the task can hold."},
        {"tolerance not finite", "MASSBAL.BDT", "\"M\",101.2,2,", "\"M\",101.2,1e999,", "[STREAMS]", 5, nullptr,
         "'1e999' is not a finite number."},
        {"measured variable beyond any unit", "STEAM.BDT", "\"TFW\",\"\",\"M\",105.3,", "\"TFW\",\"\",\"M\",-2e30,",
         "[TEMPERATURES]", 4, nullptr, "larger than any unit"},
        {"concentration not finite", "FURNACE.BDT", "\"F\",21,0,\"F:21[%]\"", "\"F\",inf,0,\"F:21[%]\"", "[STREAMS]",
         2, nullptr, "'inf', is not a finite number"},
        {"concentration text beyond any unit", "FURNACE.BDT", "\"F\",21,0,\"F:21[%]\"", "\"F\",21,0,\"F:2E+31[%]\"",
         "[STREAMS]", 4, nullptr, "larger than any unit can hold"},
        {"count one too large", "MASSBAL.BDT", "[STREAMS]\r\n6\r\n", "[STREAMS]\r\n7\r\n", "[STREAMS]", 1, "[NODES]",
         "The section header [NODES] stands where a record belongs"},
        {"name without its opening quote", "MASSBAL.BDT", "\"TOA\",\"Splitter", "TOA\",\"Splitter", "[STREAMS]", 1, nullptr,
         "The text TOA\" is not in double quotes."},
        {"concentration type without quotes", "FURNACE.BDT", "\"F\",79,0,", "F,79,0,", "[STREAMS]", 1, nullptr,
         "The text F is not in double quotes."},
    };
    for (const DamagedValue& d : cases) {
        const QString text = Example(d.example);
        ASSERT_TRUE(text.contains(QString::fromLatin1(d.find))) << d.name;
        QString bad = text;
        const qsizetype at = bad.indexOf(QString::fromLatin1(d.find));
        bad.replace(at, qsizetype(qstrlen(d.find)), QString::fromLatin1(d.replace));
        const qsizetype lineAt = d.lineOf ? bad.indexOf(QString::fromLatin1(d.lineOf), at) : at;
        const int line = int(bad.left(lineAt).count(u'\n')) + 1;

        test::BuildChainTask(3, 2);
        const TaskModel before = gTask;
        const FlowsheetLayout layoutBefore = gLayout;
        EXPECT_FALSE(ReadTaskFileText(bad)) << d.name;
        EXPECT_EQ(gTaskReadSection, QString::fromLatin1(d.section)) << d.name;
        const QString place = QStringLiteral("line %1, field %2: ").arg(line).arg(d.field);
        EXPECT_TRUE(gTaskReadFailure.startsWith(place)) << d.name << ": " << gTaskReadFailure.toStdString()
                                                        << " (expected " << place.toStdString() << ")";
        EXPECT_TRUE(gTaskReadFailure.contains(QString::fromUtf8(d.failure)))
            << d.name << ": " << gTaskReadFailure.toStdString();
        EXPECT_TRUE(gTask == before) << d.name;
        EXPECT_TRUE(gLayout == layoutBefore) << d.name;
    }
}

// A refused item is quoted back cut, whatever its length.
TEST(TaskFileDamage, LongItemsAreEchoedCut)
{
    QString bad = Example("MASSBAL.BDT");
    bad.replace(QStringLiteral("\"M\",101.2,2,"), QStringLiteral("\"M\",") + QString(1 << 20, u'9') + u'x' + u',');
    EXPECT_FALSE(ReadTaskFileText(bad));
    EXPECT_LT(gTaskReadFailure.size(), 400);
    EXPECT_TRUE(gTaskReadFailure.contains(QStringLiteral("\u2026 (1048577 characters)")))
        << gTaskReadFailure.left(300).toStdString();
}

// Control bytes of a refused item are shown as codes, never as themselves.
TEST(TaskFileDamage, ControlBytesAreQuotedAsCodes)
{
    QString bad = Example("MASSBAL.BDT");
    bad.replace(QStringLiteral("\"M\",101.2,2,"), QStringLiteral("\"M\",\x1b[31mRED\x07\x7f\u009b,"));
    EXPECT_FALSE(ReadTaskFileText(bad));
    EXPECT_TRUE(gTaskReadFailure.contains(QStringLiteral("\\x1B[31mRED\\x07\\x7F\\x9B")))
        << gTaskReadFailure.toStdString();
    for (const char16_t c : {u'\x1b', u'\x07', u'\x7f', u'\u009b'})
        EXPECT_FALSE(gTaskReadFailure.contains(QChar(c)));
    // Tabs and line ends are no codes; line ends of an echoed text become blanks.
    EXPECT_EQ(ShownControlCharacters(QStringLiteral("a\tb\r\nc\x01")), QStringLiteral("a\tb\r\nc\\x01"));
    EXPECT_EQ(EchoedText(QStringLiteral("a\nb\x1b")), QStringLiteral("a b\\x1B"));
}

// Values the file may hold: a relative tolerance, the missing-value marker,
// a large finite tolerance and a text without a number.
TEST(TaskFileDamage, SoundValuesStillRead)
{
    QString text = Example("MASSBAL.BDT");
    text.replace(QStringLiteral("\"M\",101.2,2,\"M:101.2:2[T/H]\""), QStringLiteral("\"M\",101.2,-2,\"M:101.2:-2[T/H]\""));
    text.replace(QStringLiteral("\"N\",40,0,\"N:40[T/H]\""), QStringLiteral("\"N\",8E+29,0,\"N:8E+29[T/H]\""));
    text.replace(QStringLiteral("\"M:59.4:1.5[T/H]\""), QStringLiteral("\"M:59.4:2147483648[T/H]\""));
    ASSERT_TRUE(ReadTaskFileText(text)) << gTaskReadFailure.toStdString();
    EXPECT_EQ(gTask.Streams.MaxError.at(1), -2.0);
}

}  // namespace
}  // namespace voran
