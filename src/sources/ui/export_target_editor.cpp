/*
 * Runs the dialog that decides which data sources are also export targets and how a symbol is
 * joined to a name for each of them. Two lists are kept in step: choosing a source shows its
 * target, and choosing a target shows its source. The boxes write edits straight into the row of
 * the shared table gTargets that target_ points to. The register is written only when OK calls
 * UpdateTargets; any other way of closing drops the table. gBusy keeps the list handlers quiet
 * while code fills the lists, and saved_ keeps the table as loaded, for comparison.
 */
#include "sources/ui/export_target_editor.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "sources/register_captions.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "ui/main/dialogs/folder_browser.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/list_controls.h"
#include "ui/main/permissions.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace voran {

namespace {

constexpr int kHelpContext = 85;
// A twip is 1/1440 inch, so at 96 dots per inch 15 twips make one pixel and the two minimums come
// to about 713 by 516 pixels.
constexpr int kMinWidthTwips = 10700;
constexpr int kMinHeightTwips = 7740;
constexpr int kSymbolLength = 5;   // TARGETS.MF .. QMIN, MSRD .. ERR
constexpr int kTableLength = 16;   // TARGETS.VTAB
constexpr int kFolderLength = 255;  // TARGETS.CSV

// The symbol boxes in the order of their labels, with the fields they edit.
constexpr std::array<QString ExportTargetRow::*, frmTrg::kSymbols> kSymbolFields = {
    &ExportTargetRow::MF, &ExportTargetRow::C,   &ExportTargetRow::HF, &ExportTargetRow::M,  &ExportTargetRow::T,
    &ExportTargetRow::P,  &ExportTargetRow::X,   &ExportTargetRow::EPS, &ExportTargetRow::A, &ExportTargetRow::HTC,
    &ExportTargetRow::Q,  &ExportTargetRow::RE,  &ExportTargetRow::QMIN};
// Shares its index with kSymbolFields: box 4 shows caption 134 and edits T. A symbol added to one
// list needs the same place in the other. Too few values still compile and leave a null member
// pointer or text number 0 at the end.
constexpr std::array<int, frmTrg::kSymbols> kSymbolCaptions = {187, 188, 221, 1805, 134, 135, 136,
                                                              191, 247, 1583, 193, 2019, 2080};
// Paired with kValueCaptions in the same way: index 2 edits ERR under caption 1591. The order is
// also that of the boxes from top to bottom.
constexpr std::array<QString ExportTargetRow::*, frmTrg::kValueTypes> kValueFields = {
    &ExportTargetRow::MSRD, &ExportTargetRow::CALC, &ExportTargetRow::ERR};
constexpr std::array<int, frmTrg::kValueTypes> kValueCaptions = {1589, 1590, 1591};

// Callers use the result as a row of gTargets and take only a value above 0 as found.
int findTarget(const QString& id)
{
    return FindEntryById(gTargets.Count, id, [](int i) { return gTargets[i].ID; });
}

int findSource(const QString& id)
{
    return FindEntryById(gSources.Count, id, [](int i) { return gSources[i].ID; });
}

// A box of a row of symbol boxes: it selects its whole text when it gets the
// focus; Enter, Right and Down move to the next box of the row, Left and Up
// (without Shift) to the one before, wrapping at both ends.
class SymbolRowKeys : public QObject {
public:
    SymbolRowKeys(QList<QLineEdit*> row, QObject* parent) : QObject(parent), row_(std::move(row)) {}

protected:
    // Returning true ends the event here, so a key that moved the focus reaches neither the box
    // nor the dialog. False lets the box handle the event as usual.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* box = qobject_cast<QLineEdit*>(watched);
        const qsizetype k = row_.indexOf(box);
        if (!box || k < 0)
            return false;
        if (event->type() == QEvent::FocusIn) {
            // The selection waits for the next turn of the event loop, because a mouse press that
            // gives the focus would place the cursor afterwards and undo it. With box as the
            // context, the call is dropped if the box is gone by then.
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
            return false;
        }
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const qsizetype n = row_.size();
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // In a row of 3 boxes, Right in box 2 gives (2 + 1) % 3 = 0, the first box.
            row_.at((k + 1) % n)->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Up:
            // With Shift held the key is left to the box, where Shift+Left extends the selection.
            if (key->modifiers() & Qt::ShiftModifier)
                return false;
            // Adding n keeps the sum from going below zero: in a row of 3, box 0 gives (0 + 3 - 1)
            // % 3 = 2, the last box.
            row_.at((k + n - 1) % n)->setFocus(Qt::BacktabFocusReason);
            return true;
        default:
            return false;
        }
    }

private:
    // Not owned here: the boxes and this filter are children of the same frame and go with it.
    QList<QLineEdit*> row_;
};

// Selects the whole text of a box when it gets the focus.
class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    // Only watches. It returns false for every event, so the box still gets its own focus
    // handling.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusIn)
            if (auto* box = qobject_cast<QLineEdit*>(watched))
                QTimer::singleShot(0, box, &QLineEdit::selectAll);
        return false;
    }
};

