#include "exchange/ui/import_bulk_update_dialog.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "exchange/en_bloc_request.h"
#include "exchange/en_bloc_update.h"
#include "ui/editors/editor_controls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 111;
// The workbooks the file dialog offers.
const QString kWorkbookPattern = QStringLiteral("*.xlsx;*.xlsm;*.xls");

QString T(int n)
{
    return GetText(n);
}

template <class W>
W* Named(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

// The caption of a column box without the colon of its label text.
QString ColumnCaption()
{
    QString caption = T(1565).trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

QLineEdit* LockedBox(QWidget* parent, const char* name)
{
    auto* box = Named<QLineEdit>(parent, name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

QPushButton* PickButton(QWidget* parent, const char* name)
{
    auto* b = Named<QPushButton>(parent, name);
    b->setText(QStringLiteral("..."));
    b->setAutoDefault(false);
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
    return b;
}

QLabel* Title(QWidget* parent, const char* name)
{
    auto* l = Named<QLabel>(parent, name);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #000080"));
    return l;
}

}  // namespace

frmImp3::frmImp3(QWidget* parent) : FormBase(QStringLiteral("frmImp3"), parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(QStringLiteral("Task: Updating import en block"));
    messages().setBusy(true);
    gEditAccepted = false;

    lblTitle_ = Title(this, "lblTitle");
    lblTitle_->setText(QStringLiteral("Updating source name"));
    lblOldSource_ = Named<QLabel>(this, "lblOldSource");
    lblNewSource_ = Named<QLabel>(this, "lblNewSource");
    txtOldSource_ = LockedBox(this, "txtOldSource");
    txtNewSource_ = LockedBox(this, "txtNewSource");
    cmdOldSource_ = PickButton(this, "cmdOldSource");
    cmdNewSource_ = PickButton(this, "cmdNewSource");

    lblTitle2_ = Title(this, "lblTitle2");
    lblTitle2_->setText(QStringLiteral("Updating tag names"));
    lblFile_ = Named<QLabel>(this, "lblFile");
    txtFile_ = LockedBox(this, "txtFile");
    cmdPath_ = PickButton(this, "cmdPath");
    lblSheet_ = Named<QLabel>(this, "lblSheet");
    cboSheet_ = Named<QComboBox>(this, "cboSheet");
    lblOldColumn_ = Named<QLabel>(this, "lblOldColumn");
    cboOldColumn_ = Named<QComboBox>(this, "cboOldColumn");
    lblNewColumn_ = Named<QLabel>(this, "lblNewColumn");
    cboNewColumn_ = Named<QComboBox>(this, "cboNewColumn");
    for (QComboBox* box : {cboSheet_, cboOldColumn_, cboNewColumn_})
        box->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 14);
    chkFolder_ = Named<QCheckBox>(this, "chkFolder");

    cmdOK_ = Named<QPushButton>(this, "cmdOK");
    cmdOK_->setText(QStringLiteral("&OK"));
    cmdCancel_ = Named<QPushButton>(this, "cmdCancel");
    cmdCancel_->setText(QStringLiteral("&Close"));
    cmdHelp_ = Named<QPushButton>(this, "cmdHelp");
    cmdHelp_->setText(QStringLiteral("&Help"));
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdHelp_})
        b->setAutoDefault(false);

    auto* sources = new QGridLayout;
    sources->addWidget(lblOldSource_, 0, 0);
    sources->addWidget(txtOldSource_, 0, 1);
    sources->addWidget(cmdOldSource_, 0, 2);
    sources->addWidget(lblNewSource_, 1, 0);
    sources->addWidget(txtNewSource_, 1, 1);
    sources->addWidget(cmdNewSource_, 1, 2);
    sources->setColumnStretch(1, 1);

    auto* tags = new QGridLayout;
    tags->addWidget(lblFile_, 0, 0);
    tags->addWidget(txtFile_, 0, 1, 1, 2);
    tags->addWidget(cmdPath_, 0, 3);
    tags->addWidget(lblSheet_, 1, 0);
    tags->addWidget(cboSheet_, 1, 1, 1, 2);
    tags->addWidget(lblOldColumn_, 2, 0);
    tags->addWidget(cboOldColumn_, 2, 1, 1, 2);
    tags->addWidget(lblNewColumn_, 3, 0);
    tags->addWidget(cboNewColumn_, 3, 1, 1, 2);
    tags->setColumnStretch(1, 1);

    auto* left = new QVBoxLayout;
    left->addWidget(lblTitle_);
    left->addLayout(sources);
    left->addSpacing(fontMetrics().height());
    left->addWidget(lblTitle2_);
    left->addLayout(tags);
    left->addSpacing(fontMetrics().height() / 2);
    left->addWidget(chkFolder_);
    left->addStretch(1);

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdCancel_, cmdHelp_})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addSpacing(fontMetrics().height());
    main->addLayout(buttons);
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('M')) * 52);

    connect(cmdOldSource_, &QPushButton::clicked, this, &frmImp3::cmdOldSource_Click);
    connect(cmdNewSource_, &QPushButton::clicked, this, &frmImp3::cmdNewSource_Click);
    connect(cmdPath_, &QPushButton::clicked, this, &frmImp3::cmdPath_Click);
    connect(cboSheet_, &QComboBox::currentIndexChanged, this, [this] {
        if (!gBusy)
            cboSheet_Click();
    });
    for (QComboBox* box : {cboOldColumn_, cboNewColumn_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] { EnableOK(); });
    connect(cmdOK_, &QPushButton::clicked, this, &frmImp3::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    LoadForm(kHelpContext);
    // The common Cancel caption does not fit a dialog that stays open.
    cmdCancel_->setText(T(183));
    EnableOK();
    messages().setBusy(false);
}

