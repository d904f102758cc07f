#pragma once
// The login of a user and the user's workspace: the automatic login of the
// process owner, the password check of the command-line modes, the login
// dialog's flow, the user's folders and settings file, the login logbook and
// the captions every dialog uses (their records: core/config/login_state.h).

#include "core/config/config.h"

#include <QString>

#include <functional>

namespace voran {

class StatusPanels;

// The login name of the process owner ("" when it cannot be found). Tests
// may install another source.
QString GetLoginUserName();
void setLoginUserNameSource(std::function<QString()> source);

// Logs the process owner in without a dialog when the upper-cased login name
// is a user ID; `form` receives the status display.
void AutoLogin(StatusPanels* form);
// The login check of the login dialog: the ID must exist, its stored
// password must not be empty and must match the entry.
enum class LoginCheck { Ok, UnknownUser, WrongPassword, NoDatabase, DamagedDatabase };
LoginCheck CheckUserLogin(const QString& id, const QString& password, QString& rights);
// Stores a new password of the user (a hash; an initial one must be changed
// at the next login) and writes the password-change line into the logbook's
// "LOGBOOK.TXT"; false when no row was changed.
bool SetUserPassword(const QString& id, const QString& password, bool initial = false);
// True when the ID exists and the password matches (both compared trimmed and
// upper-cased); `rights` then holds the rights ("7" for the administrator,
// "1" when the rank is empty). An older enciphered password is replaced by a
// hash on its first successful check.
bool CheckUserPassword(const QString& id, const QString& password, QString& rights);
// Set by CheckUserPassword when it failed because the users file is damaged.
extern bool gUsersFileDamaged;
// The message that the users file is damaged, naming it.
QString UsersFileDamagedText();
// Why the last CheckUserPassword refused the login: the damaged users file,
// else "The user is not authorized for the given operation."
QString LoginRefusalText();
// The login dialog's flow: show it, then set up the workspace and record the
// login. False when the program must end.
bool LoginUser(StatusPanels* form);
// Creates the user's folders and reads the user's settings.
bool User_Registered(StatusPanels* form);
bool LoadUserSettings(const QString& path);
// Records the login and applies the user's rights and captions.
void AfterLogin(StatusPanels* form);
// Keeps the 10 newest ".USR" files of the folder.
void PruneLoginLogs(const QString& folder);
void LoadCommonCaptions();
void ShowConfigKeyError(const QString& label, const QString& path);

// Appends a line to the login logbook folder + name + extension: the login
// name and the user ID in fixed columns, the text, language text 1365 of
// language 0 and the date and time.
bool WriteLogbook(const QString& text, const QString& folder, const QString& name, const QString& extension);
// A line in today's login file of the logbook folder ("YYYYMMDD.USR").
bool WriteLoginLogbook(const QString& text);

}  // namespace voran
