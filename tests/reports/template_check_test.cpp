// The template check: the error line each faulty code cell gives, the block a
// sheet leaves in the findings, and the offer on leaving the templates.
#include "core/config/app_state.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "reports/books/book_files.h"
#include "reports/cells/cell_grid.h"
#include "reports/check/template_check.h"
#include "reports/report_log.h"
#include "sources/source_tables.h"
#include "support/template_books.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace voran;

namespace {

// One registered source RDA, a loaded task MILL with a component FEED and a
// reaction R1, its task file in a folder of the test's own.
class TemplateCheckTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::StartEmptyTask();
        test::recorder().clear();
        gReportFindings.clear();
        root_ = test::freshFolder(QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        QFile task(root_ + QStringLiteral("MILL.BDT"));
        ASSERT_TRUE(task.open(QIODevice::WriteOnly));
        saved_ = gSources;
        gSources = SourceTable();
        gSources.Entries.resize(2);
        gSources.AllocCount = 1;
        gSources.Count = 1;
        gSources[1].ID = QStringLiteral("RDA");
        gTask.Components.Count = 1;
        gTask.Components.Name = {QString(), QStringLiteral("Feed")};
        gTask.Reactions.Count = 1;
        gTask.Reactions.Name = {QString(), QStringLiteral("R1")};
        context_.TaskFolder = root_;
        context_.TaskName = QStringLiteral("MILL");
        context_.BooksFolder = root_;
        context_.LoadSources = [] {};
    }
    void TearDown() override
    {
        gSources = std::move(saved_);
        gReportFindings.clear();
        test::StartEmptyTask();
    }
    // The error lines of one cell (the lines of its block that start with "***").
    QStringList errors(const QString& text)
    {
        gReportFindings.clear();
        CheckCodeCell(QStringLiteral("B2"), text, context_);
        QStringList lines;
        for (const QString& line : gReportFindings)
            if (line.startsWith(QStringLiteral("*** ")))
                lines << line.mid(4);
        return lines;
    }

    QString root_;
    SourceTable saved_;
    CodeCellContext context_;
};

QString quoted(int text, const QString& field)
{
    return QLatin1Char('\'') + field + QStringLiteral("' - ") + GetText(text);
}

}  // namespace

// Every error line of the check, one cell each; correct cells give none.
TEST_F(TemplateCheckTest, GivesTheErrorLineOfEachFault)
{
    const QString missingTask = root_ + QStringLiteral("NO/X.BDT");
    const struct {
        QString cell;
        QStringList expected;
    } cases[] = {
        {QStringLiteral("#S:RDA:NOSUCH:FI101#"), {GetText(1922) + QStringLiteral(" 'NOSUCH'")}},
        {QStringLiteral("#S:RDA::FI101#"), {GetText(1922)}},
        {QStringLiteral("#S:RDA:rda:FI101:x2#"), {quoted(1220, QStringLiteral("X2"))}},
        {QStringLiteral("#S:RDA:RDA#"), {GetText(729)}},
        {QStringLiteral("#D:RDA#"), {GetText(1936) + QStringLiteral(" RDA")}},
        {QStringLiteral("#D:BTS#"), {}},
        {QStringLiteral("#D:NOCODE#"), {GetText(1929) + QStringLiteral(": NOCODE")}},
        {QStringLiteral("#D:#"), {GetText(1937)}},
        {QStringLiteral("#Q:BTS#"), {GetText(1272) + QStringLiteral(" #Q: ...")}},
        {QStringLiteral("#U:#"), {GetText(1937)}},
        {QStringLiteral("#U:[S<FEED>]*2#"), {}},
        {QStringLiteral("#R:RDA:\"") + missingTask + QStringLiteral("\":MF:FEED#"),
         {GetText(57) + QStringLiteral(" '") + missingTask + QLatin1Char('\'')}},
        {QStringLiteral("#R:RDA::H|H2O:T|T101:P|P101#"), {}},
        {QStringLiteral("#R:RDA::ZZ:FEED#"), {quoted(1940, QStringLiteral("ZZ"))}},
        {QStringLiteral("#R:RDA::MF#"), {GetText(729)}},
        {QStringLiteral("#R:RDA::MF:FEED:WATER#"), {quoted(1941, QStringLiteral("WATER"))}},
        {QStringLiteral("#R:RDA::MF:FEED:feed#"), {}},
        {QStringLiteral("#R:RDA::RE:X1#"), {GetText(217)}},
        {QStringLiteral("#R:RDA::RE:X1:R2#"), {quoted(218, QStringLiteral("R2"))}},
        {QStringLiteral("#E:RPS#"), {GetText(1396), QLatin1Char('\'') + GetText(1379) + QLatin1Char('\''),
                                     QLatin1Char('\'') + GetText(1938) + QLatin1Char('\'')}},
        {QStringLiteral("#E:DALL:DAILY:A1#"), {}},
        {QStringLiteral("#E:RPS:DAILY:A1:B1::H#"), {}},
        {QStringLiteral("#E:RPS:DA|LY:A1:B1#"), {quoted(450, QStringLiteral("DA|LY"))}},
    };
    for (const auto& c : cases) {
        const QStringList found = errors(c.cell);
        EXPECT_EQ(found, c.expected) << c.cell.toStdString();
        // A text that ends its sentence gets no second full stop.
        for (const QString& line : found)
            EXPECT_FALSE(line.endsWith(QStringLiteral("..")) && !line.endsWith(QStringLiteral("...")))
                << line.toStdString();
    }

    context_.TaskName.clear();
    EXPECT_EQ(errors(QStringLiteral("#R:RDA::MF:FEED#")), QStringList {GetText(56)});
}