void frmImp3::DescForm()
{
    setWindowTitle(GetFormCaption(false, true) + QStringLiteral(" [") + T(2066) + QStringLiteral("]"));
    lblTitle_->setText(T(72));
    lblOldSource_->setText(T(2064));
    lblNewSource_->setText(T(2065));
    lblTitle2_->setText(T(2067));
    lblFile_->setText(T(1283));
    lblSheet_->setText(T(1918));
    lblOldColumn_->setText(ColumnCaption() + QStringLiteral(" - ") + T(2068).toLower());
    lblNewColumn_->setText(ColumnCaption() + QStringLiteral(" - ") + T(2069).toLower());
    chkFolder_->setText(T(9987));
}

EnBlocRequest frmImp3::ReadRequest() const
{
    const auto chosen = [](const QComboBox* box) {
        return box->currentIndex() >= 0 ? std::optional<QString>(box->currentText()) : std::nullopt;
    };
    EnBlocRequest request;
    request.everyTask = chkFolder_->isChecked();
    request.oldSource = txtOldSource_->text();
    request.newSource = txtNewSource_->text();
    request.workbookText = txtFile_->text();
    request.workbookFolder = workbookFolder_;
    request.workbookName = workbookName_;
    request.sheet = chosen(cboSheet_);
    request.oldColumn = chosen(cboOldColumn_);
    request.newColumn = chosen(cboNewColumn_);
    return request;
}

void frmImp3::EnableOK()
{
    cmdOK_->setEnabled(EnBlocMayStart(ReadRequest()));
}

void frmImp3::cmdOldSource_Click()
{
    QString chosen;
    if (AskPicker(PickCode::TDS, txtOldSource_->text(), chosen))
        txtOldSource_->setText(chosen.trimmed());
    EnableOK();
}

void frmImp3::cmdNewSource_Click()
{
    QString chosen;
    if (AskPicker(PickCode::DS, txtNewSource_->text(), chosen))
        txtNewSource_->setText(chosen.trimmed());
    EnableOK();
}

