// Calculation > EPANET network from the main window: refused (with a beep)
// to a user who may not change the task; otherwise the input file is written
// into the task's folder, the configured solver is run on it, a solver that
// leaves no output is reported, and the input file is offered to its program.
// Without a configured solver the runner that the build puts beside the
// executable solves the water-network example, and its report is shown.
#include "main_window_fixture.h"

#include "core/config/ini_file.h"
#include "core/config/program_config.h"
#include "core/messages/language_texts.h"
#include "ui/main/window/main_menu_tree.h"

#include <QFile>
#include <QFileInfo>

using namespace voran;
using voran::test::recorder;

namespace {

class EpanetMenuTest : public test::MainWindowTest {
protected:
    void TearDown() override
    {
        WriteIniValue(ProgramConfigPath(), QStringLiteral("EPANET"), QStringLiteral("SOLVER"), QString());
        test::MainWindowTest::TearDown();
    }
    QString inputFile() const { return gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".INP"); }
};

TEST_F(EpanetMenuTest, AUserWhoMayNotChangeTheTaskIsRefused)
{
    logIn("VIEWER", "2");
    openExample();
    // An input file an earlier run wrote would not be this refusal's.
    QFile::remove(inputFile());
    EXPECT_FALSE(item("mnuSolver", menu::kCalcEpanet)->isEnabled());
    recorder().clear();
    window->mnuSolver_Click(menu::kCalcEpanet);
    EXPECT_EQ(recorder().beeps, 1);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_FALSE(QFileInfo::exists(inputFile()));
}

TEST_F(EpanetMenuTest, TheSolverRunsOnTheWrittenFileAndItsFailureIsShown)
{
    logIn("KELPO", "7");
    openExample();
    EXPECT_TRUE(item("mnuSolver", menu::kCalcEpanet)->isEnabled());
    EXPECT_EQ(item("mnuSolver", menu::kCalcEpanet)->text(), GetText(9488));
    // A stand-in solver that writes its report but no output.
    const QString solver = test::freshFolder(QStringLiteral("EPANET_MENU")) + QStringLiteral("solver.sh");
    QFile script(solver);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'Error 200: one or more errors in input file' > \"$2\"\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    WriteIniValue(ProgramConfigPath(), QStringLiteral("EPANET"), QStringLiteral("SOLVER"), solver);
    recorder().clear();
    window->mnuSolver_Click(menu::kCalcEpanet);
    ASSERT_TRUE(QFileInfo::exists(inputFile()));
    EXPECT_TRUE(test::readFile(inputFile()).startsWith("[TITLE]\n" + gTask.Title.toUtf8() + "\n"));
    const QString report = gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".RPT");
    ASSERT_EQ(recorder().shown.size(), 2u);
    EXPECT_EQ(recorder().shown[0].text, GetText(9491).arg(report));
    EXPECT_EQ(recorder().shown[0].title, QStringLiteral("Epanet2d"));
    EXPECT_EQ(recorder().shown[1].text, GetText(9494).arg(inputFile()));
    EXPECT_EQ(recorder().shown[1].buttons, MsgButtons::YesNo);
}

TEST_F(EpanetMenuTest, TheRunnerBesideTheProgramSolvesTheWaterNetwork)
{
    logIn("KELPO", "7");
    openExample(QStringLiteral("WATERNET"));
    recorder().clear();
    window->mnuSolver_Click(menu::kCalcEpanet);
    ASSERT_FALSE(recorder().shown.empty());
    EXPECT_EQ(recorder().shown[0].text, GetText(9493).arg(6).arg(6).arg(2));
    EXPECT_EQ(recorder().shown[0].title, QStringLiteral("Epanet2d"));
    const QString report = gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".RPT");
    EXPECT_TRUE(recorder().modalsShown.contains(QStringLiteral("frmBrow")));
    EXPECT_TRUE(test::readFile(report).contains("Analysis ended"));
    EXPECT_TRUE(QFileInfo::exists(gTaskFile.Folder + gTaskFile.Name + QStringLiteral(".OUT")));
}

}  // namespace
