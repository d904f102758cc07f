#pragma once
// What the login leaves for the windows beside the logged-in user (gUser):
// the user's rights, the captions every dialog uses, and the switches the
// login dialog and its callers hand each other.

#include <QString>

namespace voran {

// Captions of the buttons every dialog uses, in the user's language.
struct CommonCaptions {
    QString OkCaption;          // 616
    QString QuestionOkCaption;  // 617
    QString QuestionNoCaption;  // 618
    QString CancelCaption;      // 619
    QString SaveCaption;        // 642
    QString OpenCaption;        // 625
    QString DeleteCaption;      // 621
    QString SelectCaption;      // 615
    QString HelpCaption;        // 643
};

struct UserRights {
    bool IsAdministrator = false;  // the built-in administrator's ID
    int Rank = 1;                  // rights rank as a number
};

extern CommonCaptions gCaptions;
extern UserRights gUserRights;
// Rights rank below 4: the file dialog keeps the user inside the own folder.
extern bool gRestrictedUser;
// 0 when the login dialog logs in, 1 when it changes the password.
extern int gPasswordMode;
// Set by the login dialog when it was cancelled.
extern bool gLoginCancelled;
// Set by CheckUserPassword when the user logged in with an initial password
// that must be changed now (the login dialog then asks for a new one).
extern bool gPasswordChangeRequired;

}  // namespace voran
