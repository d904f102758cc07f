#include "ui/main/dialogs/documents_dialog.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "startup/startup.h"
#include "ui/main/window_helpers.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

constexpr int kDocumentsHelp = 108;
constexpr const char* kCaptions[] = {"All types", "PDF", "DOC", "TXT", "XLS", "HTML", "HLP", "CHM"};

}  // namespace

const std::array<const char*, 8>& DocumentTypeFilters()
{
    static const std::array<const char*, 8> filters {".*", ".PDF", ".DOC", ".TXT", ".XLS", ".HTML", ".HLP", ".CHM"};
    return filters;
}

bool IsRunnableDocument(const QString& path)
{
    static const QStringList runnable {QStringLiteral("EXE"), QStringLiteral("BAT"), QStringLiteral("CMD"),
                                       QStringLiteral("COM"), QStringLiteral("SH"), QStringLiteral("PIF"),
                                       QStringLiteral("SCR"), QStringLiteral("VBS"), QStringLiteral("JS"),
                                       QStringLiteral("MSI"), QStringLiteral("DESKTOP"), QStringLiteral("APPIMAGE"),
                                       QStringLiteral("RUN"), QStringLiteral("BIN")};
    const QFileInfo info(path);
    return runnable.contains(info.suffix().toUpper()) || info.isExecutable();
}

frmDocs::frmDocs(QWidget* parent) : FormBase(QStringLiteral("frmDocs"), parent)
{
    messages().setBusy(true);
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* Frame2 = new QGroupBox(QStringLiteral("Types"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* types = new QGridLayout(Frame2);
    for (int i = 0; i < 8; ++i) {
        Option2_[i] = new QRadioButton(QLatin1String(kCaptions[i]), Frame2);
        Option2_[i]->setObjectName(IndexedName("Option2", i));
        // Three columns, CHM alone in a fourth.
        if (i == 7)
            types->addWidget(Option2_[i], 0, 3);
        else
            types->addWidget(Option2_[i], i % 3, i / 3);
        connect(Option2_[i], &QRadioButton::clicked, this, [this, i] { Option2_Click(i); });
    }
    layout->addWidget(Frame2);
    List1_ = new QListWidget(this);
    List1_->setObjectName(QStringLiteral("List1"));
    List1_->setStyleSheet(QStringLiteral("QListWidget { background: #C0FFFF; }"));
    List1_->setMinimumSize(370, 212);
    connect(List1_, &QListWidget::itemDoubleClicked, this, [this] { OpenDocument(); });
    layout->addWidget(List1_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1_ = new QPushButton(this);
    Command1_->setObjectName(QStringLiteral("Command1"));
    Command1_->setDefault(true);
    Command1_->setStyleSheet(QStringLiteral("QPushButton { background: #00FF00; }"));
    connect(Command1_, &QPushButton::clicked, this, [this] { OpenDocument(); });
    Command2_ = new QPushButton(this);
    Command2_->setObjectName(QStringLiteral("Command2"));
    connect(Command2_, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(Command1_);
    buttons->addWidget(Command2_);
    layout->addLayout(buttons);
    setTabOrder(List1_, Command1_);
    setTabOrder(Command1_, Command2_);

    if (!MakeFolderTree(gFolders.Docs)) {
        messages().setBusy(false);
        ShowConfigKeyError(QStringLiteral("frmDocs_Load 1"), gFolders.Docs);
        SetButtons(0);
    } else {
        Option2_[1]->setChecked(true);
        Option2_Click(1);
        if (List1_->count() > 0)
            List1_->setCurrentRow(0);
    }
    LoadForm(kDocumentsHelp);
    List1_->setFocus();
    messages().setBusy(false);
}

void frmDocs::DescForm()
{
    setWindowTitle(GetText(2008));
    findChild<QGroupBox*>(QStringLiteral("Frame2"))->setTitle(GetText(2007));
    Option2_[0]->setText(GetText(2006));
    Command1_->setText(GetText(2005));
    Command2_->setText(CommonCancelCaption());
}

void frmDocs::Option2_Click(int index)
{
    if (index < 0 || index >= int(DocumentTypeFilters().size()))
        return;
    messages().setBusy(true);
    filter_ = QLatin1String(DocumentTypeFilters()[size_t(index)]);
    RefreshList();
    messages().setBusy(false);
}

void frmDocs::RefreshList()
{
    FillList(gFolders.Docs, QStringLiteral("*") + filter_);
    SetButtons(List1_->count());
}

void frmDocs::FillList(const QString& folder, const QString& pattern)
{
    List1_->clear();
    QStringList names = ListFilesByAttribute(folder, pattern, AttrNormal);
    names.removeAll(QString());
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    List1_->addItems(names);
}

void frmDocs::SetButtons(int count)
{
    Command1_->setEnabled(count > 0);
    Command2_->setEnabled(true);
}

QStringList frmDocs::listed() const
{
    QStringList names;
    for (int i = 0; i < List1_->count(); ++i)
        names << List1_->item(i)->text();
    return names;
}

void frmDocs::OpenDocument()
{
    QListWidgetItem* current = List1_->currentItem();
    const QString name = current ? current->text() : QString();
    if (name.isEmpty()) {
        Beep();
        return;
    }
    lastChosen_ = name;
    const QString path = QFileInfo(paths::resolve(paths::join(gFolders.Docs, name))).absoluteFilePath();
    // A document is only ever opened: a program or script lying in the
    // folder is refused.
    if (IsRunnableDocument(path)) {
        Beep();
        return;
    }
    OpenWithDesktop(path);
}

bool frmDocs::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == List1_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            OpenDocument();
            return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

}  // namespace voran
