#include "history/ui/type_change_editor.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "history/type_change_log.h"
#include "history/ui/task_launcher.h"
#include "ui/editors/grid_model.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace voran {

namespace {

constexpr int kHelpContext = 169;
constexpr int kShownColumns = kTcKind;

// The grid's cells: the type through the form's choice, the error only for a
// row of type M.
class TypeChangeModel : public GridModel {
public:
    TypeChangeModel(frmEditTp* form) : GridModel(form), form_(form) {}

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        Qt::ItemFlags f = GridModel::flags(index) & ~Qt::ItemIsEditable;
        const TypeChangeEditing& editing = form_->editing();
        if (editing.isEmpty())
            return f;
        if (index.column() == kTcType || (index.column() == kTcError && editing.errorEditable(index.row())))
            f |= Qt::ItemIsEditable;
        return f;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        TypeChangeEditing& editing = form_->editing();
        if (index.column() == kTcType)
            editing.chooseType(index.row(), value.toString());
        else if (index.column() != kTcError || !editing.setError(index.row(), value.toString()))
            return false;
        else
            gGridChanged = -1;
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), kShownColumns - 1));
        form_->rowEdited(index.row());
        return true;
    }

private:
    frmEditTp* form_;
};

// The type list over the type cell: the row's type, then its original one.
class TypeListDelegate : public QStyledItemDelegate {
public:
    TypeListDelegate(frmEditTp* form) : QStyledItemDelegate(form), form_(form) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (index.column() != kTcType)
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto* list = new QComboBox(parent);
        list->setObjectName(QStringLiteral("lstCmd"));
        list->addItems(form_->editing().typeChoices(index.row()));
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor))
            list->setCurrentIndex(0);
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        if (auto* list = qobject_cast<QComboBox*>(editor))
            model->setData(index, list->currentText());
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    frmEditTp* form_;
};

