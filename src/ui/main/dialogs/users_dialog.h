#pragma once
// The users administration frmUsers: the list of users (ID, full name,
// rights, language) and an edit row to create, change, rename and delete
// users and to reset a password. Passwords are never shown: a new user and a
// reset password take an initial password that the administrator types twice
// and that the user must change at the first login. The built-in
// administrator can be neither renamed nor deleted, nor can the logged-in user
// be deleted.

#include "core/config/config.h"
#include "ui/main/form_base.h"

#include <QStringList>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace voran {

// Asks for an initial password of a user, typed twice and masked; false when
// cancelled. Tests replace it.
using InitialPasswordPrompt = std::function<bool(QWidget* parent, const QString& id, QString& password)>;
void setInitialPasswordPrompt(InitialPasswordPrompt prompt);

class frmUsers : public FormBase {
    Q_OBJECT
public:
    explicit frmUsers(QWidget* parent = nullptr);

    // The users as the list shows them: ID, full name, rights, language name.
    const QList<QStringList>& users() const { return users_; }

protected:
    void DescForm() override;

private:
    void ReadUsers();
    void FillList(const QString& select, int position);
    // The list as wide as given, or 270 twips wider for the scroll bar when it
    // holds as many items as fit in its height.
    void SetViewWidth(int twips);
    // The users table as the sheet USERS of a workbook of the same name in
    // the print folder; a beep when there are no users.
    void PrintUsers();
    void FillEditRow();
    void ClearEditRow();
    UserSettings EditRecord() const;
    bool Contains(const QString& id) const;
    // An ID that may be stored and a full name; else a message and false.
    bool CheckEditRecord(const UserSettings& user);
    QString LanguageName(int language) const;
    bool Create(UserSettings user);
    bool Update(const UserSettings& user);
    void New();
    void Save();
    void Delete();
    void ResetPassword();
    QString Title(const QString& id) const { return QStringLiteral("User: ") + id; }

    QList<QStringList> users_;
    UserSettings selected_;
    QLabel* lblEdit_ = nullptr;
    QLabel* lblName_ = nullptr;
    QLabel* lblFullName_ = nullptr;
    QLabel* lblRank_ = nullptr;
    QLabel* lblLang_ = nullptr;
    QLabel* lblList_ = nullptr;
    QLabel* lblHead_[4] = {};
    QLineEdit* txtName_ = nullptr;
    QLineEdit* txtFullName_ = nullptr;
    QComboBox* cboRank_ = nullptr;
    QComboBox* cboLang_ = nullptr;
    QTreeWidget* lvwUsers_ = nullptr;
    QPushButton* cmdButton_[8] = {};
};

}  // namespace voran
