#include "taskfile/task_lock.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"

#include <QLockFile>

namespace voran {

bool gTaskViewOnly = false;

namespace {

QString describeHolder(const QLockFile& lock)
{
    qint64 pid = 0;
    QString host, application;
    if (!lock.getLockInfo(&pid, &host, &application))
        return QStringLiteral("another process");
    QString text = QStringLiteral("process %1").arg(pid);
    if (!host.isEmpty())
        text += QStringLiteral(" on ") + host;
    return text;
}

QString openTaskPath()
{
    return paths::withSlash(paths::fromStored(gTaskFile.Folder)) + gTaskFile.Name + QStringLiteral(".BDT");
}

}  // namespace

QString TaskLockPath(const QString& taskPath)
{
    const QString resolved = paths::resolve(taskPath);
    return paths::folderOf(resolved) + paths::baseName(resolved) + QStringLiteral(".LCK");
}

TaskRunLock::TaskRunLock(const QString& taskPath)
    : path_(TaskLockPath(taskPath))
{
}

TaskRunLock::~TaskRunLock() = default;

TaskRunLock::Outcome TaskRunLock::acquire(int waitMs)
{
    lock_ = std::make_unique<QLockFile>(path_);
    // A run may last for hours: the lock is never stale by its age, only when
    // the process that holds it has gone.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(waitMs))
        return Outcome::Taken;
    if (lock_->error() == QLockFile::LockFailedError) {
        holder_ = describeHolder(*lock_);
        return Outcome::Held;
    }
    return Outcome::NotPossible;
}

bool IsTaskHeldByBatchRun(const QString& taskPath, QString* holder)
{
    const QString path = TaskLockPath(taskPath);
    if (!paths::exists(path))
        return false;
    QLockFile probe(path);
    probe.setStaleLockTime(0);
    if (probe.tryLock(0)) {
        probe.unlock();
        return false;
    }
    if (probe.error() != QLockFile::LockFailedError)
        return false;
    if (holder)
        *holder = describeHolder(probe);
    return true;
}

bool MarkTaskViewOnlyWhenHeld()
{
    QString holder;
    gTaskViewOnly = IsTaskHeldByBatchRun(openTaskPath(), &holder);
    if (gTaskViewOnly)
        ShowTaskError(TaskText(9184) + QStringLiteral(" (") + holder + QStringLiteral(").\n") + TaskText(9185));
    return gTaskViewOnly;
}

bool MayTaskBeSaved()
{
    if (!gTaskViewOnly)
        return true;
    QString holder;
    if (!IsTaskHeldByBatchRun(openTaskPath(), &holder)) {
        gTaskViewOnly = false;
        return true;
    }
    ShowTaskError(TaskText(9184) + QStringLiteral(" (") + holder + QStringLiteral(").\n") + TaskText(9186));
    return false;
}

}  // namespace voran
