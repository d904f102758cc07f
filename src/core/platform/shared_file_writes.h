#pragma once
// Files that all processes of an installation share and that any of them may
// have to write (the reference databases below DATA, written at the first
// start). A writer holds the file's write lock "<file>.LCK" (it names the
// process; the lock of a process that has gone is taken over), builds the new
// file under a name of its own and puts it in place in one rename: runs
// started together neither destroy each other's work nor read a file that is
// half written.

#include <QString>

#include <memory>

class QLockFile;

namespace voran {

// How long a process waits for another one that writes a shared file.
inline constexpr int kSharedFileWaitMs = 60000;

class SharedFileWriteLock {
public:
    explicit SharedFileWriteLock(const QString& file);
    ~SharedFileWriteLock();
    SharedFileWriteLock(const SharedFileWriteLock&) = delete;
    SharedFileWriteLock& operator=(const SharedFileWriteLock&) = delete;

    // Takes the lock, waiting up to `waitMs` while a live process holds it.
    // False when it was not taken (held all that time, or no lock file can be
    // made there).
    bool acquire(int waitMs = kSharedFileWaitMs);

private:
    std::unique_ptr<QLockFile> lock_;
};

// A name beside `file` for building its new content that no other process,
// and no other writer of this one, uses.
QString PrivateBuildName(const QString& file);

// Puts the file `built` in the place of `file` in one step, replacing a file
// there; false, with `built` removed, when that fails.
bool PutInPlace(const QString& built, const QString& file);

}  // namespace voran
