#include "ui/main/dialogs/file_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "taskfile/taskfile.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace voran {

namespace {

const QString kTaskExtension = QStringLiteral(".BDT");

int helpContextOf(int mode)
{
    switch (mode) {
    case kFileNew: return 34;
    case kFileOpen: return 13;
    case kFileSaveAs: return 14;
    case kFilePick: return 15;
    case kFileManager1:
    case kFileManager2:
    case kFileManager3: return 35;
    default: return 1;
    }
}

// Characters that a file name typed into the name box may not hold.
KeyFilterResult filterFileNameKey(int code)
{
    if (code == kBackspace)
        return {code, 0};
    if (QStringLiteral("/:<>*@").contains(QChar(char16_t(code)).toUpper()))
        return {0, 1};
    return {code, 0};
}

QString sameFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : paths::withSlash(QDir::cleanPath(paths::fromStored(folder)));
}

QPushButton* button(QWidget* parent, const char* name)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(int(855 / TwipsPerPixelY() * 0.6));
    return b;
}

void tint(QWidget* widget, QRgb colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Button, QColor(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

int FileDialogModeOf(int dialogMode)
{
    for (int bit = kFileNew; bit <= kFilePickNoName; bit <<= 1) {
        if (dialogMode & bit)
            return bit;
    }
    return kFileNew;
}

frmLoad::frmLoad(QWidget* parent) : FormBase(QStringLiteral("frmLoad"), parent)
{
    messages().setBusy(true);
    gEditAccepted = false;
    mode_ = FileDialogModeOf(gTaskFile.DialogMode);
    BuildForm();

    chkDefault_->setVisible(!gTaskFile.OptionCaption.trimmed().isEmpty());
    chkDefault_->setText(gTaskFile.OptionCaption);
    if (mode_ == kFilePick) {
        Label1_[4]->hide();
        Option1_->hide();
        Option2_->hide();
    }

    QString start = sameFolder(gTaskFile.Folder);
    const bool loggedIn = !gUser.Id.trimmed().isEmpty();
    Frame1_->setVisible(loggedIn && mode_ != kFilePickNoName);
    if (loggedIn && mode_ != kFilePickNoName && gUserRights.Rank < 4 && (mode_ == kFileNew || isManager())) {
        // Such a user creates and manages tasks only in the own folder.
        ownFolderOnly_ = true;
        start = ownFolder();
        Frame1_->setEnabled(false);
        Drive1_->setEnabled(false);
        Dir1_->setEnabled(false);
    }
    if (gRestrictedUser && !ownFolder().isEmpty())
        start = ownFolder();
    if (!SetFolder(start) && !SetFolder(sharedFolder()))
        SetFolder(QDir::homePath());

    if (!hasNameBox()) {
        Label1_[0]->hide();
        txtFileName_->hide();
    }
    if (mode_ == kFileOpen || mode_ == kFilePickNoName) {
        txtFileName_->setReadOnly(true);
        QPalette palette = txtFileName_->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        txtFileName_->setPalette(palette);
    }
    // The default file is preselected, or the first one.
    if (mode_ != kFileNew && File1_->count() > 0 && !gTaskFile.Name.trimmed().isEmpty()) {
        const QString wanted = (gTaskFile.Name + gTaskFile.Extension).trimmed();
        const auto found = File1_->findItems(wanted, Qt::MatchFixedString);
        File1_->setCurrentRow(found.isEmpty() ? 0 : File1_->row(found.constFirst()));
        ShowFileName(File1_->currentRow());
    }
    if (mode_ == kFileNew)
        txtFileName_->clear();
    else if (mode_ != kFileOpen && mode_ != kFilePickNoName)
        txtFileName_->setText(gTaskFile.Name + paths::extension(gTaskFile.FilePattern.section(u';', 0, 0)));

    setMinimumSize(int(6780 / TwipsPerPixelX()), int(5200 / TwipsPerPixelY()));
    resize(int(7395 / TwipsPerPixelX()) + 40, int(5625 / TwipsPerPixelY()));
    LoadForm(helpContextOf(mode_));
    gTaskFile.DialogResult = false;
    if (mode_ == kFileNew)
        txtFileName_->setFocus();
    else
        File1_->setFocus();
    messages().setBusy(false);
}

void frmLoad::BuildForm()
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, false);
    for (int i = 0; i < 4; ++i) {
        Label1_[i] = new QLabel(this);
        Label1_[i]->setObjectName(IndexedName("Label1", i));
        Label1_[i]->setFrameShape(QFrame::Box);
    }
    txtFileName_ = new QLineEdit(this);
    txtFileName_->setObjectName(QStringLiteral("txtFileName"));
    KeyFieldFilter::install(txtFileName_, [](int code, const QString&) { return filterFileNameKey(code); });
    txtFileName_->installEventFilter(this);
    File1_ = new QListWidget(this);
    File1_->setObjectName(QStringLiteral("File1"));
    folders_ = new QFileSystemModel(this);
    folders_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    folders_->setRootPath(QStringLiteral("/"));
    Dir1_ = new QTreeView(this);
    Dir1_->setObjectName(QStringLiteral("Dir1"));
    Dir1_->setModel(folders_);
    Dir1_->setHeaderHidden(true);
    for (int column = 1; column < folders_->columnCount(); ++column)
        Dir1_->hideColumn(column);
    Dir1_->installEventFilter(this);
    Drive1_ = new QComboBox(this);
    Drive1_->setObjectName(QStringLiteral("Drive1"));
    for (const QString& place : {sharedFolder(), ownFolder(), QStringLiteral("/")}) {
        if (!place.isEmpty() && Drive1_->findData(place) < 0)
            Drive1_->addItem(place, place);
    }
    chkDefault_ = new QCheckBox(this);
    chkDefault_->setObjectName(QStringLiteral("chkDefault"));
    QFont bold = chkDefault_->font();
    bold.setBold(true);
    chkDefault_->setFont(bold);
    QPalette magenta = chkDefault_->palette();
    magenta.setColor(QPalette::WindowText, QColor(0xFF, 0x00, 0xFF));
    chkDefault_->setPalette(magenta);

    auto* pctButtons = new QWidget(this);
    pctButtons->setObjectName(QStringLiteral("pctButtons"));
    cmdOK_ = button(pctButtons, "cmdOK");
    cmdOK_->setDefault(true);
    cmdCancel_ = button(pctButtons, "cmdCancel");
    cmdHelp_ = button(pctButtons, "cmdHelp");
    Frame1_ = new QFrame(pctButtons);
    Frame1_->setObjectName(QStringLiteral("Frame1"));
    Frame1_->setFrameShape(QFrame::StyledPanel);
    Label1_[4] = new QLabel(Frame1_);
    Label1_[4]->setObjectName(IndexedName("Label1", 4));
    Option1_ = button(Frame1_, "Option1");
    Option2_ = button(Frame1_, "Option2");
    Option1_->setCheckable(true);
    Option2_->setCheckable(true);
    tint(Option1_, qRgb(0xC0, 0xC0, 0xFF));
    tint(Option2_, qRgb(0xFF, 0xC0, 0xFF));
    auto* frameLayout = new QVBoxLayout(Frame1_);
    frameLayout->addWidget(Label1_[4]);
    frameLayout->addWidget(Option1_);
    frameLayout->addWidget(Option2_);
    auto* buttonLayout = new QVBoxLayout(pctButtons);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(cmdOK_);
    buttonLayout->addWidget(cmdCancel_);
    buttonLayout->addSpacing(12);
    buttonLayout->addWidget(Frame1_);
    buttonLayout->addStretch();
    buttonLayout->addWidget(cmdHelp_);
    pctButtons->setFixedWidth(int(1230 / TwipsPerPixelX()));

    // Two columns of equal width: name box and files; folders and places.
    auto* grid = new QGridLayout;
    grid->addWidget(Label1_[0], 0, 0);
    grid->addWidget(txtFileName_, 1, 0);
    grid->addWidget(chkDefault_, 0, 1, 2, 1);
    grid->addWidget(Label1_[1], 2, 0);
    grid->addWidget(Label1_[2], 2, 1);
    grid->addWidget(File1_, 3, 0, 3, 1);
    grid->addWidget(Dir1_, 3, 1);
    grid->addWidget(Label1_[3], 4, 1);
    grid->addWidget(Drive1_, 5, 1);
    // Both columns take the same width, whatever their contents ask for.
    for (QWidget* w : std::initializer_list<QWidget*> {txtFileName_, File1_, Dir1_, Drive1_, chkDefault_})
        w->setSizePolicy(QSizePolicy::Ignored, w->sizePolicy().verticalPolicy());
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(pctButtons);

    connect(File1_, &QListWidget::currentRowChanged, this, &frmLoad::ShowFileName);
    connect(File1_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ShowFileName(File1_->row(item)); });
    connect(File1_, &QListWidget::itemDoubleClicked, this, &frmLoad::Ok);
    connect(Dir1_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& index) {
        if (!busy_ && index.isValid())
            SetFolder(folders_->filePath(index));
    });
    connect(folders_, &QFileSystemModel::directoryLoaded, this, [this](const QString& loaded) {
        // The model sorts the rows it has read a moment later, which moves
        // them: the folder is brought into view once that has happened.
        if (folder_.startsWith(paths::withSlash(loaded)))
            QTimer::singleShot(100, this, &frmLoad::KeepFolderInView);
    });
    connect(Drive1_, &QComboBox::activated, this, &frmLoad::ChoosePlace);
    connect(Option1_, &QPushButton::clicked, this, [this] {
        if (!busy_)
            SetFolder(sharedFolder());
        FollowOptions();
    });
    connect(Option2_, &QPushButton::clicked, this, [this] {
        if (!busy_)
            SetFolder(ownFolder());
        FollowOptions();
    });
    connect(cmdOK_, &QPushButton::clicked, this, &frmLoad::Ok);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