// A label that shows a value of the selected source or target.
QLabel* valueLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(120);
    // Lets the user mark and copy the value, which cannot be edited.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The label is empty at first; DescForm gives it its text.
QLabel* captionLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// Runs `change` with gBusy set, so that the handlers it triggers return at once.
template <class Change>
void quietly(Change change)
{
    // The earlier value is put back instead of false, so calls can be nested: LoadLists calls
    // FillTargetList inside its own quiet block, and the flag must still be set when that returns.
    const bool kept = gBusy;
    gBusy = true;
    change();
    gBusy = kept;
}

}  // namespace

// Fills both delimiter boxes. A row stores the text of the entry and not its position, so the
// entries can be reordered without changing stored targets.
const QStringList& TargetDelimiters()
{
    static const QStringList delimiters = {
        QStringLiteral(":"), QStringLiteral("::"), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("+"),
        QStringLiteral("-"), QStringLiteral("_"),  QStringLiteral("/"), QStringLiteral("//"), QStringLiteral("\\"),
        QStringLiteral("\\\\"), QStringLiteral("&"), QStringLiteral("@"), QStringLiteral(" ")};
    return delimiters;
}

// With symbol 'MF', delimiter ':' and name 'X1' the result is 'MF:X1' as a prefix and 'X1:MF' as a
// suffix. A blank symbol gives the bare name without a delimiter. The delimiter is not trimmed,
// because a blank is one of the choices.
QString TargetTagExample(const QString& symbol, const QString& delimiter, bool prefix, const QString& name)
{
    if (symbol.trimmed().isEmpty())
        return name;
    return prefix ? symbol.trimmed() + delimiter + name : name + delimiter + symbol.trimmed();
}

// The order matters: LoadLists writes into widgets that BuildForm creates, and the minimum size is
// taken last, from the finished layout.
frmTrg::frmTrg(QWidget* parent) : FormBase(QStringLiteral("frmTrg"), parent)
{
    messages().setBusy(true);
    gEditAccepted = false;
    gBusy = false;
    BuildForm();
    LoadLists();
    LoadForm(kHelpContext);
    // At least the size of the old window, and never smaller than its
    // controls need with the configured font.
    const QSize least(TwipsToPixels(kMinWidthTwips), TwipsToPixels(kMinHeightTwips));
    setMinimumSize(layout()->totalMinimumSize().expandedTo(least));
    resize(sizeHint().expandedTo(minimumSize()));
    messages().setBusy(false);
}

// ---- Building ---------------------------------------------------------------

