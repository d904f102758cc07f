/*
 * Builds and drives a dialog that shows the registered sources of one kind at a time and lets
 * their definition be edited. Choosing a tab reloads gSources for that kind, refills the grid and
 * shows one entry; selecting a row, a layout or a basis shows an entry again. Showing runs from
 * the entry through the rule functions into the controls, and SetControls then sets what is
 * visible and enabled. ReadDefinition goes the other way, from the controls to a SourceDefinition.
 * gSources counts from 1, with current_ 0 for a new source, and gBusy keeps the program's own
 * changes from running the tab, grid and option handlers.
 */
#include "sources/ui/data_source_editor.h"

#include "sources/source_kinds.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "exchange/exchange.h"
#include "sources/register_statements.h"
#include "sources/source_list.h"
#include "sources/source_register.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/permissions.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

using namespace source_box;

constexpr int kHelpContext = 29;
// Fills the pane's frame and also the boxes that cannot be edited, so that those blend into the
// frame while editable ones keep the application's base colour.
const QColor kPaneColour(245, 245, 226);

// The type lists by their number in the pane: list k stands on row k.
constexpr int kTypeListRows[4] = {1, 2, 3, 6};

// Sets gBusy for the life of the guard and restores the value it found.
class BusyFilling {
public:
    // Keeping the old value makes guards nest: ShowSource holds one while SetControls opens
    // another, and the inner one must leave gBusy true for the rest of ShowSource.
    BusyFilling() : kept_(gBusy) { gBusy = true; }
    ~BusyFilling() { gBusy = kept_; }
    BusyFilling(const BusyFilling&) = delete;
    BusyFilling& operator=(const BusyFilling&) = delete;

private:
    bool kept_;
};

// An apostrophe gives code 0 with the second field 1; any other code passes unchanged with 0
// there.
KeyFilterResult refuseApostrophe(int code)
{
    return code == '\'' ? KeyFilterResult {0, 1} : KeyFilterResult {code, 0};
}

// Names: capitals, no blank, no apostrophe.
KeyFilterResult nameKey(int code, const QString&)
{
    // The apostrophe test comes first, and a refusal is handed back as it is; only codes that pass
    // it reach the capitals filter.
    const KeyFilterResult r = refuseApostrophe(code);
    return r.refused() ? r : FilterUpperCaseKey(code);
}

KeyFilterResult textKey(int code, const QString&)
{
    return refuseApostrophe(code);
}

// Gives one asterisk per character, so a six-character password shows as six asterisks and an
// empty one as an empty text.
QString passwordMask(const QString& password)
{
    return QString(password.size(), QLatin1Char('*'));
}

void setPaneColour(QWidget* w, bool editable)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, editable ? QApplication::palette().color(QPalette::Base) : kPaneColour);
    w->setPalette(p);
}

}  // namespace

// The order matters: BuildForm creates the controls, and the tab data read further down comes from
// DescForm, so the texts must be in place before the first kind is looked up. The type lists must
// also be filled before the first source is shown, because ShowPane searches their items.
frmSrc::frmSrc(QWidget* parent) : FormBase(QStringLiteral("frmSrc"), parent)
{
    messages().setBusy(true);
    gEditAccepted = false;
    gBusy = false;
    BuildForm();
    LoadForm(kHelpContext);
    SetMaximumLengths();
    {
        BusyFilling busy;
        for (int list = 0; list < 4; ++list) {
            cboSource_[size_t(list)]->clear();
            cboSource_[size_t(list)]->addItems(SourceTypeItems(SourceTypeList(list)));
        }
        // One option of each group is checked from the start, so the first FillGrid, which reads
        // the checked layout before any entry has been shown, finds 0 and not -1.
        checkFormat(0);
        checkBasis(0);
        checkStamp(0);
    }
    // One slot per tab holds the basis last used there, -1 meaning none yet. ShowSource indexes
    // this by tab, so it must be sized before the first tabSource_Click.
    rememberedBasis_.assign(size_t(tabSource_->count()), -1);
    // The editor opens on the kind of the first registered source (the
    // example's text source in a new root), else on the first kind.
    int first = 0;
    LoadSources(QString());
    if (gSources.Count > 0)
        for (int t = 0; t < tabSource_->count(); ++t)
            if (tabSource_->tabData(t).toString() == SourceKindKey(gSources[1].SRC))
                first = t;
    {
        // The tab is set under the guard and its handler then called by hand. Tab 0 is already
        // current after BuildForm, so setting it again would emit no signal, while another tab
        // would emit one; this way the kind is loaded once in both cases.
        BusyFilling busy;
        tabSource_->setCurrentIndex(first);
    }
    tabSource_Click(first);
    messages().setBusy(false);
}

