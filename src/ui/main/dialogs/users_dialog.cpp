#include "ui/main/dialogs/users_dialog.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/xlsx/xlsx.h"
#include "startup/startup.h"
#include "ui/main/list_controls.h"
#include "ui/main/permissions.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 72;
enum Button { kNew = 0, kSave = 1, kDelete = 2, kReset = 4, kPrint = 5, kHelp = 6, kExit = 7 };

// The rights a user may be given: digit and word.
const struct {
    const char* item;
    const char* rank;
} kRanks[] = {{"1-Lowest", "1"}, {"3-Low", "3"}, {"5-High", "5"}, {"7-Highest", "7"}};

// The captions of the languages' option buttons, without the access key.
const int kLanguageTexts[] = {177, 178, 179, 1768, 1769};

// The list: its columns (ID, full name, rights, language) and its size, in
// twips; the width grows by 270 for the scroll bar of a full list.
const int kColumnTwips[] = {1365, 3045, 1155, 1155};
constexpr int kListWidthTwips = 7935;
constexpr int kListHeightTwips = 4035;

bool askTwice(QWidget* parent, const QString& id, QString& password)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("frmInitialPassword"));
    dialog.setWindowTitle(QStringLiteral("User: ") + id);
    auto* first = new QLineEdit(&dialog);
    first->setObjectName(QStringLiteral("txtNewPass1"));
    first->setEchoMode(QLineEdit::Password);
    auto* second = new QLineEdit(&dialog);
    second->setObjectName(QStringLiteral("txtNewPass2"));
    second->setEchoMode(QLineEdit::Password);
    auto* form = new QFormLayout;
    form->addRow(GetText(1454) + QStringLiteral(" 1"), first);
    form->addRow(GetText(1454) + QStringLiteral(" 2"), second);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        if (first->text().trimmed().isEmpty()) {
            MsgBox(GetText(1447) + QStringLiteral(" !"), MsgButtons::Ok, MsgIcon::Exclamation, dialog.windowTitle());
            return;
        }
        if (first->text().trimmed().toUpper() != second->text().trimmed().toUpper()) {
            MsgBox(GetText(1445) + QStringLiteral(" !"), MsgButtons::Ok, MsgIcon::Exclamation, dialog.windowTitle());
            return;
        }
        dialog.accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = first->text().trimmed().toUpper();
    return true;
}

InitialPasswordPrompt& initialPasswordPrompt()
{
    static InitialPasswordPrompt prompt = askTwice;
    return prompt;
}

QLabel* headLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameShape(QFrame::Panel);
    label->setAutoFillBackground(true);
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(255, 224, 192));
    label->setPalette(p);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QLabel* blueLabel(const char* name, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(p);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QString storedPassword(const QString& id)
{
    Db db = Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
    const QString stored = db.isOpen() ? ReadUserColumn(db, QStringLiteral("PSW"), id) : QString();
    db.close();
    return stored;
}

}  // namespace

void setInitialPasswordPrompt(InitialPasswordPrompt prompt)
{
    initialPasswordPrompt() = prompt ? std::move(prompt) : askTwice;
}