void frmTrg::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);

    auto* pctSource = new QWidget(this);
    pctSource->setObjectName(QStringLiteral("pctSource"));
    auto* pane = new QVBoxLayout(pctSource);
    pane->setContentsMargins(0, 0, 0, 0);
    lblTitle_ = captionLabel(pctSource, "lblTitle");
    lblTitle_->setWordWrap(true);
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    pane->addWidget(lblTitle_);

    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(BuildSourcesFrame(pctSource), 1);
    auto* moves = new QHBoxLayout;
    cmdAdd_ = new QPushButton(pctSource);
    cmdAdd_->setObjectName(QStringLiteral("cmdAdd"));
    cmdAdd_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdRemove_ = new QPushButton(pctSource);
    cmdRemove_->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    moves->addStretch();
    moves->addWidget(cmdAdd_);
    moves->addWidget(cmdRemove_);
    moves->addStretch();
    left->addLayout(moves);
    left->addWidget(BuildTargetsFrame(pctSource), 1);
    columns->addLayout(left, 2);

    auto* right = new QVBoxLayout;
    right->addWidget(BuildVariablesFrame(pctSource));
    right->addWidget(BuildValuesFrame(pctSource));
    auto* csv = new QHBoxLayout;
    // The folder box has a caption of its own, shown with it.
    lblCSV_ = captionLabel(pctSource, "lblCSV");
    csv->addWidget(lblCSV_);
    txtCSV_ = new QLineEdit(pctSource);
    txtCSV_->setObjectName(QStringLiteral("txtCSV"));
    txtCSV_->setMaxLength(kFolderLength);
    txtCSV_->installEventFilter(new SelectOnFocus(txtCSV_));
    cmdCSV_ = new QPushButton(QStringLiteral("..."), pctSource);
    cmdCSV_->setObjectName(QStringLiteral("cmdCSV"));
    cmdCSV_->setFixedWidth(32);
    csv->addWidget(txtCSV_, 1);
    csv->addWidget(cmdCSV_);
    right->addLayout(csv);
    right->addStretch();
    columns->addLayout(right, 3);
    pane->addLayout(columns, 1);

    const ButtonColumn column = MakeButtonColumn(this);
    QWidget* pctButtons = column.panel;
    cmdOK_ = column.ok;
    cmdCancel_ = column.cancel;
    cmdHelp_ = column.help;
    cmdOK_->setDefault(false);
    cmdOK_->setAutoDefault(false);

    sbrHelp_ = new QStatusBar(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setSizeGripEnabled(false);
    statusText_ = new QLabel(sbrHelp_);
    statusText_->setObjectName(QStringLiteral("sbrHelpPanel1"));
    sbrHelp_->addWidget(statusText_, 1);

    auto* body = new QHBoxLayout;
    body->addWidget(pctSource, 1);
    body->addSpacing(8);
    body->addWidget(pctButtons);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(body, 1);
    outer->addWidget(sbrHelp_);

    // The buttons of the whole bar would take Enter from the symbol boxes.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);

    // currentRowChanged also comes when code fills the list or sets its row, hence the test of
    // gBusy. The double click and the buttons come only from the user and need no such test.
    connect(lstSources_, &QListWidget::currentRowChanged, this, [this] {
        if (!gBusy)
            lstSources_Click();
    });
    connect(lstSources_, &QListWidget::itemDoubleClicked, this, [this] { cmdAdd_Click(); });
    connect(lstTargets_, &QListWidget::currentRowChanged, this, [this] {
        if (!gBusy)
            lstTargets_Click();
    });
    connect(lstTargets_, &QListWidget::itemDoubleClicked, this, [this] { cmdRemove_Click(); });
    connect(cmdAdd_, &QPushButton::clicked, this, &frmTrg::cmdAdd_Click);
    connect(cmdRemove_, &QPushButton::clicked, this, &frmTrg::cmdRemove_Click);
    connect(cmdCSV_, &QPushButton::clicked, this, &frmTrg::cmdCSV_Click);
    connect(cmdOK_, &QPushButton::clicked, this, &frmTrg::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &frmTrg::reject);
    // textEdited comes only from typing, not from setText, so showing another target does not
    // write its values back into the table.
    connect(txtTable4_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // An emptied box keeps the table stored before.
        if (!text.trimmed().isEmpty())
            Edited().VTAB = text.trimmed();
    });
    connect(txtCSV_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!text.trimmed().isEmpty())
            Edited().CSV = text.trimmed();
    });
    // k is captured by value, because the loop variable is gone by the time the user types.
    for (int k = 0; k < kSymbols; ++k)
        connect(txtCode1_[size_t(k)], &QLineEdit::textEdited, this, [this, k] { SymbolEdited(k); });
    for (int k = 0; k < kValueTypes; ++k)
        connect(txtCode2_[size_t(k)], &QLineEdit::textEdited, this, [this, k] { ValueSymbolEdited(k); });
    // Value 0 puts the symbol before the name and 1 after it; ViewBoxes and SetToolTips read the
    // fields the same way. The table ties all four buttons to one handler.
    const std::pair<QRadioButton*, std::pair<int ExportTargetRow::*, int>> positions[] = {
        {optPrefix1_, {&ExportTargetRow::PREF, 0}},
        {optSuffix1_, {&ExportTargetRow::PREF, 1}},
        {optPrefix2_, {&ExportTargetRow::PREF2, 0}},
        {optSuffix2_, {&ExportTargetRow::PREF2, 1}}};
    // The field and the value are copied into the lambda, since the array ends with this method
    // while the connection lives on.
    for (const auto& [option, setting] : positions)
        connect(option, &QRadioButton::clicked, this,
                [this, field = setting.first, value = setting.second] { PositionClicked(field, value); });
    // activated is sent for a choice by the user and not for setCurrentIndex, so ViewBoxes can set
    // the entry without storing it.
    connect(cboDelim1_, &QComboBox::activated, this,
            [this] { DelimiterChosen(cboDelim1_, &ExportTargetRow::DELIM); });
    connect(cboDelim2_, &QComboBox::activated, this,
            [this] { DelimiterChosen(cboDelim2_, &ExportTargetRow::DELIM2); });
}

