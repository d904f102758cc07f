/*
 * Works on a copy, so gTaskFile points away from the examples folder.
 */
#include "screens/example_task.h"

#include "core/config/app_state.h"
#include "taskfile/task_file.h"

#include <QFile>

namespace voran::test {

bool OpenExampleTask(const QString& examples, const QString& folder, const QString& name)
{
    const QString task = folder + name + QStringLiteral(".BDT");
    // QFile::copy does not overwrite, so repeating a name in one folder returns false.
    if (!QFile::copy(examples + name + QStringLiteral(".BDT"), task) || !ReadTaskFile(task))
        return false;
    gTaskFile.Folder = folder;
    gTaskFile.Name = name;
    gTaskFile.Extension = QStringLiteral(".BDT");
    return true;
}

}  // namespace voran::test