void frmLoad::DescForm()
{
    setWindowTitle(gTaskFile.DialogCaption);
    for (int i = 0; i < 4; ++i)
        Label1_[i]->setText(gTaskFile.DialogList.value(i));
    Label1_[4]->setText(GetText(390));
    Option1_->setText(GetText(391));
    Option2_->setText(GetText(392));
    cmdOK_->setText(gTaskFile.OkCaption);
    cmdCancel_->setText(gTaskFile.CancelCaption);
}

QString frmLoad::ownFolder() const
{
    return sameFolder(gFolders.User);
}

QString frmLoad::sharedFolder() const
{
    return sameFolder(gFolders.Task);
}

bool frmLoad::SetFolder(const QString& folder)
{
    const QString target = sameFolder(folder);
    if (target.isEmpty() || !QDir(target).exists())
        return false;
    folder_ = target;
    busy_ = true;
    ShowFolderInTree();
    const int place = Drive1_->findData(folder_);
    if (place >= 0)
        Drive1_->setCurrentIndex(place);
    busy_ = false;
    FillFiles();
    if (mode_ != kFileSaveAs)
        SelectFirstFile();
    FollowOptions();
    return true;
}

void frmLoad::ShowFolderInTree()
{
    // The tree reads folders in the background: every ancestor is opened, and
    // again once its contents arrived, so that the folder shown stays in view.
    const QModelIndex index = folders_->index(QDir::cleanPath(folder_));
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        Dir1_->expand(up);
    Dir1_->setCurrentIndex(index);
    Dir1_->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void frmLoad::KeepFolderInView()
{
    busy_ = true;
    ShowFolderInTree();
    busy_ = false;
}

void frmLoad::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    QTimer::singleShot(0, this, &frmLoad::KeepFolderInView);
}