// The pane owns the frame, and BuildForm places it. The frames must be built before BuildForm
// connects signals, because the widgets it connects are created here and in the other frame
// methods.
QWidget* frmTrg::BuildSourcesFrame(QWidget* pane)
{
    fraSources_ = new QGroupBox(pane);
    fraSources_->setObjectName(QStringLiteral("fraSources"));
    auto* layout = new QVBoxLayout(fraSources_);
    lstSources_ = new QListWidget(fraSources_);
    lstSources_->setObjectName(QStringLiteral("lstSources"));
    lstSources_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstSources_->setMinimumHeight(90);
    layout->addWidget(lstSources_, 1);
    auto* grid = new QGridLayout;
    const char* captions[] = {"lblType1", "lblFormat1", "lblBasis1", "lblTable1", "lblColumn1"};
    // A caption stands in column 0 and its value in column 1 of the same row. This list, the value
    // labels below and the text numbers in DescForm therefore have to keep one order.
    for (int r = 0; r < 5; ++r) {
        sourceCaptions_[size_t(r)] = captionLabel(fraSources_, captions[r]);
        grid->addWidget(sourceCaptions_[size_t(r)], r, 0);
    }
    lblType2_ = valueLabel(fraSources_, "lblType2");
    lblFormat2_ = valueLabel(fraSources_, "lblFormat2");
    lblBasis2_ = valueLabel(fraSources_, "lblBasis2");
    lblTable2_ = valueLabel(fraSources_, "lblTable2");
    lblColumn2_ = valueLabel(fraSources_, "lblColumn2");
    int r = 0;
    for (QLabel* value : {lblType2_, lblFormat2_, lblBasis2_, lblTable2_, lblColumn2_})
        grid->addWidget(value, r++, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    return fraSources_;
}

QWidget* frmTrg::BuildTargetsFrame(QWidget* pane)
{
    fraTargets_ = new QGroupBox(pane);
    fraTargets_->setObjectName(QStringLiteral("fraTargets"));
    auto* layout = new QVBoxLayout(fraTargets_);
    lstTargets_ = new QListWidget(fraTargets_);
    lstTargets_->setObjectName(QStringLiteral("lstTargets"));
    lstTargets_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstTargets_->setMinimumHeight(90);
    layout->addWidget(lstTargets_, 1);
    auto* grid = new QGridLayout;
    // The same five rows as for the source, but the table in row 3 is a box that can be edited;
    // the others only show values.
    const char* captions[] = {"lblType3", "lblFormat3", "lblBasis3", "lblTable3", "lblColumn3"};
    for (int r = 0; r < 5; ++r) {
        targetCaptions_[size_t(r)] = captionLabel(fraTargets_, captions[r]);
        grid->addWidget(targetCaptions_[size_t(r)], r, 0);
    }
    lblType4_ = valueLabel(fraTargets_, "lblType4");
    lblFormat4_ = valueLabel(fraTargets_, "lblFormat4");
    lblBasis4_ = valueLabel(fraTargets_, "lblBasis4");
    txtTable4_ = new QLineEdit(fraTargets_);
    txtTable4_->setObjectName(QStringLiteral("txtTable4"));
    txtTable4_->setMaxLength(kTableLength);
    txtTable4_->installEventFilter(new SelectOnFocus(txtTable4_));
    // Letters become capitals; a blank and an apostrophe are refused.
    KeyFieldFilter::install(txtTable4_, [](int code, const QString&) {
        // The key is turned into a capital first, and the field rule then judges that capital. A
        // key refused in the first step is returned at once.
        const KeyFilterResult upper = FilterUpperCaseKey(code);
        return upper.refused() ? upper : FilterKeyForField(QStringLiteral("DESC2"), upper.keyCode);
    });
    lblColumn4_ = valueLabel(fraTargets_, "lblColumn4");
    grid->addWidget(lblType4_, 0, 1);
    grid->addWidget(lblFormat4_, 1, 1);
    grid->addWidget(lblBasis4_, 2, 1);
    grid->addWidget(txtTable4_, 3, 1);
    grid->addWidget(lblColumn4_, 4, 1);
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    return fraTargets_;
}

QWidget* frmTrg::BuildVariablesFrame(QWidget* pane)
{
    fraVariables_ = new QGroupBox(pane);
    fraVariables_->setObjectName(QStringLiteral("fraVariables"));
    auto* grid = new QGridLayout(fraVariables_);
    grid->setVerticalSpacing(2);
    lblCode1_ = captionLabel(fraVariables_, "lblCode1");
    grid->addWidget(lblCode1_, 0, 1);
    // The order of this list is the order in which Enter and the arrow keys walk through the
    // boxes.
    QList<QLineEdit*> row;
    for (int k = 0; k < kSymbols; ++k) {
        QLabel* label = captionLabel(fraVariables_, "lblQty");
        label->setObjectName(IndexedName("lblQty", k));
        auto* box = new QLineEdit(fraVariables_);
        box->setObjectName(IndexedName("txtCode1", k));
        box->setMaxLength(kSymbolLength);
        KeyFieldFilter::install(box, KeyFieldKind::Alphanumeric);
        lblQty_[size_t(k)] = label;
        txtCode1_[size_t(k)] = box;
        // Row 0 holds the heading, so box k stands in row k + 1 and the options begin in row
        // kSymbols + 1.
        grid->addWidget(label, k + 1, 0);
        grid->addWidget(box, k + 1, 1);
        row << box;
    }
    // One filter serves the whole row and finds the current box by its place in the list. The
    // frame owns it.
    auto* keys = new SymbolRowKeys(row, fraVariables_);
    for (QLineEdit* box : row)
        box->installEventFilter(keys);
    optPrefix1_ = new QRadioButton(fraVariables_);
    optPrefix1_->setObjectName(QStringLiteral("optPrefix1"));
    optSuffix1_ = new QRadioButton(fraVariables_);
    optSuffix1_->setObjectName(QStringLiteral("optSuffix1"));
    lblDelim1_ = captionLabel(fraVariables_, "lblDelim1");
    cboDelim1_ = new QComboBox(fraVariables_);
    cboDelim1_->setObjectName(QStringLiteral("cboDelim1"));
    cboDelim1_->addItems(TargetDelimiters());
    grid->addWidget(optPrefix1_, kSymbols + 1, 0);
    grid->addWidget(lblDelim1_, kSymbols + 1, 1);
    grid->addWidget(optSuffix1_, kSymbols + 2, 0);
    grid->addWidget(cboDelim1_, kSymbols + 2, 1);
    // The boxes take the last third of the frame.
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    return fraVariables_;
}

QWidget* frmTrg::BuildValuesFrame(QWidget* pane)
{
    fraValues_ = new QGroupBox(pane);
    fraValues_->setObjectName(QStringLiteral("fraValues"));
    auto* grid = new QGridLayout(fraValues_);
    grid->setVerticalSpacing(2);
    lblCode2_ = captionLabel(fraValues_, "lblCode2");
    grid->addWidget(lblCode2_, 0, 1);
    QList<QLineEdit*> row;
    for (int k = 0; k < kValueTypes; ++k) {
        QLabel* label = captionLabel(fraValues_, "lblVal");
        label->setObjectName(IndexedName("lblVal", k));
        auto* box = new QLineEdit(fraValues_);
        box->setObjectName(IndexedName("txtCode2", k));
        box->setMaxLength(kSymbolLength);
        KeyFieldFilter::install(box, KeyFieldKind::AlphanumericPlus, QStringLiteral("."));
        lblVal_[size_t(k)] = label;
        txtCode2_[size_t(k)] = box;
        grid->addWidget(label, k + 1, 0);
        grid->addWidget(box, k + 1, 1);
        row << box;
    }
    auto* keys = new SymbolRowKeys(row, fraValues_);
    for (QLineEdit* box : row)
        box->installEventFilter(keys);
    // Radio buttons exclude each other within one parent. These two belong to fraValues_ and the
    // first pair to fraVariables_, so the two positions are chosen independently.
    optPrefix2_ = new QRadioButton(fraValues_);
    optPrefix2_->setObjectName(QStringLiteral("optPrefix2"));
    optSuffix2_ = new QRadioButton(fraValues_);
    optSuffix2_->setObjectName(QStringLiteral("optSuffix2"));
    lblDelim2_ = captionLabel(fraValues_, "lblDelim2");
    cboDelim2_ = new QComboBox(fraValues_);
    cboDelim2_->setObjectName(QStringLiteral("cboDelim2"));
    cboDelim2_->addItems(TargetDelimiters());
    grid->addWidget(optPrefix2_, kValueTypes + 1, 0);
    grid->addWidget(lblDelim2_, kValueTypes + 1, 1);
    grid->addWidget(optSuffix2_, kValueTypes + 2, 0);
    grid->addWidget(cboDelim2_, kValueTypes + 2, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 1);
    return fraValues_;
}

void frmTrg::DescForm()
{
    // The title shows only the name of the register's file, without its folder.
    const QString file = QFileInfo(paths::databaseFile(SourcesRegisterPath())).fileName();
    setWindowTitle(QStringLiteral("VORAN: ") + GetText(1557) + QStringLiteral(" (") + file + u')');
    lblTitle_->setText(GetText(1558));
    fraSources_->setTitle(GetText(1559));
    fraTargets_->setTitle(GetText(1569));
    // One set of numbers serves both frames, since their rows have the same order: type, format,
    // basis, table, column.
    const int captions[] = {1561, 1562, 1511, 1564, 1565};
    for (size_t r = 0; r < 5; ++r) {
        sourceCaptions_[r]->setText(GetText(captions[r]));
        targetCaptions_[r]->setText(GetText(captions[r]));
    }
    fraVariables_->setTitle(GetText(1572));
    lblCode1_->setText(GetText(1573));
    lblCode2_->setText(GetText(1573));
    lblDelim1_->setText(GetText(1574));
    lblDelim2_->setText(GetText(1574));
    optPrefix1_->setText(GetText(1586));
    optSuffix1_->setText(GetText(1587));
    fraValues_->setTitle(GetText(1588));
    optPrefix2_->setText(GetText(1592));
    optSuffix2_->setText(GetText(1593));
    for (size_t k = 0; k < size_t(kSymbols); ++k)
        lblQty_[k]->setText(GetText(kSymbolCaptions[k]));
    for (size_t k = 0; k < size_t(kValueTypes); ++k)
        lblVal_[k]->setText(GetText(kValueCaptions[k]));
    lstSources_->setToolTip(GetText(1566));
    cmdAdd_->setToolTip(GetText(1567));
    cmdAdd_->setAccessibleName(GetText(1567));
    cmdRemove_->setToolTip(GetText(1568));
    cmdRemove_->setAccessibleName(GetText(1568));
    lstTargets_->setToolTip(GetText(1571));
    lblCSV_->setText(GetText(1512) + u':');
    txtCSV_->setToolTip(GetText(1553));
    txtCSV_->setPlaceholderText(GetText(1553));
    cmdCSV_->setToolTip(GetText(1560));
    cmdOK_->setToolTip(GetText(22));
    cmdCancel_->setToolTip(GetText(23));
    cmdHelp_->setToolTip(GetText(962));
    statusText_->setText(GetText(11));
}

// ---- Loading and showing ------------------------------------------------------

void frmTrg::LoadLists()
{
    // All of this runs with gBusy set, so no list handler works on tables that are only half
    // loaded.
    quietly([this] {
        LoadSources(QString());
        lstSources_->clear();
        for (int i = 1; i <= gSources.Count; ++i)
            lstSources_->addItem(gSources[i].ID);
        source_ = gSources.Count > 0 ? 1 : 0;
        LoadTargets();
        // Creates entry 0 even if no target is stored, because ViewBoxes(0) below reads it.
        if (gTargets.Entries.empty())
            ResizeTargetTable(0);
        FillTargetList();
        target_ = gTargets.Count > 0 ? 1 : 0;
        ViewBoxes(target_);
    });
    // The state to compare with later: cmdRemove_Click asks only about targets found in it, and
    // reject uses it to see whether anything changed.
    saved_ = gTargets;
    // The first source with its target when it has one, else the first
    // target with its source.
    if (source_ > 0 && (findTarget(gSources[1].ID) > 0 || gTargets.Count == 0))
        ShowSource(1);
    else if (target_ > 0)
        ShowTarget(1);
    else
        SetControls();
}

// Valid rows run from 1 to Count, and any other index leads to entry 0. The handlers can therefore
// write without first asking whether a target is chosen.
ExportTargetRow& frmTrg::Entry(int k)
{
    if (k >= 1 && k <= gTargets.Count)
        return gTargets[k];
    // Entry 0: what the boxes edit while no target is chosen; never stored.
    if (gTargets.Entries.empty())
        ResizeTargetTable(0);
    return gTargets.Entries.front();
}

// The handlers ask for the row anew each time, because adding or deleting targets can move the
// rows in memory and leave an older reference dangling.
ExportTargetRow& frmTrg::Edited()
{
    return Entry(target_);
}

bool frmTrg::MayEdit() const
{
    return MayAdministerProgramData();
}

// Takes a list row, which counts from 0, while the tables count from 1. A negative row removes
// both the current row and the selection, which Qt keeps apart. The change is quiet, so
// lstSources_Click and lstTargets_Click do not run again.
void frmTrg::SelectRow(QListWidget* list, int row)
{
    quietly([list, row] {
        if (row < 0) {
            list->setCurrentRow(-1);
            list->clearSelection();
        } else {
            list->setCurrentRow(row);
        }
    });
}

// List row 0 must show target 1, row 1 target 2 and so on, because lstTargets_Click finds the
// target by adding 1 to the row.
void frmTrg::FillTargetList()
{
    quietly([this] {
        lstTargets_->clear();
        for (int i = 1; i <= gTargets.Count; ++i)
            lstTargets_->addItem(gTargets[i].ID);
    });
}

// Clears only what is shown. clear() sends no textEdited, so the table name stays in the row, and
// target_ is kept as well.
void frmTrg::ClearTargetLabels()
{
    for (QLabel* label : {lblType4_, lblFormat4_, lblBasis4_, lblColumn4_})
        label->clear();
    txtTable4_->clear();
}

void frmTrg::lstSources_Click()
{
    // The row is -1 when nothing is current, for example in an empty list.
    const int row = lstSources_->currentRow();
    if (row < 0 || row >= gSources.Count)
        return;
    ShowSource(row + 1);
}

void frmTrg::lstTargets_Click()
{
    const int row = lstTargets_->currentRow();
    if (row < 0 || row >= gTargets.Count)
        return;
    ShowTarget(row + 1);
}

// i must be from 1 to gSources.Count; the callers see to that. Fills the source side first, then
// looks for a target of the same name.
void frmTrg::ShowSource(int i)
{
    source_ = i;
    const SourceTableEntry& s = gSources[i];
    lblType2_->setText(GetSourceKindText(s.SRC));
    lblFormat2_->setText(SourceFormatCaption(s.SRC, s.FMT));
    lblBasis2_->setText(SourceBasisCaption(s.SRC, s.FMT, s.BASIS));
    lblTable2_->setText(s.VTAB);
    lblColumn2_->setText(s.VCOL);
    if (lstSources_->currentRow() != i - 1)
        SelectRow(lstSources_, i - 1);
    // A source that is no target leaves the boxes on the target shown before.
    SelectRow(lstTargets_, -1);
    ClearTargetLabels();
    // ShowTarget ends with SetControls itself, hence the return. It does not call ShowSource, so
    // the two cannot call each other in a circle.
    if (const int k = findTarget(s.ID); k > 0) {
        ShowTarget(k);
        return;
    }
    SetControls();
}

// k must be from 1 to gTargets.Count. Here the target leads, and the source list follows it.
void frmTrg::ShowTarget(int k)
{
    target_ = k;
    const ExportTargetRow& t = gTargets[k];
    // A row can be current without being selected, so both are tested. The item is looked at only
    // when the current row is k - 1, so it exists at that point.
    if (lstTargets_->currentRow() != k - 1 || !lstTargets_->currentItem()->isSelected())
        SelectRow(lstTargets_, k - 1);
    lblType4_->setText(GetSourceKindText(t.Kind));
    lblFormat4_->setText(SourceFormatCaption(t.Kind, t.FMT));
    lblBasis4_->setText(SourceBasisCaption(t.Kind, t.FMT, t.BASIS));
    lblColumn4_->setText(t.SourceValueColumn);
    // The source side is refilled only when it shows another source. A target without a source in
    // the table leaves it as it was.
    if (const int i = findSource(t.ID); i > 0 && i != source_) {
        source_ = i;
        const SourceTableEntry& s = gSources[i];
        SelectRow(lstSources_, i - 1);
        lblType2_->setText(GetSourceKindText(s.SRC));
        lblFormat2_->setText(SourceFormatCaption(s.SRC, s.FMT));
        lblBasis2_->setText(SourceBasisCaption(s.SRC, s.FMT, s.BASIS));
        lblTable2_->setText(s.VTAB);
        lblColumn2_->setText(s.VCOL);
    }
    ViewBoxes(k);
    SetControls();
}

// With k = 0 the boxes show entry 0, which is how they look when there is no target.
void frmTrg::ViewBoxes(int k)
{
    const ExportTargetRow& t = Entry(k);
    quietly([&] {
        txtTable4_->setText(t.VTAB);
        for (size_t n = 0; n < size_t(kSymbols); ++n)
            txtCode1_[n]->setText(t.*kSymbolFields[n]);
        cboDelim1_->setCurrentIndex(FindListItem(t.DELIM, ComboBoxControl(cboDelim1_)));
        (t.PREF == 0 ? optPrefix1_ : optSuffix1_)->setChecked(true);
        for (size_t n = 0; n < size_t(kValueTypes); ++n)
            txtCode2_[n]->setText(t.*kValueFields[n]);
        cboDelim2_->setCurrentIndex(FindListItem(t.DELIM2, ComboBoxControl(cboDelim2_)));
        (t.PREF2 == 0 ? optPrefix2_ : optSuffix2_)->setChecked(true);
        // Works on a copy, so the added backslash appears in the box but not in the row.
        QString folder = t.CSV;
        txtCSV_->setText(AddTrailingBackslash(folder));
    });
}

// Rights decide what is enabled, and the kind of the chosen target decides whether the folder line
// is visible. It has to run after target_ and the list selection are set, because it reads both.
void frmTrg::SetControls()
{
    const bool admin = MayEdit();
    const QListWidgetItem* current = lstTargets_->currentItem();
    // target_ alone is not enough: it keeps its value when the user picks a source that is no
    // target, while the list then has no selection.
    const bool listed = current && current->isSelected() && target_ >= 1 && target_ <= gTargets.Count;
    const int kind = listed ? gTargets[target_].Kind : 0;
    // This is a range over the kind numbers, so a kind numbered between the two would be included.
    // Kind 0 stands for no chosen target.
    txtTable4_->setEnabled(listed && admin && kind >= source_kind::kOracle && kind <= source_kind::kText);
    const bool folder = listed && kind == source_kind::kInSql;
    lblCSV_->setVisible(folder);
    txtCSV_->setVisible(folder);
    cmdCSV_->setVisible(folder);
    for (QWidget* control : std::initializer_list<QWidget*> {cmdOK_, cmdAdd_, cmdRemove_, cmdCSV_, txtCSV_,
                                                              fraVariables_, fraValues_})
        control->setEnabled(admin);
    SetToolTips(QString());
}

// Each symbol box shows as its tip what a name would look like with that symbol, using the
// delimiter and position chosen now. Every edit changes that result, so the edit handlers call
// this again. Without a target the tip is just the name.
void frmTrg::SetToolTips(QString name)
{
    if (name.isEmpty())
        name = GetText(184).toUpper();
    const bool shown = target_ >= 1 && target_ <= gTargets.Count;
    const ExportTargetRow& t = Edited();
    for (QLineEdit* box : txtCode1_)
        box->setToolTip(shown ? TargetTagExample(box->text(), cboDelim1_->currentText(), t.PREF == 0, name) : name);
    for (QLineEdit* box : txtCode2_)
        box->setToolTip(shown ? TargetTagExample(box->text(), cboDelim2_->currentText(), t.PREF2 == 0, name) : name);
}

// ---- Edits ------------------------------------------------------------------

void frmTrg::SymbolEdited(int k)
{
    // The row gets the trimmed text while the box keeps what was typed, so the cursor does not
    // jump during typing.
    Edited().*kSymbolFields[size_t(k)] = txtCode1_[size_t(k)]->text().trimmed();
    SetToolTips(QString());
}

void frmTrg::ValueSymbolEdited(int k)
{
    Edited().*kValueFields[size_t(k)] = txtCode2_[size_t(k)]->text().trimmed();
    SetToolTips(QString());
}

// The member pointer lets one handler serve PREF for the variables and PREF2 for the values.
void frmTrg::PositionClicked(int ExportTargetRow::*field, int value)
{
    if (gBusy)
        return;
    Edited().*field = value;
    SetToolTips(QString());
}

void frmTrg::DelimiterChosen(QComboBox* box, QString ExportTargetRow::*field)
{
    // At index -1 no entry is chosen, and its empty text would replace the stored delimiter.
    if (gBusy || box->currentIndex() < 0)
        return;
    // The chosen entry as it stands: the blank entry stores a blank.
    Edited().*field = box->currentText();
    SetToolTips(QString());
}

void frmTrg::cmdAdd_Click()
{
    if (!Permitted(MayEdit()))
        return;
    // The tests run from left to right, so AddTargetFromSource is reached only with a valid source
    // that is no target yet. One beep answers all three failures.
    if (source_ < 1 || source_ > gSources.Count || findTarget(gSources[source_].ID) > 0 ||
        !AddTargetFromSource(source_)) {
        Beep();
        return;
    }
    // The new target is the last row of the table. It exists only in memory until OK stores it.
    ExportTargetRow& added = gTargets[gTargets.Count];
    if (added.Kind == source_kind::kExcel)
        added.VTAB = QLatin1String(kExcelTargetSheet);
    FillTargetList();
    ShowTarget(gTargets.Count);
}

void frmTrg::cmdRemove_Click()
{
    if (!Permitted(MayEdit()))
        return;
    const QListWidgetItem* current = lstTargets_->currentItem();
    // Taken from the list and not from target_, which may still point to a target that is no
    // longer selected.
    const int k = lstTargets_->currentRow() + 1;
    if (!current || !current->isSelected() || k < 1 || k > gTargets.Count) {
        Beep();
        return;
    }
    const QString id = gTargets[k].ID;
    // A target added since the dialog opened is not in saved_, so it goes without a question; only
    // one already loaded needs a confirmation.
    const bool stored = FindEntryById(saved_.Count, id, [this](int i) { return saved_[i].ID; }) > 0;
    if (stored &&
        MsgBox(GetText(979) + QStringLiteral(" '") + id + QStringLiteral("' ") + GetText(1081) + u'\n' + GetText(1016),
               MsgButtons::OkCancel, MsgIcon::Exclamation, windowTitle()) != MsgAnswer::Ok)
        return;
    // The table row and the list item go together, so that list row and table index still match.
    // takeItem hands over ownership, hence the delete, and removing an item can change the current
    // row, hence quietly.
    DeleteTargetEntry(k);
    quietly([this, k] { delete lstTargets_->takeItem(k - 1); });
    // The next target moves up into the place of the removed one. Removing row 2 of 4 shows the
    // former row 3; removing row 4 of 4 shows row 3.
    target_ = std::min(k, gTargets.Count);
    if (target_ > 0) {
        ShowTarget(target_);
        return;
    }
    // No target is left, so target_ is 0 and the boxes change to entry 0.
    SelectRow(lstTargets_, -1);
    ClearTargetLabels();
    ViewBoxes(0);
    SetControls();
}

void frmTrg::cmdCSV_Click()
{
    if (!Permitted(MayEdit()))
        return;
    QString start = txtCSV_->text();
    AddTrailingBackslash(start);
    QString chosen;
    // False means that no folder was chosen; the box and the row stay as they are.
    if (!RequestFolder(start, chosen))
        return;
    txtCSV_->setText(chosen);
    // setText does not send textEdited, so the handler for typing does not run and the row is set
    // here.
    Edited().CSV = chosen;
}

// ---- Storing and closing ------------------------------------------------------

bool frmTrg::UpdateTargets()
{
    // Writes the whole table in one call. On failure the message is shown and false keeps the
    // dialog open, with the edits still in gTargets.
    const TargetTableStore result = StoreTargetTable();
    if (!result.stored) {
        ShowError(result.message, windowTitle());
        return false;
    }
    // A stored target whose source was deleted meanwhile is gone.
    for (int n = 0; n < result.removedOrphans; ++n)
        Beep();
    // The table holds what the register holds.
    for (int i = gTargets.Count; i >= 1; --i)
        if (result.unregistered.contains(gTargets[i].ID))
            DeleteTargetEntry(i);
    // Rows are deleted from the last to the first in the loop above, since each deletion moves the
    // later rows down by one index and a rising loop would skip one.
    return true;
}

void frmTrg::cmdOK_Click()
{
    if (!Permitted(MayEdit()))
        return;
    // The dialog closes only once the table is stored.
    if (!UpdateTargets())
        return;
    gCancelled = false;
    gBusy = false;
    accept();
}

// Cancel is connected to this method, and Qt also calls it for Escape and the close box, so each
// of these asks about unsaved edits. Without changes it closes at once.
void frmTrg::reject()
{
    if (IsTargetListChanged(saved_) &&
        MsgBox(GetText(938) + u'\n' + GetText(894), MsgButtons::YesNo, MsgIcon::Question, windowTitle()) !=
            MsgAnswer::Yes)
        return;
    // The edits are dropped: the next user of the targets loads the register.
    CloseSourceConnections();
    // gTargets is shared, so edits left in it would reach whoever uses the targets next.
    ResetTargets();
    gCancelled = true;
    gBusy = false;
    QDialog::reject();
}

void registerTargetEditorForms()
{
    // The form is made anew for each call and lives only while exec runs, so its lists are loaded
    // afresh every time.
    registerModalForm(QStringLiteral("frmTrg"), [] {
        frmTrg form(QApplication::activeWindow());
        form.exec();
        // Sets the flag from the dialog's result, so callers get the same answer however the form
        // was closed.
        gCancelled = form.result() != QDialog::Accepted;
    });
}

}  // namespace voran
