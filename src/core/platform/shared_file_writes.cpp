#include "core/platform/shared_file_writes.h"

#include <QCoreApplication>
#include <QFile>
#include <QLockFile>

#include <atomic>
#include <cstdio>

namespace voran {

SharedFileWriteLock::SharedFileWriteLock(const QString& file)
    : lock_(std::make_unique<QLockFile>(file + QStringLiteral(".LCK")))
{
    // A writer that is slow is waited for; only one that has gone loses its lock.
    lock_->setStaleLockTime(0);
}

SharedFileWriteLock::~SharedFileWriteLock() = default;

bool SharedFileWriteLock::acquire(int waitMs)
{
    return lock_->tryLock(waitMs);
}

QString PrivateBuildName(const QString& file)
{
    static std::atomic<int> counter {0};
    return file + QStringLiteral(".NEW-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
}

bool PutInPlace(const QString& built, const QString& file)
{
    if (std::rename(QFile::encodeName(built).constData(), QFile::encodeName(file).constData()) == 0)
        return true;
    QFile::remove(built);
    return false;
}

}  // namespace voran
