// Mode AS: one simulation case of the mass-balance example, run by the
// program itself.
#include "app/batch_process.h"
#include "core/messages/language_texts.h"
#include "core/xlsx/xlsx_reader.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Writes the text as UTF-8 bytes over whatever the path held. The file is not opened in text mode,
// so the "\r\n" of the case files reaches the program unchanged, and it closes on return, before a
// run reads it. A failed ASSERT_TRUE leaves this helper only; the calling test goes on.
void writeText(const QString& path, const QString& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
}

QStringList simulation(const QString& home, const QString& caseNumber)
{
    return {"/A=AS", "/TN=" + home + "TASK/MASSBAL.BDT", "/SN=" + caseNumber};
}

TEST(SimulationBatch, ACaseWritesItsWorkbookAndEndsWell)
{
    const QString home = test::rootWithTask("app-simulation");
    writeText(home + "TASK/MASSBAL@S1.CFG",
              "[SIMUL]\r\nDESC=Feed steps\r\nINPUT=S<FEED>,S<TOA>\r\nOUTPUT=S<PRODUCT>,QMIN<QMIN>\r\n");
    // The empty line between the rows is deliberate: it must neither end the data nor count as a
    // row.
    writeText(home + "TASK/MASSBAL@S1.DAT", "S<FEED>,S<TOA>\r\n100,58\r\n\r\n97,61\r\n103,60\r\n");
    const test::Finished run = test::runProgram(home, simulation(home, "1"));
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    QList<XlsxSheet> book;
    ASSERT_TRUE(ReadXlsxWorkbook(home + "TASK/MASSBAL@S1.xlsx", book));
    // Stops the test here if the book has no sheet, since book[0] is read next.
    ASSERT_EQ(book.size(), 1);
    const QList<QVariantList>& rows = book[0].rows;
    // Six rows are three above the data, with the column headings in the third, and one for each
    // of the three data lines.
    ASSERT_EQ(rows.size(), 6);
    EXPECT_TRUE(rows[0].value(0).toString().endsWith(" #1 [Feed steps]"));
    // The single output QMIN<QMIN> takes two columns, so two inputs and two outputs make six
    // headings with the number column. Only these six are compared.
    EXPECT_EQ(rows[2].mid(0, 6),
              (QVariantList {"#", "S<FEED> [T/H]", "S<TOA> [T/H]", "S<PRODUCT> [T/H]", "QMIN<QMIN>", "QMIN"}));
    // Rows 3 to 5 carry the numbers 1 to 3, so the empty data line used up no number. The results
    // are checked for being numbers, not for their values.
    for (int r = 3; r < 6; ++r) {
        EXPECT_EQ(rows[r].value(0).toInt(), r - 2);
        EXPECT_EQ(rows[r].value(3).typeId(), QMetaType::Double) << r;
        EXPECT_EQ(rows[r].value(4).typeId(), QMetaType::Double) << r;
    }
}

// A data file whose line of inputs lost its line end (the first data row
// joined to it) is refused naming the line, not run without that row.
TEST(SimulationBatch, ADamagedLineOfInputsRefusesTheDataFile)
{
    const QString home = test::rootWithTask("app-simulation-header");
    writeText(home + "TASK/MASSBAL@S1.CFG", "[SIMUL]\r\nINPUT=S<FEED>,S<TOA>\r\nOUTPUT=S<PRODUCT>\r\n");
    // The two lines after the joined one are valid rows, so a lenient reader could still calculate
    // them and lose 100,58 unnoticed.
    writeText(home + "TASK/MASSBAL@S1.DAT", "S<FEED>,S<TOA>100,58\r\n97,61\r\n103,60\r\n");
    const test::Finished run = test::runProgram(home, simulation(home, "1"));
    EXPECT_NE(run.exitCode, 0);
    const QString said = "MASSBAL@S1.DAT of the simulation case is damaged and is not read: its line 1 is not the "
                         "line of the case's inputs";
    EXPECT_TRUE(run.errors.contains(said)) << run.errors.toStdString();
    EXPECT_TRUE(test::runLog(home).contains(said)) << test::runLog(home).toStdString();
    EXPECT_FALSE(QFile::exists(home + "TASK/MASSBAL@S1.xlsx"));
}