void frmSrc::BuildForm()
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setMinimumSize(760, 520);
    resize(1180, 700);
    auto* outer = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    tabSource_ = new QTabBar(this);
    tabSource_->setObjectName(QStringLiteral("tabSource"));
    tabSource_->setExpanding(true);
    tabSource_->setUsesScrollButtons(true);
    tabSource_->setDrawBase(true);
    for (const QString& key : SourceEditorKinds())
        tabSource_->addTab(key);
    // Connected after the tabs are added: the first addTab makes tab 0 current and emits
    // currentChanged, at a time when the grid and the boxes do not exist yet.
    connect(tabSource_, &QTabBar::currentChanged, this, [this](int tab) {
        if (!gBusy && tab >= 0)
            tabSource_Click(tab);
    });
    left->addWidget(tabSource_);

    auto* pctSource = new QWidget(this);
    pctSource->setObjectName(QStringLiteral("pctSource"));
    pctSource->setAutoFillBackground(true);
    auto* pane = new QVBoxLayout(pctSource);

    dbgSource_ = new QTableWidget(pctSource);
    dbgSource_->setObjectName(QStringLiteral("dbgSource"));
    dbgSource_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgSource_->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgSource_->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgSource_->verticalHeader()->setVisible(false);
    dbgSource_->horizontalHeader()->setStretchLastSection(true);
    dbgSource_->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    dbgSource_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A move within the same row changes only the column and must not reload the entry, as that
    // would drop text typed into the boxes. FillGrid moves the current cell too, but under gBusy.
    connect(dbgSource_, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int) {
        if (!gBusy && row >= 0 && row != previous)
            dbgSource_RowColChange(row);
    });
    pane->addWidget(dbgSource_, 1);
    // The viewport can change its width without the dialog being resized, for instance when the
    // layout first places it, so its own resize events are watched in eventFilter.
    dbgSource_->viewport()->installEventFilter(this);

    auto* editRow = new QGridLayout;
    BuildEditRow(pctSource, editRow);
    pane->addLayout(editRow);

    auto* lower = new QHBoxLayout;
    BuildPane(pctSource);
    lower->addWidget(fraSource_, 1);
    // The layout above, basis and time stamp side by side below it, so that
    // the option groups are no taller than the pane.
    auto* options = new QGridLayout;
    BuildOptions(pctSource);
    options->addWidget(fraFormat_, 0, 0, 1, 2);
    options->addWidget(fraBasis_, 1, 0, Qt::AlignTop);
    options->addWidget(fraTimestamp_, 1, 1, Qt::AlignTop);
    options->setRowStretch(2, 1);
    lower->addLayout(options);
    pane->addLayout(lower);
    left->addWidget(pctSource, 1);

    sbrHelp_ = new QLabel(this);
    sbrHelp_->setObjectName(QStringLiteral("sbrHelp"));
    sbrHelp_->setFrameShape(QFrame::StyledPanel);
    left->addWidget(sbrHelp_);
    outer->addLayout(left, 1);

    auto* pctButtons = new QVBoxLayout;
    auto button = [this, pctButtons](const char* name, auto handler) {
        auto* b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        // In a dialog, Enter would press an auto-default button. Enter moves between the boxes
        // here, so the buttons must not take it.
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, handler);
        pctButtons->addWidget(b);
        return b;
    };
    cmdOK_ = button("cmdOK", [this] { accept(); });
    cmdNew_ = button("cmdNew", [this] { cmdNew_Click(); });
    cmdSave_ = button("cmdSave", [this] { cmdSave_Click(); });
    cmdDelete_ = button("cmdDelete", [this] { cmdDelete_Click(); });
    pctButtons->addSpacing(12);
    cmdCheck_ = button("cmdCheck", [this] { cmdCheck_Click(); });
    cmdCancel_ = button("cmdCancel", [this] { cmdCancel_Click(); });
    pctButtons->addStretch(1);
    cmdHelp_ = new QPushButton(this);
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp_->setAutoDefault(false);
    pctButtons->addWidget(cmdHelp_);
    outer->addLayout(pctButtons);
}

