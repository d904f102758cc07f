#include "exchange/ui/manual_inputs_dialog.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "exchange/import_result.h"
#include "exchange/imported_values.h"
#include "exchange/manual_inputs.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/editors/grid_routines.h"
#include "ui/editors/grid_table_export.h"
#include "ui/main/tab_captions.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace voran {

namespace {

constexpr int kShownColumns = 6;
constexpr int kTypeColumn = 3;
constexpr int kValueColumn = 4;
constexpr int kHelpContext = 57;
const QString kMissing = QStringLiteral("MISS");
const QString kZero = QStringLiteral("ZERO");

QString T(int n)
{
    return GetText(n);
}

// The edit area in the colour of its list.
QColor TabColour(const QString& key)
{
    return key == kZero ? QColor(237, 254, 214) : QColor(255, 240, 236);
}

}  // namespace

frmMan::frmMan(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmMan"));
    setTitleText(QStringLiteral("Manual inputs"));

    tabImp_ = new QTabBar(this);
    tabImp_->setObjectName(QStringLiteral("tabImp"));
    tabImp_->setExpanding(true);
    tabImp_->setUsesScrollButtons(false);
    tabImp_->setDrawBase(true);
    tabStrip_ = new TabBarStrip(tabImp_);

    pctEdit_ = NamedControl<QWidget>(this, "pctEdit");
    pctEdit_->setAutoFillBackground(true);
    lblUnits_ = NamedControl<QLabel>(pctEdit_, "lblUnits");
    lblFind_ = NamedControl<QLabel>(pctEdit_, "lblFind");
    txtFind_ = NamedControl<QLineEdit>(pctEdit_, "txtFind");
    txtFind_->setMaximumWidth(TwipsToPixels(1800));
    grdEdit_ = new EditorGrid(pctEdit_);
    grdEdit_->setObjectName(QStringLiteral("grdEdit"));

    auto* head = new QHBoxLayout;
    head->addWidget(lblUnits_, 1);
    head->addWidget(lblFind_);
    head->addSpacing(TwipsToPixels(120));
    head->addWidget(txtFind_);
    auto* editLayout = new QVBoxLayout(pctEdit_);
    editLayout->setContentsMargins(TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120), TwipsToPixels(120));
    editLayout->addLayout(head);
    editLayout->addWidget(grdEdit_, 1);

    auto* pctButtons = NamedControl<QWidget>(this, "pctButtons");
    auto* buttons = new QVBoxLayout(pctButtons);
    cmdExcel_ = NamedButton(pctButtons, "cmdExcel");
    cmdExcel_->setText(QStringLiteral("&Excel"));
    for (QPushButton* b : {okButton(), cancelButton(), cmdExcel_, helpButton()})
        buttons->addWidget(b);
    buttons->addStretch(1);

    auto* left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(tabImp_);
    left->addWidget(pctEdit_, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addWidget(pctButtons);
    sbrHelp_ = new EditorStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    if (auto* panels = qobject_cast<QHBoxLayout*>(sbrHelp_->layout()))
        panels->setStretch(0, 3);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->addLayout(body, 1);
    main->addWidget(sbrHelp_);
    setMinimumSize(TwipsToPixels(10000), TwipsToPixels(5000));

    connect(tabImp_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!gBusy && tab >= 0)
            tabImp_Click(tab);
    });
    connect(cmdExcel_, &QPushButton::clicked, this, &frmMan::cmdExcel_Click);
    connect(txtFind_, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (!IsEmptyTable(gGridData))
            FindGridRow(grdEdit_, text + u'*', gGridData, 0);
    });
    connect(grdEdit_, &EditorGrid::currentCellChanged, this, &frmMan::rowColChange);
    connect(grdEdit_, &EditorGrid::buttonClicked, this, &frmMan::grdEdit_ButtonClick);
    grdEdit_->setCommitHandler([this](EditorGrid& g) { commitCell(g); });
}

frmMan::~frmMan()
{
    delete tabStrip_;
}