frmUsers::frmUsers(QWidget* parent) : FormBase(QStringLiteral("frmUsers"), parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    OpenUsersDatabase();

    auto* area = new QWidget(this);
    area->setObjectName(QStringLiteral("pctUsers"));
    area->setAutoFillBackground(true);
    QPalette tip = area->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    area->setPalette(tip);
    lblEdit_ = blueLabel("lblEdit", area);
    lblName_ = headLabel("lblName", area);
    lblFullName_ = headLabel("lblFullName", area);
    lblRank_ = headLabel("lblRank", area);
    lblLang_ = headLabel("lblLang", area);
    txtName_ = new QLineEdit(area);
    txtName_->setObjectName(QStringLiteral("txtName"));
    txtName_->setMaxLength(8);
    txtFullName_ = new QLineEdit(area);
    txtFullName_->setObjectName(QStringLiteral("txtFullName"));
    cboRank_ = new QComboBox(area);
    cboRank_->setObjectName(QStringLiteral("cboRank"));
    cboLang_ = new QComboBox(area);
    cboLang_->setObjectName(QStringLiteral("cboLang"));
    for (const auto& r : kRanks)
        cboRank_->addItem(QString::fromLatin1(r.item), QString::fromLatin1(r.rank));
    // Every language whose column holds texts may be chosen.
    for (int language : LanguagesWithTexts())
        cboLang_->addItem(LanguageName(language), language);
    for (QComboBox* c : {cboRank_, cboLang_}) {
        QPalette p = c->palette();
        p.setColor(QPalette::Base, QColor(192, 255, 255));
        c->setPalette(p);
    }
    lblList_ = blueLabel("lblList", area);
    lvwUsers_ = new QTreeWidget(area);
    lvwUsers_->setObjectName(QStringLiteral("lvwUsers"));
    lvwUsers_->setSelectionMode(QAbstractItemView::SingleSelection);
    lvwUsers_->header()->setStretchLastSection(false);
    lvwUsers_->setFixedHeight(TwipsToPixels(kListHeightTwips));
    connect(lvwUsers_, &QTreeWidget::itemClicked, this, [this] { FillEditRow(); });
    // The list's own headers stay hidden: these labels stand above its
    // columns, as wide as they are.
    auto* heads = new QHBoxLayout;
    heads->setSpacing(0);
    heads->setContentsMargins(lvwUsers_->frameWidth(), 0, 0, 0);
    for (int c = 0; c < 4; ++c) {
        lblHead_[c] = headLabel("", area);
        lblHead_[c]->setObjectName(QStringLiteral("lblHead(%1)").arg(c));
        lblHead_[c]->setFixedWidth(TwipsToPixels(kColumnTwips[c]));
        heads->addWidget(lblHead_[c]);
    }
    heads->addStretch();

    auto* grid = new QGridLayout(area);
    grid->addWidget(lblEdit_, 0, 0, 1, 4);
    grid->addWidget(lblName_, 1, 0);
    grid->addWidget(lblFullName_, 1, 1);
    grid->addWidget(lblRank_, 1, 2);
    grid->addWidget(lblLang_, 1, 3);
    grid->addWidget(txtName_, 2, 0);
    grid->addWidget(txtFullName_, 2, 1);
    grid->addWidget(cboRank_, 2, 2);
    grid->addWidget(cboLang_, 2, 3);
    grid->addWidget(lblList_, 3, 0, 1, 4);
    grid->addLayout(heads, 4, 0, 1, 4);
    grid->addWidget(lvwUsers_, 5, 0, 1, 4, Qt::AlignLeft);
    grid->setColumnStretch(1, 2);

    auto* buttons = new QVBoxLayout;
    const int indexes[] = {kNew, kSave, kDelete, kReset, kPrint, kHelp, kExit};
    for (int i : indexes) {
        cmdButton_[i] = new QPushButton(this);
        cmdButton_[i]->setObjectName(QStringLiteral("cmdButton(%1)").arg(i));
        cmdButton_[i]->setMinimumSize(73, 40);
        if (i == kExit)
            buttons->addStretch();
        buttons->addWidget(cmdButton_[i]);
    }
    connect(cmdButton_[kNew], &QPushButton::clicked, this, &frmUsers::New);
    connect(cmdButton_[kSave], &QPushButton::clicked, this, &frmUsers::Save);
    connect(cmdButton_[kDelete], &QPushButton::clicked, this, &frmUsers::Delete);
    connect(cmdButton_[kReset], &QPushButton::clicked, this, &frmUsers::ResetPassword);
    connect(cmdButton_[kPrint], &QPushButton::clicked, this, &frmUsers::PrintUsers);
    connect(cmdButton_[kHelp], &QPushButton::clicked, this, [this] { ShowFormHelp(this); });
    connect(cmdButton_[kExit], &QPushButton::clicked, this, &QDialog::accept);

    auto* outer = new QHBoxLayout(this);
    outer->addWidget(area, 1);
    outer->addLayout(buttons);
    resize(700, 420);

    ReadUsers();
    // The last user (the greatest ID) is shown first.
    FillList(users_.isEmpty() ? QString() : users_.last().value(0), int(users_.size()));
    LoadForm(kHelpContext);
    messages().setBusy(false);
}

