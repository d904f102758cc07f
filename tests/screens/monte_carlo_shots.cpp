// The Monte Carlo dialog on the heater example while an analysis of 2000 runs
// is under way (progress bar, Interrupt, the remaining time), written as a
// picture into the folder given; the analysis is then interrupted.
// Run under a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/messages/language_texts.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "scenarios/ui/monte_carlo_dialog.h"
#include "screens/shot_program.h"
#include "taskfile/task_file.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

using namespace voran;

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "monte_carlo_shots <examples folder> <output folder>", 2);
    if (!program.started())
        return 2;
    const QString examples = program.folder(0);
    const QString out = program.folder(1);
    const QString task = program.home() + QStringLiteral("/HEATER.BDT");
    if (!QFile::copy(examples + QStringLiteral("HEATER.BDT"), task) || !ReadTaskFile(task))
        return 1;
    gTaskFile.Folder = program.home() + u'/';
    gTaskFile.Name = QStringLiteral("HEATER");
    gTaskFile.Extension = QStringLiteral(".BDT");
    SetResultFileNames(gTaskFile.Folder, gTaskFile.Name);
    bool saved = false;
    {
        frmMonte form;
        auto* list = form.findChild<QListWidget*>(QStringLiteral("List1"));
        list->setCurrentRow(8);
        form.show();
        QTimer::singleShot(3000, &form, [&] {
            const QString path = out + QStringLiteral("monte-carlo-running.png");
            saved = form.grab().save(path);
            std::printf("%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
            form.findChild<QPushButton*>(QStringLiteral("cmdStop"))->click();
        });
        QTimer::singleShot(500, &form, [&] { form.findChild<QPushButton*>(QStringLiteral("cmdStart"))->click(); });
        QTimer::singleShot(6000, &form, [&] { form.close(); });
        form.exec();
    }
    return saved ? 0 : 1;
}