// Grid row 0 holds the heading, row 1 the labels and row 2 the boxes, with the two buttons in the
// columns after the last box. Captions and visibility depend on the kind and are set in
// SetControls.
void frmSrc::BuildEditRow(QWidget* parent, QGridLayout* grid)
{
    lblCurrent_ = new QLabel(parent);
    lblCurrent_->setObjectName(QStringLiteral("lblCurrent"));
    grid->addWidget(lblCurrent_, 0, 0, 1, kEditBoxCount + 1);
    for (int i = 0; i < kEditBoxCount; ++i) {
        auto* label = new QLabel(parent);
        label->setObjectName(QStringLiteral("lblGrid(%1)").arg(i));
        auto* box = new QLineEdit(parent);
        box->setObjectName(QStringLiteral("txtGrid(%1)").arg(i));
        // The ID is filtered as a name; the other boxes keep small letters and blanks and refuse
        // just the apostrophe.
        if (i == kEditId)
            KeyFieldFilter::install(box, nameKey);
        else
            KeyFieldFilter::install(box, textKey);
        // textEdited comes from the user's typing and not from setText, so filling the boxes in
        // ShowSource does not count as a change.
        connect(box, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
        lblGrid_[size_t(i)] = label;
        txtGrid_[size_t(i)] = box;
        grid->addWidget(label, 1, i);
        grid->addWidget(box, 2, i);
        grid->setColumnStretch(i, i == kEditId ? 1 : 2);
    }
    // No stored password is shown: the box holds one "*" per character and
    // takes a new password only through the Password button.
    txtGrid_[kEditPassword]->setReadOnly(true);
    for (QLineEdit* box : txtGrid_)
        connect(box, &QLineEdit::returnPressed, this, [this, box] { MoveFromBox(box, true); });
    cmdPath_ = new QPushButton(QStringLiteral("..."), parent);
    cmdPath_->setObjectName(QStringLiteral("cmdPath"));
    cmdPath_->setAutoDefault(false);
    connect(cmdPath_, &QPushButton::clicked, this, [this] { cmdPath_Click(); });
    cmdPass_ = new QPushButton(parent);
    cmdPass_->setObjectName(QStringLiteral("cmdPass"));
    cmdPass_->setAutoDefault(false);
    connect(cmdPass_, &QPushButton::clicked, this, [this] { cmdPass_Click(); });
    grid->addWidget(cmdPath_, 2, kEditBoxCount);
    grid->addWidget(cmdPass_, 2, kEditBoxCount + 1);
}

// Lays out seven rows by three columns of boxes. Grid rows 0 and 1 hold the column captions and
// grid column 0 the row labels, so pane row r stands on grid row r + 2 and pane column c on grid
// column c + 1.
void frmSrc::BuildPane(QWidget* parent)
{
    fraSource_ = new QGroupBox(parent);
    fraSource_->setObjectName(QStringLiteral("fraSource"));
    fraSource_->setAutoFillBackground(true);
    auto* grid = new QGridLayout(fraSource_);
    lblValue_ = new QLabel(fraSource_);
    lblValue_->setObjectName(QStringLiteral("lblValue"));
    lblTag_ = new QLabel(fraSource_);
    lblTag_->setObjectName(QStringLiteral("lblTag"));
    lblUnit_ = new QLabel(fraSource_);
    lblUnit_->setObjectName(QStringLiteral("lblUnit"));
    grid->addWidget(lblValue_, 0, 1);
    grid->addWidget(lblTag_, 0, 2);
    grid->addWidget(lblUnit_, 0, 3);
    const char* headers[3] = {"lblValueHdr", "lblTagHdr", "lblUnitHdr"};
    for (int c = 0; c < 3; ++c) {
        lblHeaders_[size_t(c)] = new QLabel(fraSource_);
        lblHeaders_[size_t(c)]->setObjectName(QLatin1String(headers[c]));
        grid->addWidget(lblHeaders_[size_t(c)], 1, c + 1);
    }
    for (int row = 0; row < 7; ++row) {
        auto* label = new QLabel(fraSource_);
        label->setObjectName(QStringLiteral("lblSource(%1)").arg(row));
        lblSource_[size_t(row)] = label;
        grid->addWidget(label, row + 2, 0);
        for (int column = 0; column < 3; ++column) {
            // The box number carries its place: tens for the column from 1, units for the row from
            // 0. Column 0, row 0 gives 10, column 1, row 3 gives 23 and column 2, row 6 gives 36.
            // The rules name boxes by these numbers, so the formula must stay.
            const int box = 10 * (column + 1) + row;
            auto* text = new QLineEdit(fraSource_);
            text->setObjectName(QStringLiteral("txtSource(%1)").arg(box));
            if (box == kQVAL)
                KeyFieldFilter::install(text, textKey);
            else
                KeyFieldFilter::install(text, nameKey);
            connect(text, &QLineEdit::textEdited, this, [this] { MarkChanged(); });
            connect(text, &QLineEdit::returnPressed, this, [this, text] { MoveFromBox(text, true); });
            txtSource_[box] = text;
            grid->addWidget(text, row + 2, column + 1);
        }
    }
    // The quality value stands in the units column, its label to its left.
    grid->removeWidget(txtSource_[kQVAL]);
    auto* quality = new QHBoxLayout;
    lblQValue_ = new QLabel(fraSource_);
    lblQValue_->setObjectName(QStringLiteral("lblQValue"));
    lblQValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    quality->addWidget(lblQValue_);
    quality->addWidget(txtSource_[kQVAL], 1);
    grid->addLayout(quality, 8, 3);
    txtSource_[kQVAL]->setParent(fraSource_);
    // Each list stands beside its pane row in grid column 4: list 3 belongs to row 6, is named
    // cboSource(6) and lands on grid row 8. activated is emitted for a user's choice and not for
    // setCurrentIndex, so ShowPane marks nothing as changed.
    for (int list = 0; list < 4; ++list) {
        auto* combo = new QComboBox(fraSource_);
        combo->setObjectName(QStringLiteral("cboSource(%1)").arg(kTypeListRows[list]));
        connect(combo, &QComboBox::activated, this, [this] { MarkChanged(); });
        cboSource_[size_t(list)] = combo;
        grid->addWidget(combo, kTypeListRows[list] + 2, 4);
    }
    for (int column = 1; column <= 3; ++column)
        grid->setColumnStretch(column, 1);
    // Grid row 9 is empty and takes the spare height, which keeps the seven rows together at the
    // top.
    grid->setRowStretch(9, 1);
}

// Radio buttons exclude each other among those with the same parent, so each group box must be the
// parent of its own options for the three choices to stay independent.
void frmSrc::BuildOptions(QWidget* parent)
{
    auto group = [parent](const char* name) {
        auto* g = new QGroupBox(parent);
        g->setObjectName(QLatin1String(name));
        g->setAutoFillBackground(true);
        new QVBoxLayout(g);
        return g;
    };
    auto option = [this](QGroupBox* g, const char* name, int i, auto handler) {
        auto* o = new QRadioButton(g);
        o->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i));
        g->layout()->addWidget(o);
        // clicked follows a user's click and not setChecked, so the check functions can set an
        // option without running its handler. The handler is a member function and gets the
        // option's number within its group.
        connect(o, &QRadioButton::clicked, this, [this, handler, i] {
            if (!gBusy)
                (this->*handler)(i);
        });
        return o;
    };
    fraFormat_ = group("fraFormat");
    for (int i = 0; i < 2; ++i)
        optFormat_[size_t(i)] = option(fraFormat_, "optFormat", i, &frmSrc::optFormat_Click);
    fraBasis_ = group("fraBasis");
    for (int i = 0; i < 6; ++i)
        optBasis_[size_t(i)] = option(fraBasis_, "optBasis", i, &frmSrc::optBasis_Click);
    fraTimestamp_ = group("fraTimestamp");
    for (int i = 0; i < 3; ++i)
        optTimestamp_[size_t(i)] = option(fraTimestamp_, "optTimestamp", i, &frmSrc::optTimestamp_Click);
}