QString frmUsers::LanguageName(int language) const
{
    if (language < 0 || language >= int(std::size(kLanguageTexts)))
        return QString::number(language);
    return GetText(kLanguageTexts[language], 0).remove(QLatin1Char('&'));
}

void frmUsers::DescForm()
{
    setWindowTitle(QStringLiteral("VORAN: ") + GetText(1476) + QStringLiteral(" (VUSERS.DB)"));
    lblEdit_->setText(GetText(1473));
    lblName_->setText(GetText(1347));
    lblFullName_->setText(GetText(1348));
    lblRank_->setText(GetText(1349));
    lblLang_->setText(GetText(1319, 0).remove(QLatin1Char('&')));
    lblList_->setText(GetText(1474));
    const QLabel* heads[] = {lblName_, lblFullName_, lblRank_, lblLang_};
    for (int c = 0; c < 4; ++c)
        lblHead_[c]->setText(heads[c]->text());
    txtName_->setToolTip(GetText(1350));
    txtFullName_->setToolTip(GetText(1351));
    cboRank_->setToolTip(GetText(1349));
    lvwUsers_->setToolTip(GetText(1353));
    const struct {
        int button, caption, tip;
    } captions[] = {{kNew, 1371, 1461}, {kSave, 1372, 1462}, {kDelete, 1373, 1463}, {kReset, 1346, 1467},
                    {kPrint, 1301, 1464}, {kHelp, 643, 1329}, {kExit, 183, 577}};
    for (const auto& c : captions) {
        cmdButton_[c.button]->setText(GetText(c.caption));
        cmdButton_[c.button]->setToolTip(GetText(c.tip));
    }
}

void frmUsers::ReadUsers()
{
    users_.clear();
    Db db = Db::openFile(paths::databaseFile(UsersDatabasePath()), false);
    if (!db.isOpen())
        return;
    const RowTable rows =
        RecordsetToArray(OpenRecordset(db, SqlStatement(QStringLiteral("SELECT ID,DSC,RNK FROM USERS ORDER BY ID ASC"))));
    db.close();
    for (const QStringList& row : rows) {
        const QString id = row.value(0).trimmed();
        if (id.isEmpty())
            continue;
        // The user's language from the settings file; the folder is made
        // when it is missing.
        const QString folder = paths::join(gFolders.UserRoot, id);
        QDir().mkpath(folder);
        QString language;
        ReadIniValue(paths::join(folder, QStringLiteral("VUSER.CFG")), QStringLiteral("MERIDO"), QStringLiteral("LANGUAGE"),
                     language);
        bool ok = false;
        const int number = language.trimmed().toInt(&ok);
        users_.append({id, row.value(1).trimmed(), row.value(2).trimmed(), ok ? LanguageName(number) : QStringLiteral("0")});
    }
}

void frmUsers::FillList(const QString& select, int position)
{
    std::vector<QStringList> rows(users_.cbegin(), users_.cend());
    QStringList widths;
    for (int twips : kColumnTwips)
        widths.append(QString::number(twips));
    TreeReportListView view(lvwUsers_);
    FillListViewFromArray(&view, rows, widths);
    SetViewWidth(kListWidthTwips);
    if (users_.isEmpty()) {
        ClearEditRow();
        return;
    }
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < lvwUsers_->topLevelItemCount() && !chosen; ++i)
        if (lvwUsers_->topLevelItem(i)->text(0) == select)
            chosen = lvwUsers_->topLevelItem(i);
    if (!chosen)
        chosen = lvwUsers_->topLevelItem(std::clamp(position, 1, lvwUsers_->topLevelItemCount()) - 1);
    lvwUsers_->setCurrentItem(chosen);
    lvwUsers_->scrollToItem(chosen);
    FillEditRow();
}

void frmUsers::SetViewWidth(int twips)
{
    const int itemTwips = std::max(lvwUsers_->sizeHintForRow(0), 1) * kTwipsPerPixel;
    const int width = ReportViewWidth(twips, lvwUsers_->topLevelItemCount(), lvwUsers_->height() * kTwipsPerPixel,
                                      itemTwips);
    TreeReportListView(lvwUsers_).setWidth(width);
}