void frmImp3::cmdPath_Click()
{
    // The file dialog answers in the task's own file block: the open task
    // keeps its name.
    const TaskFileSpec task = gTaskFile;
    const QString folder = workbookFolder_.isEmpty() ? gFolders.Data : workbookFolder_;
    const bool chosen = AskFileName(8, T(2063) + QStringLiteral(" [") + kWorkbookPattern + QStringLiteral("]"),
                                    QString(), folder, kWorkbookPattern);
    const TaskFileSpec answer = gTaskFile;
    gTaskFile = task;
    if (!chosen || answer.Name.isEmpty())
        return;
    SetWorkbook(answer.Folder, answer.Name + answer.Extension);
}

void frmImp3::SetWorkbook(const QString& folder, const QString& fileName)
{
    workbookFolder_ = paths::withSlash(paths::fromStored(folder.trimmed()));
    workbookName_ = fileName.trimmed();
    const QString file = FindTagWorkbook(workbookFolder_, workbookName_);
    txtFile_->setText(file.isEmpty() ? workbookFolder_ + workbookName_ : file);
    txtFile_->setToolTip(txtFile_->text());
    QStringList sheets;
    if (!file.isEmpty()) {
        ShowMainStatus(T(1947) + QStringLiteral(" ..."));
        messages().setBusy(true);
        ListWorkbookSheets(file, sheets);
        messages().setBusy(false);
        ShowMainStatus(QString());
    }
    const bool busy = gBusy;
    gBusy = true;
    cboSheet_->clear();
    cboSheet_->addItems(sheets);
    cboSheet_->setCurrentIndex(-1);
    cboOldColumn_->clear();
    cboNewColumn_->clear();
    gBusy = busy;
    if (sheets.size() == 1)
        cboSheet_->setCurrentIndex(0);
    EnableOK();
}

void frmImp3::cboSheet_Click()
{
    const bool busy = gBusy;
    gBusy = true;
    cboOldColumn_->clear();
    cboNewColumn_->clear();
    gBusy = busy;
    if (cboSheet_->currentIndex() >= 0) {
        QStringList columns;
        GetSheetColumns(workbookFolder_, workbookName_, cboSheet_->currentText(), columns);
        if (!columns.isEmpty()) {
            cboOldColumn_->addItems(columns);
            cboNewColumn_->addItems(columns);
            cboOldColumn_->setCurrentIndex(-1);
            cboNewColumn_->setCurrentIndex(-1);
        }
    }
    EnableOK();
}

void frmImp3::cmdOK_Click()
{
    const EnBlocRequest request = ReadRequest();
    const QString caption = windowTitle();
    switch (EnBlocStartOf(request, gTaskFile.Name)) {
    case EnBlocStart::NoTask:
        Beep();
        return;
    case EnBlocStart::AskEveryTask:
        if (MsgBox(T(9988).arg(gTaskFile.Folder) + QStringLiteral("\n") + T(1016), MsgButtons::YesNo,
                   MsgIcon::Question, caption, 1)
            != MsgAnswer::Yes)
            return;
        break;
    case EnBlocStart::Run:
        break;
    }
    messages().setBusy(true);
    const TaskModel copy = gTask;
    QStringList lines;
    const int result = RunEnBlocUpdate(request, gTaskFile.Folder, gTaskFile.Name, lines);
    messages().setBusy(false);
    const QString report = lines.isEmpty() ? QString() : QStringLiteral("\n\n") + lines.join(u'\n');
    if (result == 0) {
        if (!(gTask == copy))
            gEditAccepted = true;
        ShowInfo(T(2071) + report, caption);
    } else {
        gTask = copy;
        ShowError(T(422) + QStringLiteral("\n") + T(1163) + report, caption);
    }
}

void ShowEnblocUpdate()
{
    frmImp3 form(QApplication::activeWindow());
    form.exec();
}

}  // namespace voran
