// The lists of exported and imported tags left beside the task before an
// export to an InSQL target.

#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "exchange/export_tag_lists.h"
#include "exchange/export_variable_lists.h"
#include "support/qt_print.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace voran {
namespace {

ResultEntry entry(const char* tag, const char* kind, const QString& description, const char* unit,
                  const char* importTag = "", const char* importUnit = "")
{
    ResultEntry e;
    e.Tag = QLatin1String(tag);
    e.ValueKind = QLatin1String(kind);
    e.Description = description;
    e.Unit = QLatin1String(unit);
    e.ImportTag = QLatin1String(importTag);
    e.ImportUnit = QLatin1String(importUnit);
    return e;
}

QStringList lines(const QString& path)
{
    QString text = QString::fromUtf8(test::readFile(path));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n"))) << path.toStdString();
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

class ExportTagLists : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("export_tag_lists"));
        gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
        // A measured stream with its definition, exported with all three
        // value symbols, and the quality of the solution.
        const QString feed = QStringLiteral("Feed \"A\", north");
        list.Entries = {entry("FEED_M", "M", feed, "T/H", "FI101", "T/H"), entry("FEED_C", "C", feed, "T/H"),
                        entry("FEED_E", "E", feed, "T/H"), entry("QMIN", "C", QStringLiteral("Quality"), "1")};
    }
    void TearDown() override { gRunFiles.RunLog.clear(); }

    QString folder;
    ResultVariableList list;
};

TEST_F(ExportTagLists, OutputListHoldsTheCalculatedAndErrorTagsAndQmin)
{
    const QString path = ExportOutputListPath(folder, QStringLiteral("PLANT"));
    EXPECT_EQ(path, folder + QStringLiteral("PLANT_OUT.CSV"));
    ASSERT_TRUE(WriteExportOutputList(path, list));
    EXPECT_EQ(lines(path), QStringList({
                               R"("Voranid","Popis","EuNazev","Min","Max")",
                               R"("FEED_C","Feed ""A"", north","T/H")",
                               R"("FEED_E","Feed ""A"", north","T/H")",
                               R"("QMIN","Quality","1")",
                           }));
}

TEST_F(ExportTagLists, InputListHoldsTheTagsWithAPlantTag)
{
    const QString path = ExportInputListPath(folder, QStringLiteral("PLANT"));
    EXPECT_EQ(path, folder + QStringLiteral("PLANT_IN.CSV"));
    ASSERT_TRUE(WriteExportInputList(path, list));
    EXPECT_EQ(lines(path), QStringList({
                               R"("Voranid","Tagname","Popis","EuNazev")",
                               R"("FEED_M","FI101","Feed ""A"", north","T/H")",
                           }));
    // Without import tags the header alone, written over the older file.
    list.Entries[0].ImportTag.clear();
    ASSERT_TRUE(WriteExportInputList(path, list));
    EXPECT_EQ(lines(path), QStringList({R"("Voranid","Tagname","Popis","EuNazev")"}));
}

TEST_F(ExportTagLists, AListThatCannotBeWrittenIsLoggedAndTheOtherIsWritten)
{
    // The input list's name is taken by a folder.
    ASSERT_TRUE(QDir().mkpath(ExportInputListPath(folder, QStringLiteral("PLANT"))));
    WriteExportTagLists(folder, QStringLiteral("PLANT"), list);
    EXPECT_TRUE(QFile::exists(ExportOutputListPath(folder, QStringLiteral("PLANT"))));
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.RunLog));
    EXPECT_TRUE(log.contains(GetText(9972).arg(ExportInputListPath(folder, QStringLiteral("PLANT"))))) << log.toStdString();
}

}  // namespace
}  // namespace voran