QPushButton* Button(QWidget* parent, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

frmEditTp::frmEditTp(QWidget* parent) : FormBase(QStringLiteral("frmEditTp"), parent)
{
    setWindowTitle(QStringLiteral("Edition"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    lblUnits_ = new QLabel(this);
    lblUnits_->setObjectName(QStringLiteral("lblUnits"));
    lblEditTP_ = new QLabel(this);
    lblEditTP_->setObjectName(QStringLiteral("lblEditTP"));
    lblEditErr_ = new QLabel(this);
    lblEditErr_->setObjectName(QStringLiteral("lblEditErr"));
    model_ = new TypeChangeModel(this);
    grdEdit_ = new QTableView(this);
    grdEdit_->setObjectName(QStringLiteral("grdEdit"));
    grdEdit_->setModel(model_);
    grdEdit_->setItemDelegate(new TypeListDelegate(this));
    grdEdit_->setEditTriggers(QAbstractItemView::AllEditTriggers);
    grdEdit_->setSelectionBehavior(QAbstractItemView::SelectItems);
    grdEdit_->verticalHeader()->hide();
    sbrHelp_ = new QLabel(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setFrameShape(QFrame::StyledPanel);
    cmdOK_ = Button(this, "cmdOK");
    cmdExcel_ = Button(this, "cmdExcel");
    cmdHistory_ = Button(this, "cmdHistory");
    cmdOrig_ = Button(this, "cmdOrig");
    cmdDelete_ = Button(this, "cmdDelete");
    cmdCancel_ = Button(this, "cmdCancel");

    auto* labels = new QHBoxLayout;
    labels->addWidget(lblUnits_, 1);
    labels->addWidget(lblEditTP_);
    labels->addSpacing(12);
    labels->addWidget(lblEditErr_);
    auto* left = new QVBoxLayout;
    left->addLayout(labels);
    left->addWidget(grdEdit_, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdOK_, cmdExcel_, cmdHistory_, cmdOrig_, cmdDelete_})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(cmdCancel_);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body, 1);
    layout->addWidget(sbrHelp_);
    setMinimumSize(10000 / 15, 5000 / 15);

    connect(cmdOK_, &QPushButton::clicked, this, &frmEditTp::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmEditTp::reject);
    connect(cmdHistory_, &QPushButton::clicked, this, [this] { editing_.showHistory(); });
    connect(cmdExcel_, &QPushButton::clicked, this, [this] { editing_.exportWorkbook(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { closeAfter(editing_.deleteLog()); });
    connect(cmdOrig_, &QPushButton::clicked, this, [this] { closeAfter(editing_.redefine()); });
    connect(grdEdit_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { showParams(current.row()); });
}

bool frmEditTp::load()
{
    gCancelled = true;
    messages().setBusy(true);
    const bool loaded = editing_.load();
    messages().setBusy(false);
    if (!loaded)
        return false;
    model_->setTable(&editing_.rows());
    QList<GridColumn> columns;
    const int captions[] = {653, 184, 274, 1347, 124, 121, 1626, 1303};
    for (int c = 0; c < kTcColumns; ++c) {
        GridColumn column;
        column.caption = c < kShownColumns ? GetText(captions[c]) : QString();
        column.visible = c < kShownColumns;
        columns.append(column);
    }
    model_->setColumns(columns);
    model_->refresh();
    for (int c = kShownColumns; c < kTcColumns; ++c)
        grdEdit_->setColumnHidden(c, true);
    grdEdit_->resizeColumnsToContents();
    grdEdit_->horizontalHeader()->setStretchLastSection(true);
    LoadForm(kHelpContext);
    updateLabels(0);
    gGridChanged = 0;
    // A long list gets the whole screen.
    const int rows = ItemRowCount(editing_.rows());
    const int width = grdEdit_->horizontalHeader()->length() + 200;
    resize(std::max(width, minimumWidth()), std::max(minimumHeight(), 140 + 26 * std::max(rows, 6)));
    if (rows > 18)
        setWindowState(windowState() | Qt::WindowMaximized);
    return true;
}

void frmEditTp::run()
{
    if (load())
        exec();
}

void frmEditTp::DescForm()
{
    setWindowTitle(GetFormCaption(true, false));
    QString heading = QStringLiteral("Currently changed types of variables:");
    if (editing_.isEmpty())
        heading += QStringLiteral(" None !");
    lblUnits_->setText(heading);
    lblEditTP_->setText(QStringLiteral("Restore M?"));
    lblEditErr_->setText(QStringLiteral("Update?"));
    cmdExcel_->setText(QStringLiteral("&Excel"));
    cmdHistory_->setText(QStringLiteral("Hi&story"));
    cmdHistory_->setToolTip(QStringLiteral("History of type changes"));
    cmdOrig_->setText(QStringLiteral("Redef orig"));
    cmdOrig_->setToolTip(QStringLiteral("Changes to original settings"));
    cmdDelete_->setText(QStringLiteral("Delete"));
}

void frmEditTp::updateLabels(int row)
{
    const bool rows = !editing_.isEmpty();
    const QString type = rows ? editing_.rows()(std::max(row, 0), kTcType) : QString();
    lblEditTP_->setVisible(rows && type == QLatin1String("N"));
    lblEditErr_->setVisible(rows && type == QLatin1String("M"));
}

void frmEditTp::rowEdited(int row)
{
    updateLabels(row);
    showParams(row);
}

void frmEditTp::showParams(int row)
{
    if (editing_.isEmpty() || row < 0) {
        sbrHelp_->setText(QStringLiteral(" "));
        return;
    }
    const StringTable& rows = editing_.rows();
    const QString kind = rows(row, kTcKind);
    const int index = rows(row, kTcIndex).toInt();
    const int second = rows(row, kTcSecond).toInt();
    const int first = second != 0 ? 0 : index;
    const int item = second != 0 ? second : index;
    QString text = u' ' + GetVariableName(ParseKind(kind), first, second != 0 ? item : 0);
    const QString description = GetVariableText(ParseKind(kind), first, second != 0 ? item : 0);
    if (!description.isEmpty())
        text += QStringLiteral(": ") + description;
    const QString unit = GetVariableUnit(ParseKind(kind), first);
    if (!unit.isEmpty())
        text += QStringLiteral(" [") + unit + u']';
    sbrHelp_->setText(text);
    updateLabels(row);
}

void frmEditTp::cmdOK_Click()
{
    closing_ = true;
    editing_.accept();
    gCancelled = false;
    gGridChanged = 0;
    FormBase::accept();
}

void frmEditTp::reject()
{
    if (!closing_ && (editing_.isEdited() || gGridChanged != 0) &&
        MsgBox(GetText(894) + u'\n' + GetText(938), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) !=
            MsgAnswer::Yes)
        return;
    gCancelled = true;
    gGridChanged = 0;
    FormBase::reject();
}

void frmEditTp::closeAfter(bool closes)
{
    if (!closes)
        return;
    closing_ = true;
    const bool cancelled = gCancelled;
    FormBase::reject();
    gCancelled = cancelled;
}

void ShowTypeChangeEditor()
{
    frmEditTp form(QApplication::activeModalWidget() ? QApplication::activeModalWidget()
                                                     : QApplication::activeWindow());
    form.run();
}

void registerErrorManagementForms()
{
    registerModalForm(QStringLiteral("frmEditTp"), ShowTypeChangeEditor);
    registerModalForm(QStringLiteral("frmHistTp"), ShowTaskLauncher);
}

}  // namespace voran
