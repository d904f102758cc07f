// The groups dialog of a simulation case on the furnace example, with the
// flows tab, its component grid, the OUTPUT group chosen and a filled member
// list, written as a picture into the folder given.
// Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "scenarios/ui/simulation_groups_dialog.h"
#include "screens/example_task.h"
#include "screens/shot_program.h"
#include "taskfile/task_file.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTabBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "simulation_shots <examples folder> <output folder>", 2);
    if (!program.started())
        return 2;
    const QString examples = program.folder(0);
    const QString out = program.folder(1);
    if (!test::OpenExampleTask(examples, program.home() + u'/', QStringLiteral("FURNACE")))
        return 1;
    const QString cfg = gTaskFile.Folder + QStringLiteral("FURNACE@S1.CFG");
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("INPUT"), QStringLiteral("S<FUEL>,S<AIR>"));
    WriteIniValue(cfg, QStringLiteral("SIMUL"), QStringLiteral("OUTPUT"),
                  QStringLiteral("S<FLUE>,C<FLUE:O2>,NR<FURNACE:COMB>,QMIN<QMIN>"));
    bool saved = false;
    {
        frmSimul form(QStringLiteral("1"));
        form.findChild<QComboBox*>(QStringLiteral("cboGroup"))->setCurrentIndex(1);
        auto* grid = form.findChild<QTableWidget*>(QStringLiteral("grdImp"));
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->item(r, 0)->text() == QLatin1String("FLUE"))
                grid->setCurrentCell(r, 0);
        form.show();
        QTest::qWait(1500);
        const QString path = out + QStringLiteral("simulation-groups.png");
        saved = form.grab().save(path);
        std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
        form.close();
    }
    CloseComponentsDatabase();
    return saved ? 0 : 1;
}