TEST(SimulationBatch, ACaseWithoutDataLeavesTwoLinesAndTheTaskUnopened)
{
    const QString home = test::rootWithTask("app-simulation-nodata");
    writeText(home + "TASK/MASSBAL@S2.CFG", "[SIMUL]\r\nINPUT=S<FEED>\r\nOUTPUT=S<PRODUCT>\r\n");
    const test::Finished run = test::runProgram(home, simulation(home, "2"));
    EXPECT_NE(run.exitCode, 0);
    const QString log = test::runLog(home);
    // Starting the expected text at the end of the logged command line proves that nothing was
    // logged between it and the reason.
    EXPECT_TRUE(log.endsWith("/SN=2\"\r\nData not available: simulation case 2 of task MASSBAL has no data file '" +
                             home + "TASK/MASSBAL@S2.DAT'\r\n"))
        << log.toStdString();
    EXPECT_FALSE(QFile::exists(home + "TASK/MASSBAL@S2.xlsx"));
    // The absent results file stands as the sign that the run stopped before it opened the task.
    EXPECT_FALSE(QFile::exists(home + "TASK/MASSBAL.RES"));
}

// A case that cannot run says why, naming the task or the case: each cause
// its own line after the command line, and a failing exit status.
TEST(SimulationBatch, ACaseThatCannotRunSaysWhy)
{
    struct Case {
        const char* what;
        // Puts the case's files into the root before the program starts; an empty function leaves
        // the root as rootWithTask made it.
        std::function<void(const QString& home)> prepare;
        QString caseNumber;
        QString task;  // file name in TASK
        QString line;  // the last line of the run log; "%1" stands for the root
    };
    // Definition shared by the cases that must get past reading the CFG file and fail later.
    const auto definition = [](const QString& home) {
        writeText(home + "TASK/MASSBAL@S1.CFG", "[SIMUL]\r\nINPUT=S<FEED>\r\nOUTPUT=S<PRODUCT>\r\n");
    };
    const Case cases[] = {
        {"unknown task", [](const QString&) {}, "1", "OTHER.BDT",
         "Data not available: unknown task '%1TASK/OTHER.BDT'"},
        {"case that is no number", [](const QString&) {}, "S", "MASSBAL.BDT",
         "Data not available: no simulation case 'S' of task MASSBAL (a case is a number from 1 to 9)"},
        {"no such case", [](const QString&) {}, "3", "MASSBAL.BDT",
         "Data not available: no simulation case 3 of task MASSBAL (no file '%1TASK/MASSBAL@S3.CFG')"},
        {"data without numbers",
         [definition](const QString& home) {
             definition(home);
             // The line of inputs matches the definition, so the refusal can only come from the
             // row without numbers.
             writeText(home + "TASK/MASSBAL@S1.DAT", "S<FEED>\r\nmuch,more\r\n");
         },
         "1", "MASSBAL.BDT",
         "Data not available: the data file '%1TASK/MASSBAL@S1.DAT' of simulation case 1 of task MASSBAL holds no "
         "row of numbers"},
        {"no output list",
         [](const QString& home) {
             writeText(home + "TASK/MASSBAL@S1.CFG", "[SIMUL]\r\nINPUT=S<FEED>\r\n");
             // The data is valid, which leaves the missing OUTPUT as the only cause.
             writeText(home + "TASK/MASSBAL@S1.DAT", "S<FEED>\r\n100\r\n");
         },
         "1", "MASSBAL.BDT",
         "Error: Data not available: simulation case 1 of task MASSBAL names no input or no output (file "
         "'%1TASK/MASSBAL@S1.CFG')"},
        {"damaged task",
         [definition](const QString& home) {
             definition(home);
             writeText(home + "TASK/MASSBAL@S1.DAT", "S<FEED>\r\n100\r\n");
             // Replaces the task that rootWithTask supplied. Definition and data are both valid,
             // so the run gets as far as opening the task.
             writeText(home + "TASK/MASSBAL.BDT", "this is no task\r\n");
         },
         "1", "MASSBAL.BDT", "The task could not be opened: %1TASK/MASSBAL.BDT"},
    };
    for (const Case& c : cases) {
        const QString home = test::rootWithTask("app-simulation-why");
        c.prepare(home);
        // The arguments are built here because simulation() always names MASSBAL.BDT.
        const test::Finished run =
            test::runProgram(home, {"/A=AS", "/TN=" + home + "TASK/" + c.task, "/SN=" + c.caseNumber});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        const QString line = QString(c.line).replace("%1", home);
        // The run log goes by the task's name, so the unknown task's reason is looked for in the
        // log of OTHER.
        EXPECT_TRUE(test::runLog(home, QFileInfo(c.task).baseName()).endsWith(line + "\r\n"))
            << c.what << "\n" << test::runLog(home, QFileInfo(c.task).baseName()).toStdString();
        EXPECT_TRUE(run.errors.contains(line)) << c.what << "\n" << run.errors.toStdString();
    }
}

}  // namespace
