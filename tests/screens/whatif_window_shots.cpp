// The what-if application's window frmQiR on the mass-balance example, as a
// user with full rights sees it (its data source chosen) and as one with
// limited rights does, written as pictures into the folder given. Run under
// a display (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/config/ini_file.h"
#include "core/db/db_openers.h"
#include "scenarios/ui/whatif_window.h"
#include "screens/shot_program.h"
#include "startup/app_startup.h"
#include "ui/equations/selection/selection_lists.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

bool shoot(const QString& rights, const QString& path)
{
    gUser.Id = rights == QLatin1String("7") ? QStringLiteral("KELPO") : QStringLiteral("ANNA");
    gUser.Rights = rights;
    gTaskFile = TaskFileSpec {};
    frmQiR form(frmQiR::Life::OverMainWindow);
    if (!form.load())
        return false;
    form.show();
    QTest::qWait(1200);
    const bool saved = test::SavePicture(form.grab(), path);
    form.reject();
    return saved;
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "whatif_window_shots <examples folder> <output folder>", 2);
    if (!program.started())
        return 2;
    if (!InitApplication(QString()))
        return 1;
    const QString task = gFolders.Task + QStringLiteral("MASSBAL.BDT");
    if (!QFile::copy(program.folder(0) + QStringLiteral("MASSBAL.BDT"), task))
        return 1;
    QFile list(gFolders.Conf + QStringLiteral("VORAN.QIR"));
    if (!list.open(QIODevice::WriteOnly))
        return 1;
    list.write((task + QStringLiteral("\r\n")).toUtf8());
    list.close();
    // The plant database the task's queries read, registered as a target too.
    SetProfileString(gFolders.Task + QStringLiteral("MASSBAL.CFG"), QStringLiteral("QIR"), QStringLiteral("DTB"),
                     QStringLiteral("PLANT"));
    selectionSources().targets = [] {
        SourceEntry plant;
        plant.Id = QStringLiteral("PLANT");
        plant.KindText = QStringLiteral("SQL Server    (plant values)");
        return QList<SourceEntry> {plant};
    };
    Db db;
    if (!OpenWhatIfDatabase(gFolders.Task + QStringLiteral("MASSBAL@W.MDB"), db, false))
        return 1;
    db.close();
    const QString out = program.folder(1);
    bool saved = shoot(QStringLiteral("7"), out + QStringLiteral("whatif-window.png"));
    saved = shoot(QStringLiteral("1"), out + QStringLiteral("whatif-window-limited.png")) && saved;
    return saved ? 0 : 1;
}
