#pragma once
// Reading another task for a while (report cells that read the history of
// other tasks open them one after the other): a guard that keeps everything
// opening a task replaces, and puts the user's task back when it goes,
// however the scope ends (an error or an exception midway as well).

#include <memory>

namespace voran {

class UserTaskRestore {
public:
    // Takes copies of the loaded task, its layout, file identity, settings,
    // solver state, run file names, history date list and history flags.
    UserTaskRestore();
    // Closes the history and puts the copies back.
    ~UserTaskRestore();
    UserTaskRestore(const UserTaskRestore&) = delete;
    UserTaskRestore& operator=(const UserTaskRestore&) = delete;

    // Puts the user's task back now, its history closed (the guard restores
    // again at its end).
    void Restore() const;

private:
    struct Kept;
    std::unique_ptr<const Kept> kept_;
};

}  // namespace voran