// Sets the texts that do not depend on the source shown. The labels of the edit row and of the
// pane rows, the caption of layout 1 and the final caption of basis 2 vary with the kind and come
// from SetControls.
void frmSrc::DescForm()
{
    const QString file = paths::fileName(paths::databaseFile(SourcesRegisterPath()));
    setWindowTitle(QStringLiteral("VORAN: ") + GetText(1388) + QStringLiteral(" (") + file + QStringLiteral(")"));
    // The tabs were added in BuildForm from this same list, so index t must mean the same kind in
    // both. The key goes into the tab data because the visible caption is a text and cannot serve
    // as the key.
    const QStringList kinds = SourceEditorKinds();
    for (int t = 0; t < kinds.size(); ++t) {
        tabSource_->setTabText(t, SourceTabCaption(kinds[t]));
        tabSource_->setTabToolTip(t, SourceTabToolTip(kinds[t]));
        tabSource_->setTabData(t, kinds[t]);
    }
    fraFormat_->setTitle(GetText(699));
    optFormat_[0]->setText(GetText(700));
    fraBasis_->setTitle(GetText(1293));
    for (int i = 0; i < 6; ++i)
        optBasis_[size_t(i)]->setText(SourceBasisCaption(i));
    fraTimestamp_->setTitle(GetText(2086));
    optTimestamp_[0]->setText(GetText(511));
    optTimestamp_[1]->setText(GetText(2098));
    optTimestamp_[2]->setText(GetText(512));
    fraSource_->setTitle(GetText(1335));
    lblValue_->setText(GetText(1336));
    lblTag_->setText(GetText(1337));
    lblUnit_->setText(GetText(1338));
    for (QLabel* header : lblHeaders_)
        header->setText(GetText(2304));
    lblCurrent_->setText(GetText(949));
    cmdOK_->setText(GetText(183));
    cmdNew_->setText(GetText(1382));
    cmdSave_->setText(GetText(624));
    cmdDelete_->setText(GetText(621));
    cmdCheck_->setText(GetText(9965));
    cmdPass_->setText(GetText(1484));
    dbgSource_->setToolTip(GetText(698));
    cmdPath_->setToolTip(GetText(1414));
    cmdPass_->setToolTip(GetText(1415));
    cmdCheck_->setToolTip(GetText(1386));
    cmdCancel_->setToolTip(GetText(1387));
    cmdOK_->setToolTip(GetText(577));
    cmdNew_->setToolTip(GetText(1383));
    cmdSave_->setToolTip(GetText(1384));
    cmdDelete_->setToolTip(GetText(1385));
    cmdHelp_->setToolTip(GetText(962));
    for (int box : {kVTAB, kTCOL, kDCOL, kVCOL})
        txtSource_[box]->setToolTip(GetText(1469));
    sbrHelp_->setText(GetText(11));
}

// Limits each box to the width of its column in the register. If the folder is not set or the
// database cannot be brought up to date, it beeps and the boxes keep Qt's default limit, as does
// any box whose column reports no positive width.
void frmSrc::SetMaximumLengths()
{
    Db db;
    if (gFolders.Conf.isEmpty() || !UpgradeSourcesDatabase(db)) {
        Beep();
        CloseObject(db);
        return;
    }
    QString word;
    // The password has no entry, since its box is read-only and shows a mask of the stored length.
    const char* editColumns[kEditBoxCount] = {"ID", "CNN", "USR", "SRV", nullptr};
    for (int i = 0; i < kEditBoxCount; ++i)
        if (editColumns[i])
            if (const int width = GetColumnType(db, QStringLiteral("SOURCES"), QLatin1String(editColumns[i]), word); width > 0)
                txtGrid_[size_t(i)]->setMaxLength(width);
    for (const PaneColumn& c : SourcePaneColumns())
        if (const int width = GetColumnType(db, QStringLiteral("SOURCES"), QLatin1String(c.name), word); width > 0)
            txtSource_[c.box]->setMaxLength(width);
    CloseObject(db);
}

void frmSrc::showEvent(QShowEvent* event)
{
    FormBase::showEvent(event);
    if (activated_)
        return;
    // Set before the file test, so that a later show event neither repeats the message nor moves
    // the focus.
    activated_ = true;
    if (!QFileInfo::exists(paths::resolve(paths::databaseFile(SourcesRegisterPath())))) {
        ShowError(GetText(1322));
        // The rejection is queued because this runs inside the show event, before exec() has
        // started its event loop; a direct reject() would come too early to end that loop.
        QTimer::singleShot(0, this, &frmSrc::reject);
        return;
    }
    txtGrid_[kEditId]->setFocus();
}

