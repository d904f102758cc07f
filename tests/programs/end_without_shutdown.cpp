// Calculates a task and returns from main without the program's shutdown:
//   end_without_shutdown ROOT/TASK/NAME.BDT
// Whatever the run left open (the components database, the history) must be
// closed by the end of the application, whatever the order in which the
// program's globals end. Exit status 0 after a run that calculated.
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/platform/paths.h"
#include "solver/run_base.h"
#include "startup/app_startup.h"
#include "taskfile/task_open.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString path = QString::fromLocal8Bit(argv[1]);
    if (!voran::InitApplication(path))
        return 3;
    voran::gTaskFile.Folder = voran::paths::folderOf(path);
    voran::gTaskFile.Name = voran::paths::baseName(path);
    if (!voran::OpenTask())
        return 4;
    if (!voran::OpenComponentsDatabase())
        return 5;
    const int status = voran::RunBase();
    std::printf("RunBase %d\n", status);
    return status == 0 ? 0 : 6;
}
