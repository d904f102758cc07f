#pragma once
// One batch run per task. A batch run holds the lock file "<task>.LCK" beside
// the task file for as long as it runs; the file names the process and its
// host, and the lock of a process that no longer runs is taken over. The lock
// is advisory and per task file: it never keeps a listing from reading the
// task, and a task that a batch run holds opens in the window for viewing only.

#include <QString>

#include <memory>

class QLockFile;

namespace voran {

// How long a second batch run of a task waits for the first one.
inline constexpr int kTaskLockWaitSeconds = 3;

// The lock file of a task file: its folder, its name without extension, ".LCK".
QString TaskLockPath(const QString& taskPath);

// The lock a batch run holds on its task; released when destroyed.
class TaskRunLock {
public:
    explicit TaskRunLock(const QString& taskPath);
    ~TaskRunLock();
    TaskRunLock(const TaskRunLock&) = delete;
    TaskRunLock& operator=(const TaskRunLock&) = delete;

    enum class Outcome {
        Taken,       // this run holds the task now
        Held,        // another run holds it; holder() says which
        NotPossible  // the lock file cannot be made (a read-only folder)
    };
    // Takes the lock, waiting up to `waitMs` while another live process holds it.
    Outcome acquire(int waitMs);
    // "process 1234 on host plant-7" of the run that holds the task.
    const QString& holder() const { return holder_; }
    const QString& path() const { return path_; }

private:
    QString path_;
    QString holder_;
    std::unique_ptr<QLockFile> lock_;
};

// True when a live batch run holds the task file's lock; `holder`, when
// given, then describes it. Reading the lock changes nothing.
bool IsTaskHeldByBatchRun(const QString& taskPath, QString* holder = nullptr);

// Set while the open task is one that a batch run held when it was opened:
// the window shows it, saving it is refused until the run has ended.
extern bool gTaskViewOnly;

// The interactive opener calls this after OpenTask succeeded: when a batch
// run holds the task, it is open for viewing only and the user is told so.
// Returns gTaskViewOnly.
bool MarkTaskViewOnlyWhenHeld();

// Saving refuses a task that is open for viewing only while its batch run
// still holds it (with a message); true when the task may be saved.
bool MayTaskBeSaved();

}  // namespace voran