void frmLoad::FillFiles()
{
    File1_->clear();
    QDir dir(folder_);
    QStringList patterns;
    for (const QString& pattern : gTaskFile.FilePattern.split(u';', Qt::SkipEmptyParts))
        patterns << pattern.trimmed();
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    dir.setNameFilters(patterns);  // without QDir::CaseSensitive: any letter case matches
    File1_->addItems(dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase));
}

void frmLoad::SelectFirstFile()
{
    if (File1_->count() == 0)
        return;
    File1_->setCurrentRow(0);
    ShowFileName(0);
}

void frmLoad::ShowFileName(int row)
{
    if (row >= 0 && row < File1_->count() && hasNameBox())
        txtFileName_->setText(File1_->item(row)->text());
}

void frmLoad::FollowOptions()
{
    busy_ = true;
    Option1_->setChecked(!folder_.isEmpty() && folder_ == sharedFolder());
    Option2_->setChecked(!folder_.isEmpty() && folder_ == ownFolder());
    busy_ = false;
}

void frmLoad::ChoosePlace(int index)
{
    if (!SetFolder(Drive1_->itemData(index).toString())) {
        const int place = Drive1_->findData(folder_);
        Drive1_->setCurrentIndex(place);
    }
}

bool frmLoad::CheckFolderAllowed()
{
    if (!ownFolderOnly_ || folder_ == ownFolder())
        return true;
    // The disabled controls are not the only guard: the folder itself is checked.
    Beep();
    SetFolder(ownFolder());
    return false;
}