void frmUsers::PrintUsers()
{
    if (users_.isEmpty()) {
        Beep();
        return;
    }
    ExcelSheet sheet;
    sheet.name = QStringLiteral("USERS");
    sheet.title = windowTitle();
    for (const QLabel* head : lblHead_) {
        sheet.columnTitles.append(head->text());
        sheet.columnFormats.append(QStringLiteral("@"));
    }
    sheet.table = StringTable(3, int(users_.size()) - 1);
    for (int r = 0; r < users_.size(); ++r)
        for (int c = 0; c < 4; ++c)
            sheet.table(c, r) = users_[r].value(c);
    // The workbook is named by its sheet: USERS.xlsx, USERS1.xlsx, ...
    SetExportFileName(sheet.name);
    SaveExcelSheets({sheet}, 7);
}

void frmUsers::FillEditRow()
{
    QTreeWidgetItem* item = lvwUsers_->currentItem();
    if (!item) {
        Beep();
        return;
    }
    txtName_->setText(item->text(0));
    txtFullName_->setText(item->text(1));
    cboRank_->setCurrentIndex(-1);
    for (int i = 0; i < cboRank_->count(); ++i)
        if (cboRank_->itemData(i).toString() == item->text(2))
            cboRank_->setCurrentIndex(i);
    cboLang_->setCurrentIndex(cboLang_->findText(item->text(3)));
    selected_ = UserSettings {};
    selected_.Id = item->text(0);
    selected_.FullName = item->text(1);
    selected_.Rights = item->text(2);
    selected_.Language = cboLang_->currentIndex();
}

void frmUsers::ClearEditRow()
{
    txtName_->clear();
    txtFullName_->clear();
    cboRank_->setCurrentIndex(-1);
    cboLang_->setCurrentIndex(-1);
    selected_ = UserSettings {};
}

UserSettings frmUsers::EditRecord() const
{
    UserSettings u;
    u.Id = txtName_->text().trimmed().toUpper();
    u.FullName = txtFullName_->text().trimmed();
    u.Rights = cboRank_->currentIndex() >= 0 ? cboRank_->currentData().toString() : QStringLiteral("1");
    u.Language = cboLang_->currentIndex() >= 0 ? cboLang_->currentData().toInt() : cboLang_->itemData(0).toInt();
    return u;
}