// In a QDialog both accept() and reject() end in done(), so the cleanup here covers either way of
// closing.
void frmSrc::done(int result)
{
    // Every connection opened with the register's old settings closes; the
    // next user of the sources loads them again.
    CloseSourceConnections();
    FormBase::done(result);
}

int frmSrc::tabIndex() const
{
    return tabSource_->currentIndex();
}

// Index 0 and any index outside the table give the empty entry, so callers need no test of their
// own. The result is a reference into gSources and must not be kept across LoadSources.
const SourceTableEntry& frmSrc::entry(int index) const
{
    if (index >= 1 && index <= gSources.Count)
        return gSources[index];
    return emptyEntry_;
}

// Gives -1 when no layout is checked; callers that need a layout for the rules raise that to 0
// with std::max.
int frmSrc::checkedFormat() const
{
    for (int i = 0; i < 2; ++i)
        if (optFormat_[size_t(i)]->isChecked())
            return i;
    return -1;
}

int frmSrc::checkedBasis() const
{
    for (int i = 0; i < 6; ++i)
        if (optBasis_[size_t(i)]->isChecked())
            return i;
    return -1;
}

int frmSrc::checkedStamp() const
{
    for (int i = 0; i < 3; ++i)
        if (optTimestamp_[size_t(i)]->isChecked())
            return i;
    return -1;
}

// A number outside the group is ignored and leaves the checked option as it was, so a stored value
// out of range, or -1, does no harm to the display.
void frmSrc::checkFormat(int option)
{
    if (option >= 0 && option < 2)
        optFormat_[size_t(option)]->setChecked(true);
}

void frmSrc::checkBasis(int option)
{
    if (option >= 0 && option < 6)
        optBasis_[size_t(option)]->setChecked(true);
}

void frmSrc::checkStamp(int option)
{
    if (option >= 0 && option < 3)
        optTimestamp_[size_t(option)]->setChecked(true);
}

// Loads the tab's kind and shows its first source, or a new one when there is none. LoadSources
// must run before the index is chosen, and saved_ is copied before ShowSource because that may
// write a time stamp into gSources; Cancel is enabled by comparing the two.
void frmSrc::ShowKind()
{
    kind_ = tabSource_->tabData(tabIndex()).toString();
    gEdit.GridKind = kind_;
    LoadSources(kind_);
    current_ = gSources.Count > 0 ? 1 : 0;
    // The grid counts from 0 and gSources from 1: entry 1 is row 0, and index 0 becomes row -1,
    // which selects nothing.
    FillGrid(current_ - 1);
    saved_ = gSources;
    ShowSource(current_);
}

void frmSrc::SetGridColumns(const EditRowRule& rule)
{
    const int columns = rule.fiveColumns ? kEditBoxCount : 2;
    dbgSource_->setColumnCount(columns);
    QStringList captions;
    for (int c = 0; c < columns; ++c)
        captions << rule.captions[size_t(c)];
    dbgSource_->setHorizontalHeaderLabels(captions);
    for (int c = 0; c < columns; ++c)
        dbgSource_->setColumnHidden(c, !rule.shown[size_t(c)]);
    // The widths come last, as they depend on which columns are hidden.
    SetColumnWidths();
}

void frmSrc::SetColumnWidths()
{
    // The ID a fifth of the width, the other shown columns share the rest.
    const int u = dbgSource_->viewport()->width();
    int others = 0;
    for (int c = 1; c < dbgSource_->columnCount(); ++c)
        others += dbgSource_->isColumnHidden(c) ? 0 : 1;
    // With a width of 1000 and three other columns shown, the ID gets 200 and each of the others
    // 800 / 3 = 266. The 2 left over by rounding go to the last section, which stretches.
    dbgSource_->setColumnWidth(0, u / 5);
    for (int c = 1; c < dbgSource_->columnCount(); ++c)
        if (!dbgSource_->isColumnHidden(c))
            dbgSource_->setColumnWidth(c, others > 0 ? u * 4 / 5 / others : 0);
}

// BuildForm resizes the window before the grid exists, but Qt holds back the resize event of a
// hidden window until it is shown, so dbgSource_ is set by the time this runs.
void frmSrc::resizeEvent(QResizeEvent* event)
{
    FormBase::resizeEvent(event);
    SetColumnWidths();
}

// Takes a grid row, so row 2 selects gSources[3]. A row outside the table, or one whose entry has
// an empty ID, clears the selection. The guard is needed because changing the row count and the
// current cell would otherwise run the row handler in the middle of filling.
void frmSrc::FillGrid(int row)
{
    BusyFilling busy;
    const EditRowRule rule = SourceEditRowRule(kind_, checkedFormat());
    SetGridColumns(rule);
    dbgSource_->setRowCount(gSources.Count);
    for (int i = 1; i <= gSources.Count; ++i) {
        const SourceTableEntry& e = gSources[i];
        const QString cells[kEditBoxCount] = {e.ID, e.CNN, e.USR, e.SRV, passwordMask(e.PSW)};
        // The table owns its items and deletes the one that a new item replaces.
        for (int c = 0; c < dbgSource_->columnCount(); ++c)
            dbgSource_->setItem(i - 1, c, new QTableWidgetItem(cells[c]));
    }
    if (row >= 0 && row < gSources.Count && !gSources[row + 1].ID.isEmpty()) {
        dbgSource_->setCurrentCell(row, 0);
        dbgSource_->scrollToItem(dbgSource_->item(row, 0));
    } else {
        dbgSource_->setCurrentCell(-1, -1);
    }
}