void frmLoad::RunFileManager()
{
    const QListWidgetItem* selected = File1_->currentItem();
    if (!selected || !File1_->selectionModel()->hasSelection() || mode_ == kFileManager1)
        return;
    if (!CheckFolderAllowed())
        return;
    if (!MayEditTasksIn(folder_)) {
        Beep();
        return;
    }
    const bool hadTask = !gTaskFile.Name.isEmpty();
    const auto request = mode_ == kFileManager2 ? DeleteRequest::Task : DeleteRequest::HistoryDatabase;
    gTaskFile.DialogResult = DeleteTaskOrHistory(request, folder_, selected->text(), gTaskFile.DialogCaption);
    if (hadTask && gTaskFile.Name.isEmpty()) {
        // The open task was deleted: there is nothing left to manage it from.
        done(QDialog::Accepted);
        return;
    }
    FillFiles();
}

void frmLoad::Ok()
{
    if (isManager()) {
        RunFileManager();
        return;
    }
    if (!CheckFolderAllowed())
        return;
    QString candidate;
    const QListWidgetItem* selected = File1_->selectionModel()->hasSelection() ? File1_->currentItem() : nullptr;
    if (mode_ == kFileOpen || mode_ == kFilePick || mode_ == kFilePickNoName) {
        if (selected) {
            candidate = selected->text().trimmed();
        } else if (mode_ != kFilePickNoName) {
            const QString typed = paths::baseName(txtFileName_->text().trimmed()) + kTaskExtension;
            const auto found = File1_->findItems(typed, Qt::MatchFixedString);
            if (!found.isEmpty())
                candidate = found.constFirst()->text();
        }
    } else {
        candidate = paths::baseName(txtFileName_->text().trimmed()) + kTaskExtension;
    }
    const QString base = paths::baseName(candidate).trimmed();
    if (base.isEmpty()) {
        MsgBox(GetText(93), MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        return;
    }
    if (base.contains(u'@')) {
        MsgBox(base + kTaskExtension + QStringLiteral(":\n") + GetText(1272) + QStringLiteral(" -> ") + GetText(1507),
               MsgButtons::Ok, MsgIcon::Exclamation, windowTitle());
        return;
    }
    gTaskFile.Folder = folder_;
    gTaskFile.Name = base;
    gTaskFile.Extension = paths::extension(candidate);
    const QString path = gTaskFile.path();
    bool chosen = false;
    if (mode_ == kFilePick) {
        chosen = true;
    } else if (mode_ == kFileOpen || mode_ == kFilePickNoName) {
        chosen = FileExists(path);
        if (!chosen) {
            Beep();
            FillFiles();
        }
    } else if (!IsAllowedFolderName(base, true)) {
        Beep();
    } else if (FileExists(path) || CanCreateFile(path)) {
        chosen = true;
    } else {
        const MsgAnswer again =
            MsgBox(gTaskFile.DialogPrompt1 + u'\n' + gTaskFile.DialogPrompt2, MsgButtons::YesNo, MsgIcon::Question,
                   u'\'' + base + gTaskFile.Extension + QStringLiteral("':"));
        if (again != MsgAnswer::Yes) {
            gTaskFile.DialogResult = false;
            gTaskFile.OptionFlag = false;
            done(QDialog::Rejected);
        }
        return;
    }
    if (!chosen)
        return;
    gTaskFile.DialogResult = true;
    gTaskFile.OptionFlag = chkDefault_->isVisible() && chkDefault_->isChecked();
    done(QDialog::Accepted);
}

void frmLoad::done(int result)
{
    // Closing after a choice in the own folder keeps later dialogs there.
    if (gTaskFile.DialogResult && !isManager() && !Option1_->isChecked() && Option2_->isChecked())
        gRestrictedUser = true;
    if (result != QDialog::Accepted && !isManager())
        gTaskFile.DialogResult = false;
    QDialog::done(result);
}

bool frmLoad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtFileName_ && event->type() == QEvent::FocusIn) {
        if (mode_ == kFileOpen || mode_ == kFilePickNoName || isManager())
            File1_->setFocus();
        else
            txtFileName_->selectAll();
    }
    if (watched == Dir1_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            SetFolder(folders_->filePath(Dir1_->currentIndex()));
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