// A faulty cell's block: an empty line, the cell line, an empty line, the
// errors, an empty line. A correct cell leaves nothing.
TEST_F(TemplateCheckTest, WritesTheBlockOfAFaultyCellOnly)
{
    EXPECT_FALSE(CheckCodeCell(QStringLiteral("A1"), QStringLiteral("#D:BTS#"), context_));
    EXPECT_TRUE(gReportFindings.isEmpty());
    EXPECT_TRUE(CheckCodeCell(QStringLiteral("C4"), QStringLiteral(" #u:# "), context_));
    EXPECT_EQ(gReportFindings, (QStringList {QString(), GetText(1919) + QStringLiteral(" C4: '#U:#'"), QString(),
                                             QStringLiteral("*** ") + GetText(1937), QString()}));
}

// A sheet of three good cells leaves header and footer and shows 1399 with
// the count 3; a sheet without codes shows 1935 and leaves the header only.
TEST_F(TemplateCheckTest, SheetBlocksAndSummaries)
{
    MemoryCellGrid book(2);
    book.SetValue({0, 1, 1}, QStringLiteral("#D:BTS#"));
    book.SetValue({0, 2, 2}, QStringLiteral("#U:[S<FEED>]*2#"));
    book.SetValue({0, 5, 1}, QStringLiteral("#S:RDA:RDA:FI101#"));
    book.SetValue({1, 1, 1}, QStringLiteral("plain text"));

    const SheetCheckResult good = CheckTemplateSheet(book, 0, QStringLiteral("Daily.xltx"), QStringLiteral("Stock"),
                                                     context_, false);
    EXPECT_EQ(good.Cells, 3);
    EXPECT_EQ(good.Faulty, 0);
    const QString sheetLine = (GetText(1918) + QStringLiteral(" 'STOCK'")).toUpper();
    EXPECT_EQ(gReportFindings,
              (QStringList {(GetText(1917) + QStringLiteral(" 'DAILY.XLTX'")).toUpper(), sheetLine,
                            QString(sheetLine.size(), QLatin1Char('=')), QString(), GetText(1925) + QStringLiteral(": 3"),
                            GetText(1928) + QStringLiteral(": 0"), QString(), QString()}));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(GetText(1399)));
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(GetText(1925) + QStringLiteral(": 3")));

    gReportFindings.clear();
    test::recorder().clear();
    const SheetCheckResult none = CheckTemplateSheet(book, 1, QStringLiteral("Daily.xltx"), QStringLiteral("Notes"),
                                                     context_, false);
    EXPECT_EQ(none.Cells, 0);
    EXPECT_EQ(gReportFindings.size(), 3);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.endsWith(GetText(1935) + QStringLiteral(" 'Notes' !")));
}

// Leaving the templates: the check of a faulty template writes the findings
// into the interactive run log; the template's bytes stay as they were. In an
// unattended run the question goes to the findings and nothing is checked.
TEST_F(TemplateCheckTest, OfferChecksTheTemplateAndChangesNothing)
{
    const QString path = root_ + QStringLiteral("Daily") + kTemplateExtension;
    ASSERT_TRUE(test::WriteTemplateBook(path, {test::Sheet(QStringLiteral("Stock"), {{QStringLiteral("A1"), QStringLiteral("#D:BTS#")},
                                                 {QStringLiteral("B3"), QStringLiteral("#D:RDA#")}})}));
    const QByteArray before = test::readFile(path);
    gRunFiles.InteractiveLog = root_ + QStringLiteral("VORAN.ERR");

    test::recorder().scriptAnswer(MsgAnswer::Yes);
    CheckTemplates(root_, {QStringLiteral("Daily")}, context_);
    EXPECT_EQ(test::readFile(path), before);
    const QString log = QString::fromUtf8(test::readFile(gRunFiles.InteractiveLog));
    EXPECT_TRUE(log.contains(QStringLiteral("*** ") + GetText(1936) + QStringLiteral(" RDA"))) << log.toStdString();
    EXPECT_TRUE(log.contains(GetText(1928) + QStringLiteral(": 1")));
    EXPECT_TRUE(gReportFindings.isEmpty());

    QFile::remove(gRunFiles.InteractiveLog);
    gAppState.AutomaticMode = true;
    CheckTemplates(root_, {QStringLiteral("Daily")}, context_);
    gAppState.AutomaticMode = false;
    EXPECT_FALSE(QFileInfo::exists(gRunFiles.InteractiveLog));
}