void frmMan::fillEditor()
{
    ShowStatusText(sbrHelp_, QStringLiteral(" "), 1);
    declined_ = false;
    writes_ = false;
    current_ = kMissing;
    mode_ = ManualInputsMode();
    keys_.clear();
    if (mode_ == 0 || mode_ == 1)
        keys_.append(kMissing);
    if (mode_ == 0 || mode_ == 2)
        keys_.append(kZero);
    if (mode_ == 2)
        current_ = kZero;
    if (mode_ == -1)
        Beep();

    gBusy = true;
    while (tabImp_->count() > 0)
        tabImp_->removeTab(0);
    for (int t = 0; t < keys_.size(); ++t)
        tabImp_->addTab(ManualInputsTabCaption(t + 1, keys_[t]));
    RenderTabCaptions(this, *tabStrip_);
    gBusy = false;
    if (mode_ == -1) {
        gGridData = EmptyStringTable(9);
        grdEdit_->setTable(&gGridData);
        DescGridColumns(grdEdit_, gGridData, GridKind::Missing, kShownColumns);
    } else {
        showTable(current_);
    }

    // Room for the rows of the longer list, within the screen.
    const int n = std::max(gImportMissing.Upper1(), gImportZero.Upper1());
    int height = 7200;
    if (n >= 20) {
        height = 7200 + (n - 23) * 225;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            height = std::min(height, int(std::lround(screen->availableGeometry().height() * TwipsPerPixelX())) - 675);
    }
    resize(TwipsToPixels(14000), TwipsToPixels(std::max(height, 5000)));
}

void frmMan::describeForm()
{
    setTitleText(GetFormCaption(false, true) + BalancePeriodSuffix());
    setHelpContextId(kHelpContext);
    lblFind_->setText(T(35));
    txtFind_->setToolTip(T(48));
    lblUnits_->setText(heading());
    for (int t = 0; t < keys_.size(); ++t)
        tabImp_->setTabText(t, ManualInputsTabCaption(t + 1, keys_[t]));
    const QStringList shown = captions();
    for (int c = 0; c < kShownColumns && c < grdEdit_->gridModel()->columnCount(); ++c)
        grdEdit_->setColumnCaption(c, shown[c]);
    helpButton()->setToolTip(T(962));
    ShowUserTaskStatus(sbrHelp_);
    ShowStatusText(sbrHelp_, QStringLiteral(" "), 1);
}

void frmMan::firstActivation()
{
    sizeColumns();
    grdEdit_->setFocus();
    if (IsEmptyTable(gGridData))
        return;
    grdEdit_->setCurrentCell(0, kTypeColumn);
    rowColChange(0, kTypeColumn);
}

QStringList frmMan::captions() const
{
    return {T(184), T(653), T(1185), T(121), T(1245), T(1303)};
}

QString frmMan::heading() const
{
    return T(1184) + QStringLiteral("  (") + T(1717) + QStringLiteral(": ") + QString::number(ItemRowCount(gGridData)) +
           u')';
}

void frmMan::SelectTabs(const QString& key)
{
    const int tab = int(keys_.indexOf(key));
    if (tab < 0 || IsEmptyTable(ManualInputsList(key, gImportMissing, gImportZero)))
        return;
    if (tabImp_->currentIndex() != tab)
        tabImp_->setCurrentIndex(tab);
    else
        tabImp_Click(tab);
}

void frmMan::tabImp_Click(int tab)
{
    HighlightSelectedTab(tabStrip_);
    const QString key = keys_.value(tab);
    if (key.isEmpty() || (key == current_ && grdEdit_->gridModel()->columnCount() > 3 && grdEdit_->table()))
        return;
    showTable(key);
    sizeColumns();
}