// Shows entry index, or a new source for 0; a negative index just beeps, with the boxes left empty
// and current_ unchanged. The boxes are refilled from the entry, so typed text not yet stored is
// gone afterwards. The order is fixed: layout first, then the basis that depends on it, then the
// pane that depends on both.
void frmSrc::ShowSource(int index)
{
    BusyFilling busy;
    for (QLineEdit* box : txtGrid_)
        box->clear();
    for (auto& [box, text] : txtSource_)
        text->clear();
    // A password entered but not stored belongs to the source shown before and must not pass to
    // this one.
    newPassword_.reset();
    editChanged_ = false;
    if (index < 0) {
        Beep();
        return;
    }
    current_ = index;
    gEdit.Index = index;
    const SourceTableEntry& e = entry(index);
    // A new source has no stored layout or basis, so the options stay as checked; this is how the
    // option handlers pass on a choice when there is no entry.
    if (index > 0) {
        checkFormat(e.FMT);
        checkBasis(e.BASIS);
    }
    checkStamp(e.STAMP);
    // A layout the kind does not offer, and a basis option it disables, are
    // left before anything is shown from them.
    if (checkedFormat() != 0 && !HasKaldorianLayout(kind_))
        checkFormat(0);
    const int format = std::max(0, checkedFormat());
    const BasisRule basis = SourceBasisRule(kind_, format);
    // A reference, so the assignment below updates the tab's slot. For a new source with nothing
    // remembered (-1) and a first basis of 2, option 2 is checked; once a basis is remembered, the
    // next new source on this tab starts from that. A negative first leaves both the option and
    // the slot alone.
    int& remembered = rememberedBasis_[size_t(tabIndex())];
    if (index == 0 && basis.first >= 0)
        checkBasis(remembered != -1 ? remembered : basis.first);
    checkBasis(SelectEnabledOption(checkedBasis(), QList<bool>(basis.enabled.begin(), basis.enabled.end())));
    if (basis.first >= 0)
        remembered = checkedBasis();
    if (SourceTimestampRule(kind_, format).forcedStart) {
        checkStamp(0);
        // The entry is changed along with the option, so that gSources agrees with what the dialog
        // shows.
        if (index > 0)
            gSources[index].STAMP = 0;
    }

    const EditRowRule row = SourceEditRowRule(kind_, format);
    // The password's place stays empty here, because its box gets the mask below and not the text
    // itself. Boxes the kind does not show remain cleared, so ReadDefinition reads them as empty.
    const QString fields[kEditBoxCount] = {e.ID, e.CNN, e.USR, e.SRV, QString()};
    for (int i = 0; i < kEditPassword; ++i)
        if (row.shown[size_t(i)])
            txtGrid_[size_t(i)]->setText(fields[i]);
    if (row.shown[kEditPassword])
        txtGrid_[kEditPassword]->setText(passwordMask(e.PSW));
    if (index == 0) {
        // The proposal must avoid the IDs in the register as well as those in gSources, so both
        // lists are joined.
        QStringList taken = RegisteredIds();
        for (int i = 1; i <= gSources.Count; ++i)
            taken << gSources[i].ID;
        txtGrid_[kEditId]->setText(ProposeSourceId(kind_, taken));
    }
    ShowPane(SourcePaneContent(kind_, format, checkedBasis(), e));
    // Comes last because the state of New and Save depends on the ID just written into its box.
    SetControls();
}

// Fills the boxes by number and selects in each list the item that begins with the stored type.
// When several items match, the last one counts; with no match the list shows no selection.
void frmSrc::ShowPane(const PaneContent& pane)
{
    for (auto& [box, text] : txtSource_)
        text->setText(pane.box(box));
    for (int list = 0; list < 4; ++list) {
        QComboBox* combo = cboSource_[size_t(list)];
        int shown = -1;
        // The test for an empty type is needed because every text starts with the empty one, and
        // an unset type would otherwise select the last item.
        for (int item = 0; item < combo->count(); ++item)
            if (!pane.types[size_t(list)].isEmpty() && combo->itemText(item).startsWith(pane.types[size_t(list)]))
                shown = item;
        combo->setCurrentIndex(shown);
    }
}

