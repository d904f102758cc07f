// The gross-error elimination window on the mass-balance example whose feed is
// measured 130 t/h instead of 101.2 (the lines to and from B measured too): the suspects panel with every suspect
// chosen, and the results panel after Start with the trials ranked, the best
// line selected and the best and previous QMIN, written as pictures into the
// folder given, and the correlation workbook of the suspects beside them. Run under a display (Xvfb); not a test.
#include "analysis/gross_errors/gross_error_report.h"
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/grid_data.h"
#include "core/task/task_model.h"
#include "core/xlsx/excel_sheets.h"
#include "scenarios/ui/elimination_window.h"
#include "screens/shot_program.h"
#include "solver/equation_system.h"
#include "solver/run_base.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

bool shoot(QWidget& form, const QString& path)
{
    QTest::qWait(800);
    return test::SavePicture(form.grab(), path);
}

void click(QWidget& form, const char* name)
{
    QTest::mouseClick(form.findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "elimination_shots <examples folder> <output folder>", 2);
    if (!program.started())
        return 2;
    const QString examples = program.folder(0);
    const QString out = program.folder(1);
    gFolders.UserPrint = out;
    SetExportOpener([](const QString& path) { std::printf("wrote %s\n", qPrintable(path)); });
    const QString folder = program.home() + QStringLiteral("/TASK/");
    QDir().mkpath(folder);
    if (!ReadTaskFile(examples + QStringLiteral("MASSBAL.BDT")))
        return 1;
    // FEED (1) measured 130; TOB (3) and FROMB (5) measured too, so that every
    // stream takes part in the redundancy.
    gTask.Streams.MeasuredValue[1] = 130;
    for (int s : {3, 5}) {
        gTask.Streams.Type[s] = QStringLiteral("M");
        gTask.Streams.MaxError[s] = 1.5;
    }
    if (!WriteTaskFile(folder + QStringLiteral("MASSBAL.BDT")))
        return 1;
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("MASSBAL");
    gTaskFile.Extension = QStringLiteral(".BDT");
    if (!OpenTask() || RunBase() != 0)
        return 1;
    gTask = gTaskSolvedInternal;
    gSolver.GrossErrorLevel = 0.1;
    if (AnalGErr(gRunFiles.GrossErrorReport, gGridData) != kGrossErrorReportWritten)
        return 1;
    bool saved = false;
    {
        frmElim form;
        form.show();
        click(form, "cmdAddAll");
        saved = shoot(form, out + QStringLiteral("elimination-suspects.png"));
        click(form, "cmdStart");
        saved = shoot(form, out + QStringLiteral("elimination-results.png")) && saved;
        // The correlation workbook of the chosen suspects, for a look
        // through a spreadsheet program.
        click(form, "cmdBack");
        click(form, "cmdCorrel");
        form.reject();
    }
    CloseComponentsDatabase();
    return saved ? 0 : 1;
}