bool frmUsers::Contains(const QString& id) const
{
    for (const QStringList& u : users_)
        if (u.value(0).compare(id, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool frmUsers::Create(UserSettings user)
{
    QString initial;
    if (!initialPasswordPrompt()(this, user.Id, initial))
        return false;
    user.Password = HashPassword(initial, true);
    QDir().mkpath(paths::join(gFolders.UserRoot, user.Id));
    if (SaveUser(user, true) != kUserSaved)
        return false;
    UpdateUser(user, user, false);  // the chosen language into the settings file
    ReadUsers();
    FillList(user.Id, 0);
    return true;
}

bool frmUsers::Update(const UserSettings& user)
{
    // Name, rights and language change; the stored password stays.
    UserSettings row = user;
    row.Password = storedPassword(selected_.Id);
    if (UpdateUser(selected_, row, true) != kUserSaved)
        return false;
    ReadUsers();
    FillList(row.Id, 0);
    return true;
}

bool frmUsers::CheckEditRecord(const UserSettings& user)
{
    if (user.Id.isEmpty()) {
        Beep();
        return false;
    }
    if (!IsValidUserId(user.Id)) {
        MsgBox(GetText(1347) + QStringLiteral(" '") + user.Id + QStringLiteral("': 1 - 8 characters, none of / \\ : * ? \" < > |"),
               MsgButtons::Ok, MsgIcon::Exclamation, Title(user.Id));
        return false;
    }
    if (user.FullName.isEmpty()) {
        MsgBox(QStringLiteral("Missing full name !"), MsgButtons::Ok, MsgIcon::Exclamation, Title(user.Id));
        Beep();
        txtFullName_->setFocus();
        return false;
    }
    return true;
}

void frmUsers::New()
{
    if (!Permitted(IsBuiltInAdministrator()))
        return;
    const UserSettings user = EditRecord();
    if (!CheckEditRecord(user))
        return;
    if (user.Id == selected_.Id) {
        Update(user);
        return;
    }
    if (!Contains(user.Id)) {
        Create(user);
        return;
    }
    if (MsgBox(QStringLiteral("Overwrite existing user ?"), MsgButtons::YesNo, MsgIcon::Question, Title(user.Id)) !=
        MsgAnswer::Yes)
        return;
    // The row is overwritten with a new initial password.
    QString initial;
    if (!initialPasswordPrompt()(this, user.Id, initial))
        return;
    selected_.Id = user.Id;
    if (Update(user) && !SetUserPassword(user.Id, initial, true))
        Beep();
}

void frmUsers::Save()
{
    if (!Permitted(IsBuiltInAdministrator()))
        return;
    const UserSettings user = EditRecord();
    if (!CheckEditRecord(user))
        return;
    if (user.Id == selected_.Id || selected_.Id.isEmpty()) {
        if (selected_.Id.isEmpty())
            Create(user);
        else
            Update(user);
        return;
    }
    if (Contains(user.Id)) {
        if (MsgBox(QStringLiteral("Change existing user ") + user.Id + QStringLiteral(" ?"), MsgButtons::YesNo,
                   MsgIcon::Question, Title(user.Id)) != MsgAnswer::Yes)
            return;
        selected_.Id = user.Id;
        Update(user);
        return;
    }
    if (MsgBox(QStringLiteral("Create new user ") + user.Id + QStringLiteral(" ?"), MsgButtons::YesNo, MsgIcon::Question,
               Title(user.Id)) == MsgAnswer::Yes) {
        Create(user);
        return;
    }
    // Renaming keeps the password; the administrator and the logged-in user
    // keep their IDs.
    const bool administrator = selected_.Id.compare(QLatin1String(kAdministratorId), Qt::CaseInsensitive) == 0;
    if (administrator || selected_.Id.compare(gUser.Id, Qt::CaseInsensitive) == 0) {
        Beep();
        MsgBox(administrator ? QStringLiteral("Cannot rename administrator!") : QStringLiteral("Cannot rename current user!"),
               MsgButtons::Ok, MsgIcon::Exclamation, Title(selected_.Id));
        return;
    }
    if (MsgBox(QStringLiteral("Rename user to ") + user.Id + QStringLiteral(" ?"), MsgButtons::YesNo, MsgIcon::Question,
               Title(selected_.Id)) != MsgAnswer::Yes)
        return;
    Update(user);
}

void frmUsers::Delete()
{
    if (!Permitted(IsBuiltInAdministrator()))
        return;
    QTreeWidgetItem* item = lvwUsers_->currentItem();
    if (!item) {
        Beep();
        return;
    }
    const QString id = selected_.Id;
    if (id.compare(QLatin1String(kAdministratorId), Qt::CaseInsensitive) == 0) {
        Beep();
        MsgBox(QStringLiteral("Cannot delete administrator!"), MsgButtons::Ok, MsgIcon::Exclamation, Title(id));
        return;
    }
    if (id.compare(gUser.Id, Qt::CaseInsensitive) == 0) {
        Beep();
        MsgBox(QStringLiteral("Cannot delete current user!"), MsgButtons::Ok, MsgIcon::Exclamation, Title(id));
        return;
    }
    const int position = lvwUsers_->indexOfTopLevelItem(item) + 1;
    if (DeleteUser(id, true) != kUserSaved)
        return;
    // The user's settings go; the folder and what the user kept there stay.
    QFile::remove(paths::join(paths::join(gFolders.UserRoot, id), QStringLiteral("VUSER.CFG")));
    ReadUsers();
    // The user that followed the deleted one, or the last.
    FillList(QString(), std::min(position, int(users_.size())));
}

void frmUsers::ResetPassword()
{
    if (!Permitted(IsBuiltInAdministrator()) || selected_.Id.isEmpty())
        return;
    const QString prompt = GetText(1347) + QStringLiteral(" '") + selected_.Id + QStringLiteral("':\n") + GetText(1504);
    if (MsgBox(prompt, MsgButtons::YesNo, MsgIcon::Question, QStringLiteral("VORAN")) != MsgAnswer::Yes)
        return;
    QString initial;
    if (!initialPasswordPrompt()(this, selected_.Id, initial))
        return;
    if (!SetUserPassword(selected_.Id, initial, true))
        Beep();
}

}  // namespace voran