// Derives captions, visibility and enabling from the kind, the checked layout, the permission and
// the typed ID. It stores no choice of its own, so it can run after each edit; ShowSource and
// MarkChanged both rely on that.
void frmSrc::SetControls()
{
    BusyFilling busy;
    const bool admin = MayAdministerProgramData();
    const int format = std::max(0, checkedFormat());
    const EditRowRule row = SourceEditRowRule(kind_, format);

    cmdNew_->setEnabled(admin && !txtGrid_[kEditId]->text().trimmed().isEmpty());
    cmdSave_->setEnabled(cmdNew_->isEnabled());
    cmdDelete_->setEnabled(admin && gSources.Count > 0);
    // Cancel has something to undo in two cases: gSources differs from the copy taken at loading,
    // through a layout or basis choice for instance, or a control was edited since the source was
    // shown.
    cmdCancel_->setEnabled(IsSourceListChanged(saved_) || editChanged_);
    cmdCheck_->setEnabled(true);

    for (int i = 0; i < kEditBoxCount; ++i) {
        lblGrid_[size_t(i)]->setText(row.captions[size_t(i)]);
        lblGrid_[size_t(i)]->setVisible(row.shown[size_t(i)]);
        txtGrid_[size_t(i)]->setVisible(row.shown[size_t(i)]);
        txtGrid_[size_t(i)]->setEnabled(admin);
        txtGrid_[size_t(i)]->setToolTip(row.toolTips[size_t(i)]);
    }
    // Replaces the tip that the loop above has just set for this box.
    txtGrid_[kEditPassword]->setToolTip(GetText(1415));
    SetGridColumns(row);
    cmdPath_->setVisible(row.browseButton);
    cmdPass_->setVisible(row.passwordButton);
    cmdPath_->setEnabled(admin);
    cmdPass_->setEnabled(admin);
    // Disabling a frame disables everything in it, so the finer settings below take effect just
    // for an administrator.
    for (QGroupBox* frame : {fraFormat_, fraBasis_, fraTimestamp_, fraSource_})
        frame->setEnabled(admin);

    optFormat_[1]->setText(KaldorianOptionCaption(kind_));
    optFormat_[1]->setEnabled(HasKaldorianLayout(kind_));
    const BasisRule basis = SourceBasisRule(kind_, format);
    for (int i = 0; i < 6; ++i)
        optBasis_[size_t(i)]->setEnabled(basis.enabled[size_t(i)]);
    optBasis_[2]->setText(basis.option2Caption);
    fraBasis_->setVisible(basis.shown);
    const TimestampRule stamp = SourceTimestampRule(kind_, format);
    fraTimestamp_->setVisible(stamp.shown && current_ >= 0);
    for (int i = 0; i < 3; ++i)
        optTimestamp_[size_t(i)]->setEnabled(stamp.enabled[size_t(i)]);

    const PaneRule pane = SourcePaneRule(kind_, format);
    for (int r = 0; r < 7; ++r)
        lblSource_[size_t(r)]->setText(pane.rowLabels[size_t(r)]);
    lblQValue_->setText(pane.qualityValueLabel);
    QPalette colour = fraSource_->palette();
    colour.setColor(QPalette::Window, kPaneColour);
    fraSource_->setPalette(colour);
    for (auto& [box, text] : txtSource_) {
        // A box is open when the user may edit, the pane is editable and the kind uses that box
        // number; the colour follows the same condition, so the two cannot disagree.
        const bool editable = admin && pane.boxesEditable && pane.boxes.contains(box);
        text->setEnabled(editable);
        setPaneColour(text, editable);
    }
    for (int list = 0; list < 4; ++list) {
        QComboBox* combo = cboSource_[size_t(list)];
        // A list with fewer than two items offers no choice and stays disabled.
        combo->setEnabled(admin && pane.typeListEnabled[size_t(list)] && combo->count() >= 2);
    }
}

// Refreshing at once lets the buttons follow the typing: emptying the ID disables New and Save,
// and any first edit enables Cancel.
void frmSrc::MarkChanged()
{
    if (gBusy)
        return;
    editChanged_ = true;
    SetControls();
}

// Asks the register itself, since gSources holds what was loaded for the selected kind. value(0)
// gives an empty text for a row without columns instead of failing.
QStringList frmSrc::RegisteredIds() const
{
    QStringList ids;
    for (const QStringList& row : QuerySourceRegister(SqlSelectSources(0, QStringLiteral("ID"))))
        ids << row.value(0);
    return ids;
}

SourceDefinition frmSrc::ReadDefinition() const
{
    SourceDefinition d;
    d.key = kind_;
    for (int i = 0; i < kEditPassword; ++i)
        d.edit[size_t(i)] = txtGrid_[size_t(i)]->text();
    // The box holds asterisks, so the password comes from a newly entered one or else from the
    // entry. Testing the optional and not its text lets an empty new password differ from none
    // entered; for a new source the entry is the empty one.
    d.edit[kEditPassword] = newPassword_ ? *newPassword_ : entry(current_).PSW;
    // Empty boxes are left out of the map, so a missing number means an empty box.
    for (const auto& [box, text] : txtSource_)
        if (!text->text().isEmpty())
            d.pane.boxes[box] = text->text();
    for (int list = 0; list < 4; ++list) {
        const QString item = cboSource_[size_t(list)]->currentText();
        // The type is the item's first letter as a capital, so an item "date" would give "D";
        // ShowPane finds the item again by this beginning. No selection gives an empty type.
        d.pane.types[size_t(list)] = item.isEmpty() ? QString() : item.left(1).toUpper();
    }
    d.format = checkedFormat();
    d.basis = checkedBasis();
    d.stamp = checkedStamp();
    return d;
}

void frmSrc::tabSource_Click(int)
{
    ShowKind();
}

void frmSrc::dbgSource_RowColChange(int row)
{
    if (row < 0 || row >= gSources.Count)
        return;
    ShowSource(row + 1);
}

// The choice is written into the entry first, because ShowSource checks the option again from
// there and would otherwise undo the click. Without an entry, index 0 makes ShowSource keep the
// option checked here.
void frmSrc::optFormat_Click(int option)
{
    if (gSources.Count > 0 && current_ >= 1)
        gSources[current_].FMT = option;
    else
        current_ = 0;
    checkFormat(option);
    ShowSource(current_);
}