void frmMan::showTable(const QString& key)
{
    gGridRow = 0;
    gGridCol = kTypeColumn;
    current_ = key;
    QPalette area = pctEdit_->palette();
    area.setColor(QPalette::Window, TabColour(key));
    pctEdit_->setPalette(area);
    // The grid shows a copy; each edit is copied into the list as well.
    gGridData = ManualInputsList(key, gImportMissing, gImportZero);
    grdEdit_->setTable(&gGridData);
    DescGridColumns(grdEdit_, gGridData, GridKind::Missing, kShownColumns);
    const QStringList shown = captions();
    for (int c = 0; c < kShownColumns; ++c) {
        grdEdit_->setColumnCaption(c, shown[c]);
        grdEdit_->setColumnLocked(c, c < kTypeColumn);
    }
    grdEdit_->setColumnButton(kTypeColumn, true);
    grdEdit_->setColumnAlignment(kValueColumn, Qt::AlignRight | Qt::AlignVCenter);
    grdEdit_->setColumnAlignment(kShownColumns - 1, Qt::AlignRight | Qt::AlignVCenter);
    grdEdit_->setFirstEditColumn(kTypeColumn);
    grdEdit_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grdEdit_->setApproxCount(ItemRowCount(gGridData));
    grdEdit_->refreshRows();
    lblUnits_->setText(heading());
    if (!IsEmptyTable(gGridData))
        grdEdit_->setCurrentCell(0, kTypeColumn);
}

void frmMan::commitCell(EditorGrid& grid)
{
    bool newItem = false;
    CommitGridCell(&grid, gGridData, grid.kind(), newItem, 0);
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    StringTable& list = ManualInputsList(current_, gImportMissing, gImportZero);
    if (list.Contains(row, column))
        list(row, column) = gGridData.At(row, column);
}

void frmMan::grdEdit_ButtonClick(int row, int column)
{
    if (column != kTypeColumn || row < 0 || row > gGridData.Upper1() || IsEmptyTable(gGridData))
        return;
    const QString before = gGridData(row, column);
    QString chosen;
    if (!AskPicker(PickCode::TP, before, chosen))
        return;
    if (chosen != before)
        gGridChanged = -1;
    gGridData(row, column) = chosen;
    StringTable& list = ManualInputsList(current_, gImportMissing, gImportZero);
    if (list.Contains(row, column))
        list(row, column) = chosen;
    RefreshGridRows(grdEdit_, gGridData);
}

void frmMan::rowColChange(int row, int column)
{
    gGridRow = row;
    gGridCol = column;
    if (row >= 0 && row <= gGridData.Upper1() && !IsEmptyTable(gGridData))
        ShowParams();
}

void frmMan::ShowParams()
{
    const QString status = VariableRowStatusText(gGridData, gGridRow);
    if (!status.isEmpty())
        ShowStatusText(sbrHelp_, status, 1);
}

bool frmMan::checkEntries()
{
    declined_ = false;
    writes_ = false;
    if (gGridChanged != -1)
        return true;
    const QStringList shown = captions();
    for (const QString& key : keys_) {
        const std::optional<ManualInputFailure> failure =
            CheckManualInputRows(ManualInputsList(key, gImportMissing, gImportZero), shown);
        if (!failure)
            continue;
        ShowError(failure->message, windowTitle());
        SelectTabs(key);
        ShowGridRow(grdEdit_, failure->row, gGridData.Upper1());
        grdEdit_->setCurrentCell(failure->row, failure->column);
        grdEdit_->setFocus();
        return false;
    }
    const QString question = T(894) + u'\n' + T(895);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, windowTitle()) != MsgAnswer::Yes)
        declined_ = true;
    else
        writes_ = true;
    return true;
}

void frmMan::acceptEntries()
{
    if (!writes_ || declined_)
        return;
    for (const QString& key : keys_) {
        gGridData = ManualInputsList(key, gImportMissing, gImportZero);
        ApplyImportedValues(ImportedValueRows(gGridData), true);
    }
    gGridChanged = 0;
}

void frmMan::cmdExcel_Click()
{
    ExportShownGridTable(grdEdit_, gGridData, current_, lblUnits_->text() + BalancePeriodSuffix(), sbrHelp_);
}

void frmMan::resizeEvent(QResizeEvent* event)
{
    EditorDialog::resizeEvent(event);
    sizeColumns();
}

void frmMan::sizeColumns()
{
    SizeVariableGridColumns(grdEdit_, 255);
}

void ShowManualInputs()
{
    frmMan form(QApplication::activeWindow());
    const EditorOutcome outcome = form.run();
    gCancelled = !outcome.accepted;
}

}  // namespace voran
