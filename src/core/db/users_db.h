#pragma once
// The users file USER/VUSERS.DB, table USERS: ID (upper case, at most 8
// characters, a valid file name since it names the user's folder), full name,
// rights rank "1" to "7" and the stored password (a salted hash; an older
// file may hold an enciphered text, which the login replaces by a hash).

#include "core/config/app_state.h"
#include "core/db/db_handle.h"

#include <QString>

namespace voran {

// The built-in administrator: its ID always has rights "7".
inline constexpr const char* kAdministratorId = "KELPO";
inline constexpr const char* kAdministratorName = "Administrator";
// The administrator's initial password when the configuration names none
// (key ADMINPSW of section [USERS] in VORAN.CFG). The first login with it
// asks for a new password.
inline constexpr const char* kDefaultAdministratorPassword = "KELPO";
// The initial password the users file is created with (start-up sets it
// from the configuration).
extern QString gAdministratorInitialPassword;

// USER/VUSERS.DB below gFolders.UserRoot.
QString UsersDatabasePath();
// A user ID that may be stored and looked up: after trimming 1 to 8
// characters, none of them a control character or one of / \ : * ? " < > |,
// and not "." or "..".
bool IsValidUserId(const QString& id);

// Creates a missing users file with its table (no rows).
void OpenUsersDatabase();
// Makes sure the users file exists; adds the built-in administrator (with the
// initial password) only to a file that holds no account at all.
void CreateDefaultUsersDatabase(bool report);

// Codes of SaveUser, UpdateUser and DeleteUser.
enum UserSaveCode : int { kUserSaved = 0, kUserStatementFailed = 1, kUserNoDatabase = 2 };
// Adds a user. The record's password is stored as a hash (a plain text is
// hashed first). A new user gets a settings file when the folder exists.
int SaveUser(const UserSettings& user, bool report);
int UpdateUser(const UserSettings& oldUser, const UserSettings& newUser, bool report);
int DeleteUser(const QString& id, bool report);
// Stores a new password for a user (hashed); true when a row changed. An
// initial password must be changed by the user at the next login.
bool ChangeUserPassword(const QString& id, const QString& newPassword, bool initial = false);

// One column of a user's row (trimmed; "" when there is no such user).
QString ReadUserColumn(const Db& db, const QString& column, const QString& id, bool* found = nullptr);

// Makes sure a users file with its accounts exists before the first login:
// converts the users of an older installation (USER/TS00.DB) or creates the
// administrator, also in a sound file that holds no account (left by a start
// that was killed while it made the file). A damaged file is left as it is.
bool AreUsersConverted();

// True when the users file is there but damaged: no database of ours, or it
// fails SQLite's integrity check.
bool IsUsersFileDamaged();

}  // namespace voran