void frmSrc::optBasis_Click(int option)
{
    // Remembered per tab, so that a new source of this kind starts with the basis last chosen;
    // ShowSource corrects the slot if the rules do not allow the option.
    rememberedBasis_[size_t(tabIndex())] = option;
    if (gSources.Count > 0 && current_ >= 1)
        gSources[current_].BASIS = option;
    else
        current_ = 0;
    checkBasis(option);
    ShowSource(current_);
}

// The stamp has no influence on the pane's content, so the source is not shown again and typed
// text survives. The choice stays in the option buttons, where ReadDefinition picks it up, and is
// not written to gSources.
void frmSrc::optTimestamp_Click(int option)
{
    checkStamp(option);
    MarkChanged();
}

void frmSrc::FocusFirstEmptyRequiredBox()
{
    const EditRowRule row = SourceEditRowRule(kind_, std::max(0, checkedFormat()));
    // Blanks alone count as empty, and a box the kind hides is passed over even if it is marked as
    // required.
    for (int i = 0; i < kEditBoxCount; ++i)
        if (row.shown[size_t(i)] && row.required[size_t(i)] && txtGrid_[size_t(i)]->text().trimmed().isEmpty()) {
            FocusBox(i, -1);
            return;
        }
    FocusBox(kEditId, -1);
}

// An edit box number in range wins; pass -1 there to reach a pane box. A box that is hidden or
// disabled is left alone without a message.
void frmSrc::FocusBox(int editBox, int paneBox)
{
    QLineEdit* box = nullptr;
    if (editBox >= 0 && editBox < kEditBoxCount)
        box = txtGrid_[size_t(editBox)];
    else if (txtSource_.count(paneBox))
        box = txtSource_[paneBox];
    if (box && box->isEnabled() && box->isVisible()) {
        box->setFocus();
        box->selectAll();
    }
}

bool frmSrc::MoveFromBox(QLineEdit* box, bool forward)
{
    auto takes = [](QLineEdit* target) {
        if (!target || !target->isVisible() || !target->isEnabled())
            return false;
        target->setFocus();
        target->selectAll();
        return true;
    };
    const auto edit = std::find(txtGrid_.begin(), txtGrid_.end(), box);
    if (edit != txtGrid_.end()) {
        const int i = int(edit - txtGrid_.begin());
        if (!forward)
            return takes(txtGrid_[size_t(i == 0 ? kEditPassword : i - 1)]);
        // Going forward, hidden boxes are skipped: if the kind shows just boxes 0 and 3, Enter
        // leads from 0 to 3. After the last visible box the move goes on to the pane.
        for (int k = i + 1; k < kEditBoxCount; ++k)
            if (txtGrid_[size_t(k)]->isVisible())
                return takes(txtGrid_[size_t(k)]);
        return takes(txtSource_[kVTAB]);
    }
    // The pane: the kind's box list, wrapping at both ends.
    const PaneRule rule = SourcePaneRule(kind_, std::max(0, checkedFormat()));
    if (!rule.boxesEditable)
        return false;
    for (qsizetype at = 0; at < rule.boxes.size(); ++at) {
        if (txtSource_[rule.boxes[at]] != box)
            continue;
        const qsizetype n = rule.boxes.size();
        // Adding n - 1 steps back without a negative remainder: with five boxes, back from 0 is (0
        // + 4) % 5 = 4, and forward from 4 is (4 + 1) % 5 = 0. A single box has nowhere to go, so
        // the key is not taken.
        return n > 1 && takes(txtSource_[rule.boxes[(at + (forward ? 1 : n - 1)) % n]]);
    }
    return false;
}

bool frmSrc::eventFilter(QObject* watched, QEvent* event)
{
    // The columns share the list's width as soon as it has one.
    if (watched == dbgSource_->viewport() && event->type() == QEvent::Resize)
        SetColumnWidths();
    if (event->type() == QEvent::FocusIn) {
        // A box taking the focus offers its whole text for typing over.
        if (auto* box = qobject_cast<QLineEdit*>(watched); box && box->isEnabled() && !box->isReadOnly())
            QTimer::singleShot(0, box, &QLineEdit::selectAll);
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* box = qobject_cast<QLineEdit*>(watched);
        const bool arrow = key->key() == Qt::Key_Right || key->key() == Qt::Key_Left;
        // Shift extends a selection, and an arrow on selected text should first drop the
        // selection. A box entered through MoveFromBox is wholly selected, so unless it is empty
        // the first arrow places the cursor and a later one can leave the box.
        if (box && arrow && !(key->modifiers() & Qt::ShiftModifier) && !box->hasSelectedText()) {
            // Inside a text the arrows move the cursor; at its end they move on.
            const bool forward = key->key() == Qt::Key_Right;
            // In "ABC" the right arrow moves on at cursor position 3 and the left arrow at 0; an
            // empty box is at both edges at once.
            const bool atEdge = forward ? box->cursorPosition() == box->text().size() : box->cursorPosition() == 0;
            if (atEdge && MoveFromBox(box, forward))
                return true;
        }
    }
    return FormBase::eventFilter(watched, event);
}

// Each opening builds a fresh dialog on the stack, so nothing typed or remembered carries over to
// the next one. exec() blocks until it closes, and the form is destroyed right after.
void registerSourceForms()
{
    registerModalForm(QStringLiteral("frmSrc"), [] {
        frmSrc form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace voran
