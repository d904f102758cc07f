// Pictures of the settings dialog for a look under a display: the limits page
// of an open task (with a backup target that is not registered and a stored
// convergence criterion outside the list), and the colours page with the
// colour chooser open over it for the node colour, and the drawing sizes of
// the task (a comment font of 0 shows as 1), and the limits page of a task
// whose shared history is a registered PostgreSQL server that does not answer. Run under a display
// (Xvfb); not a test.
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/db/users_db.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/task/task_model.h"
#include "screens/shot_program.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "ui/main/dialogs/color_chooser.h"
#include "ui/main/dialogs/settings_dialog.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using namespace voran;

namespace {

bool save(const QPixmap& picture, const QString& path)
{
    return test::SavePicture(picture, path);
}

}  // namespace

int main(int argc, char** argv)
{
    const test::ShotProgram program(argc, argv, "settings_shots <output folder>", 1);
    if (!program.started())
        return 2;
    const QString out = program.folder(0);

    gFolders.Conf = program.home() + QStringLiteral("/CONF/");
    QDir().mkpath(gFolders.Conf);
    SetConfigDefaults();
    WriteProgramConfig(ProgramConfigPath());
    gUser.Id = QString::fromLatin1(kAdministratorId);
    gUser.Rights = QStringLiteral("7");

    // The open task MASSBAL with its own settings.
    gTaskFile.Folder = program.home() + QStringLiteral("/TASK/");
    QDir().mkpath(gTaskFile.Folder);
    gTaskFile.Name = QStringLiteral("MASSBAL");
    gTaskFile.Extension = QStringLiteral(".BDT");
    gTask.Title = QStringLiteral("Mass balance of the example plant");
    gTask.Target = QStringLiteral("PLANTDB");
    gCfg.QXB = 0.005;
    gCfg.IterMax = 25;
    gCfg.FLimit = QStringLiteral("1E-06");
    gCfg.StatusMax = 2;
    gCfg.Target2Dtb = QStringLiteral("BACKUPDB");
    gTaskData.ExportPrefix = QStringLiteral("MB_");
    bool ok = true;
    {
        gEdit.Kind = kLimitsPage;
        gEdit.Code = gTaskFile.Name;
        frmConf form;
        form.show();
        QTest::qWait(1500);
        ok &= save(form.grab(), out + QStringLiteral("settings_limits_task.png"));
        form.reject();
    }
    {
        ++gSources.Count;
        ResizeSourceTableArrays();
        gSources[1].ID = QStringLiteral("PGHIST");
        gSources[1].CNN = QStringLiteral("history");
        gSources[1].SRV = QStringLiteral("127.0.0.1:1");
        gSources[1].USR = QStringLiteral("voran");
        gSources[1].SRC = kHistoryServerKind;
        ok &= SaveSourceRecord(1, QString()) == 0;
        ResetSourceTables();
        gCfg.HistoryDtb = QStringLiteral("PGHIST");
        gEdit.Kind = kLimitsPage;
        gEdit.Code = gTaskFile.Name;
        frmConf form;
        form.show();
        QTest::qWait(1500);
        ok &= save(form.grab(), out + QStringLiteral("settings_limits_pg_history.png"));
        form.reject();
        gCfg.HistoryDtb.clear();
    }
    {
        gEdit.Kind = kColorsPage;
        gEdit.Code.clear();
        frmConf form;
        form.show();
        QTest::qWait(1500);
        ok &= save(form.grab(), out + QStringLiteral("settings_colors.png"));
        gCfg.ColorValue = gCfg.NColor;
        gCfg.ColorCaption = form.findChild<QLabel*>(QStringLiteral("Label2(1)"))->text();
        frmColor chooser(&form);
        chooser.show();
        QTest::qWait(1500);
        const QRect area = form.frameGeometry().united(chooser.frameGeometry());
        ok &= save(form.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()),
                   out + QStringLiteral("settings_colors_chooser.png"));
        chooser.reject();
        form.reject();
    }
    {
        gEdit.Kind = kTaskSizesPage;
        gEdit.Code = gTaskFile.Name;
        gTaskSizes = TaskSizes {3, 4, 2, 0};
        frmConf form;
        form.show();
        QTest::qWait(1500);
        ok &= save(form.grab(), out + QStringLiteral("settings_task_sizes.png"));
        form.reject();
    }
    return ok ? 0 : 1;
}
