// Shows the flowsheet of a task file in a window of its own, for looking at
// the drawing by eye; not a test. Arguments: the task file, then optionally
// --grid (grid lines on), --origin=X,Y (the layout point at the top-left
// corner, as after panning), --find=KIND:NAME (scrolls to the node "N",
// stream "S" or exchanger "E" of that name and marks it) and --shot=FILE (saves a picture of the screen
// after a moment and ends).
#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/config/program_config.h"
#include "core/config/task_config.h"
#include "core/task/task_sizing.h"
#include "core/util/array_search.h"
#include "startup/subsystem_services.h"
#include "taskfile/task_file.h"
#include "ui/main/flowsheet/flowsheet.h"
#include "ui/main/flowsheet/item_marking.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace voran;

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("VORAN_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    voran::InstallSubsystemServices();
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: flowsheet_preview TASK.BDT [--grid] [--origin=X,Y] [--find=KIND:NAME] [--shot=FILE]\n");
        return 2;
    }
    SetModelLimits();
    SetConfigDefaults();
    BuildFixedWords();
    if (!ReadTaskFile(args.first())) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.first()));
        return 1;
    }
    CopyGlobalSettingsToTask();
    // The drawing shows the open task: the file read counts as open.
    gTaskFile.Folder = QFileInfo(args.first()).absolutePath() + u'/';
    gTaskFile.Name = QFileInfo(args.first()).completeBaseName();

    FlowsheetWidget view;
    view.setWindowTitle(QStringLiteral("Flowsheet: ") + QFileInfo(args.first()).fileName());
    // Without a window manager (Xvfb) a maximise request is not granted: the
    // window takes the whole screen itself.
    view.setGeometry(QGuiApplication::primaryScreen()->geometry());
    view.showMaximized();
    QString shot;
    QTimer::singleShot(300, [&] {
        // What the task view does on its first maximise, then the options.
        view.setFirstMaximiseView(GetAvailableArea(view.metrics(), gFrameExtra), 0);
        for (const QString& a : args.mid(1)) {
            if (a == QLatin1String("--grid"))
                gView.Gridlines = -1;
            else if (a.startsWith(QLatin1String("--origin="))) {
                const QStringList xy = a.mid(9).split(u',');
                gView.OriginX = xy.value(0).toDouble();
                gView.OriginY = xy.value(1).toDouble();
            } else if (a.startsWith(QLatin1String("--shot=")))
                shot = a.mid(7);
        }
        view.redraw();
        for (const QString& a : args.mid(1)) {
            if (!a.startsWith(QLatin1String("--find=")))
                continue;
            const QString kind = a.mid(7).section(u':', 0, 0);
            const QString name = a.mid(7).section(u':', 1);
            const QList<QString>& names = kind == QLatin1String("S")   ? gTask.Streams.Name
                                          : kind == QLatin1String("E") ? gTask.Exchangers.Id
                                                                       : gTask.Nodes.Id;
            MarkItem(view, ParseKind(kind), FindInArray(1, name, names));
        }
        if (!shot.isEmpty())
            QTimer::singleShot(700, [&] {
                QGuiApplication::primaryScreen()->grabWindow(0).save(shot);
                app.quit();
            });
    });
    return app.exec();
}
