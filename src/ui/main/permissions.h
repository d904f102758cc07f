#pragma once
// Rights are checked where a command runs, not only through the state of its
// menu item: every handler that changes the task, a configuration, the users
// or the pictures asks here first, and a refusal beeps and changes nothing.
// The menus only mirror these answers.

namespace voran {

// The logged-in user's rights rank: 0 without a user or with an unreadable
// rank. Rank 2 counts as rank 1: the users dialog never stores it, so a row
// that holds it was not made by this program and gets the least rights.
int UserRank();

// The logged-in user is the built-in administrator.
bool IsBuiltInAdministrator();
// The logged-in user has the highest rights (rank 7).
bool HasFullRights();
// The Administration menu: the built-in administrator or rank 7.
bool MayOpenAdministration();
// Users, sources, targets, the reference tables and the pictures: the
// built-in administrator only.
bool MayAdministerProgramData();
// Task limits and colours of the program: rank 7 only.
bool MayChangeProgramLimits();
// The open task may be changed: a task is open, the user's rights allow
// editing it, and the window is not in its view-only mode.
bool MayEditTask();

// Beeps when the answer is a refusal; returns the answer, so that a handler
// reads `if (!Permitted(MayEditTask())) return;`.
bool Permitted(bool allowed);

}  // namespace voran
