/*
 * Runs the dialog that edits the task's user equations: a list of names beside one entry with
 * name, description, text and active flag. The entry is a working copy; WriteEntryInto puts it
 * into gTask.Equations when another row is clicked, when an equation is added or moved, or when
 * IsLastUDEOK settles it. current_ is the index the entry was loaded from (0 for none), and
 * nameTag_ and codeTag_ keep what was loaded, so that renames and unchanged texts can be told.
 * List rows and equations are matched by name, so a rename has to reach the task and the list
 * together. Rows set by the code go through SelectSilently or a signal blocker, because a row
 * change otherwise runs lstEquation_Click with its checks and writes.
 */
#include "ui/equations/ude/user_equation_editor.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "solver/solver.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_status_bar.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/concentration_limit_dialog.h"
#include "ui/equations/ude/token_panel.h"
#include "ui/equations/ude/ude_export.h"
#include "ui/equations/ude/ude_lists.h"
#include "ui/equations/wizards/wizard_forms.h"
#include "ui/main/key_field_filter.h"
#include "ui/main/window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }


// SetControlStates makes an exception for model equations, whose active flag and undo button stay
// usable in GuiModeVariant.
bool IsReadOnlyMode() { return gGuiMode == GuiModeViewOnly || gGuiMode == GuiModeVariant; }

QPushButton* SmallButton(QWidget* parent, const char* name, const QString& text)
{
    QPushButton* b = NamedButton(parent, name);
    b->setText(text);
    b->setFixedWidth(TwipsToPixels(480));
    return b;
}

// Compares with letter case, unlike ListHolds below: this one finds the item of a known name, the
// other looks for a name that is already taken.
int RowOf(const QListWidget* list, const QString& name)
{
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text() == name)
            return r;
    return -1;
}

bool ListHolds(const QListWidget* list, const QString& name)
{
    for (int r = 0; r < list->count(); ++r)
        if (list->item(r)->text().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace

// Creates the controls first, then the layouts, and connects the signals last, so that the
// handlers find the controls they use. Captions and contents follow later in describeForm and
// fillEditor.
frmUDE::frmUDE(QWidget* parent) : EditorDialog(parent)
{
    setObjectName(QStringLiteral("frmUDE"));
    const EditorPanels panels = AddEditorPanels(this);
    QWidget* param = panels.param;
    lblTitle_ = NamedControl<QLabel>(param, "lblTitle");
    QFont bold = lblTitle_->font();
    bold.setBold(true);
    lblTitle_->setFont(bold);
    // The token panel that inserts references and operators into the text.
    pctUpper_ = new UdeTokenPanel(param);
    pctUpper_->setObjectName(QStringLiteral("pctUpper"));
    pctUpper_->setInserter([this](const QString& text) { Code_Append(text); });
    pctUpper_->setWizardOpener([this](const QString& name) { OpenWizard(name); });
    auto* pctBottom = NamedControl<QWidget>(param, "pctBottom");

    lblList_ = NamedControl<QLabel>(pctBottom, "lblList");
    lstEquation_ = NamedControl<QListWidget>(pctBottom, "lstEquation");
    lstEquation2_ = NamedControl<QListWidget>(pctBottom, "lstEquation2");
    // This list stays hidden. It holds the names of the equations of other kinds, for the
    // duplicate checks in IsCurrUDEOK and AddUDE and for the width in MeasureUDE.
    lstEquation2_->hide();
    lblMeasure_ = NamedControl<QLabel>(pctBottom, "lblMeasure");
    lblMeasure_->hide();
    cmdAdd_ = SmallButton(pctBottom, "cmdAdd", QStringLiteral("+"));
    cmdDelete_ = SmallButton(pctBottom, "cmdDelete", QStringLiteral("\u2212"));
    cmdInfo_ = SmallButton(pctBottom, "cmdInfo", QStringLiteral("i"));
    cmdUp_ = SmallButton(pctBottom, "cmdUp", QString());
    cmdUp_->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    cmdDown_ = SmallButton(pctBottom, "cmdDown", QString());
    cmdDown_->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    cmdClip_ = SmallButton(pctBottom, "cmdClip", QStringLiteral("#U"));

    lblEquation_ = NamedControl<QLabel>(pctBottom, "lblEquation");
    lblDesc_ = NamedControl<QLabel>(pctBottom, "lblDesc");
    lblCode_ = NamedControl<QLabel>(pctBottom, "lblCode");
    txtName_ = NamedControl<QLineEdit>(pctBottom, "txtName");
    txtDesc_ = NamedControl<QLineEdit>(pctBottom, "txtDesc");
    txtCode_ = NamedControl<QPlainTextEdit>(pctBottom, "txtCode");
    // The Tab key moves on to the next control instead of putting a tab character into the
    // equation text.
    txtCode_->setTabChangesFocus(true);
    chkInUse_ = NamedControl<QCheckBox>(pctBottom, "chkInUse");
    lblUsed_ = NamedControl<QLabel>(pctBottom, "lblUsed");
    lblUsed_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblWorking_ = NamedControl<QLabel>(pctBottom, "lblWorking");
    lblWorking_->hide();
    lblRHS_ = NamedControl<QLabel>(pctBottom, "lblRHS");
    pctRight_ = NamedControl<QWidget>(pctBottom, "pctRight");
    lblRHS2_ = NamedControl<QLabel>(pctRight_, "lblRHS2");
    lblRHS2_->setAlignment(Qt::AlignCenter);
    lblTest_ = NamedControl<QLabel>(pctBottom, "lblTest");
    cmdCheck_ = SmallButton(pctBottom, "cmdCheck", QString());
    cmdCheck_->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    cmdCalc_ = SmallButton(pctBottom, "cmdCalc", QStringLiteral("="));
    cmdCalcC_ = SmallButton(pctBottom, "cmdCalcC", QStringLiteral("=*"));

    cmdUndo_ = NamedButton(panels.buttons, "cmdUndo");
    cmdExcel_ = NamedButton(panels.buttons, "cmdExcel");
    panels.buttonLayout->addWidget(cmdUndo_);
    panels.buttonLayout->addWidget(cmdExcel_);
    panels.buttonLayout->addStretch(1);

    // The lower panel: the list, its buttons, the entry and the test buttons.
    auto* listButtons = new QVBoxLayout;
    for (QPushButton* b : {cmdAdd_, cmdDelete_, cmdUp_, cmdDown_, cmdClip_})
        listButtons->addWidget(b);
    listButtons->addStretch(1);
    listButtons->addWidget(cmdInfo_);
    auto* tests = new QHBoxLayout;
    tests->addWidget(cmdCheck_);
    tests->addWidget(cmdCalc_);
    tests->addWidget(cmdCalcC_);
    auto* right = new QVBoxLayout(pctRight_);
    right->addWidget(lblRHS2_);
    // As wide as the three test buttons above it: three times 480 twips, the two gaps between them
    // and 4 pixels.
    pctRight_->setFixedWidth(3 * TwipsToPixels(480) + 2 * tests->spacing() + 4);
    pctRight_->setAutoFillBackground(true);
    auto* entry = new QGridLayout;
    entry->addWidget(lblEquation_, 0, 0);
    entry->addWidget(lblDesc_, 0, 1);
    entry->addWidget(lblTest_, 0, 2);
    entry->addWidget(txtName_, 1, 0);
    entry->addWidget(txtDesc_, 1, 1);
    entry->addLayout(tests, 1, 2);
    entry->addWidget(lblCode_, 2, 0, 1, 2);
    entry->addWidget(lblRHS_, 2, 2);
    entry->addWidget(txtCode_, 3, 0, 1, 2);
    entry->addWidget(pctRight_, 3, 2);
    entry->addWidget(chkInUse_, 4, 0);
    // lblWorking_ and lblUsed_ share this cell; lblWorking_ was hidden above, so the two do not
    // overlap on screen.
    entry->addWidget(lblWorking_, 4, 1);
    entry->addWidget(lblUsed_, 4, 1, 1, 2);
    entry->setColumnStretch(1, 1);
    entry->setRowStretch(3, 1);
    auto* bottom = new QGridLayout(pctBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(lblList_, 0, 0);
    bottom->addWidget(lstEquation_, 1, 0);
    bottom->addLayout(listButtons, 1, 1);
    bottom->addLayout(entry, 0, 2, 2, 1);
    bottom->setColumnStretch(2, 1);
    bottom->setRowStretch(1, 1);
    bottom->setHorizontalSpacing(TwipsToPixels(150));
    auto* column = new QVBoxLayout(param);
    column->addWidget(lblTitle_);
    column->addWidget(pctUpper_);
    column->addWidget(pctBottom, 1);
    sbrHelp_ = new EditorStatusBar(param);
    column->addWidget(sbrHelp_);
    setMinimumSize(TwipsToPixels(11520), TwipsToPixels(8600));

    txtName_->setMaxLength(GetNameMaxLength(NameField::UE));
    txtDesc_->setMaxLength(GetNameMaxLength(NameField::D));
    // Names are typed in capitals; the text takes what equations are made of
    // ("," becomes "."), "%" and the clipboard keys.
    KeyFieldFilter::install(txtName_, [](int code, const QString&) {
        // The key is turned into a capital before it is filtered, so a typed "a" is judged as "A".
        return FilterKeyForField(QStringLiteral("NAME"), QChar(char16_t(code)).toUpper().unicode());
    });
    KeyFieldFilter::install(txtDesc_, [](int code, const QString&) {
        return FilterKeyForField(QStringLiteral("DESC"), code);
    });
    KeyFieldFilter::install(txtCode_, [](int code, const QString&) {
        return code == '%' ? KeyFilterResult {code, 0} : FilterEquationKey(code);
    });

    // This signal also comes when code changes the current row, not just on a click; code that
    // must not trigger the checks blocks it first.
    connect(lstEquation_, &QListWidget::currentRowChanged, this, [this] { lstEquation_Click(); });
    connect(txtName_, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Names are upper case.
        if (text != text.toUpper()) {
            // setText puts the caret at the end, so its place is kept and set again; otherwise
            // typing in the middle of a name would jump. setText does not emit textEdited, so the
            // handler does not call itself.
            const int caret = txtName_->cursorPosition();
            txtName_->setText(text.toUpper());
            txtName_->setCursorPosition(caret);
        }
        SetControlStates();
    });
    connect(txtCode_, &QPlainTextEdit::textChanged, this, [this] {
        // busy_ is set while ClearEntry and FillTextUDE fill the fields; the states are then set
        // once afterwards instead of on a half-filled entry.
        if (!busy_)
            SetControlStates();
    });
    connect(cmdAdd_, &QPushButton::clicked, this, &frmUDE::cmdAdd_Click);
    connect(cmdDelete_, &QPushButton::clicked, this, &frmUDE::cmdDelete_Click);
    connect(cmdUp_, &QPushButton::clicked, this, &frmUDE::cmdUp_Click);
    connect(cmdDown_, &QPushButton::clicked, this, &frmUDE::cmdDown_Click);
    connect(cmdUndo_, &QPushButton::clicked, this, &frmUDE::cmdUndo_Click);
    connect(cmdCheck_, &QPushButton::clicked, this, &frmUDE::cmdCheck_Click);
    connect(cmdCalc_, &QPushButton::clicked, this, [this] { cmdCalc_Click(false); });
    connect(cmdCalcC_, &QPushButton::clicked, this, [this] { cmdCalc_Click(true); });
    connect(cmdInfo_, &QPushButton::clicked, this, &frmUDE::cmdInfo_Click);
    connect(cmdExcel_, &QPushButton::clicked, this, &frmUDE::cmdExcel_Click);
    connect(cmdClip_, &QPushButton::clicked, this, &frmUDE::cmdClip_Click);
}

// ---- Load and captions ----------------------------------------------------

void frmUDE::fillEditor()
{
    // gEdit.Kind has to be set before the form runs. A value outside 0 to 3 is pulled to the
    // nearer end, so 5 opens as 3.
    kind_ = std::clamp(gEdit.Kind, 0, 3);
    // The picker offers the report reference of an item in report-template mode.
    gSelection.Option = kind_ == kUdeReportTemplate ? -1 : 0;
    current_ = 0;
    // While this is false, IsCurrUDEOK loads the selected row and skips its checks. Without it,
    // selecting the first row below would complain that the still blank entry has no name.
    activated_ = false;
    busy_ = true;
    // The names present at opening, in capitals. SetControlStates uses them in report-template
    // mode to tell existing functions, which are read-only, from new ones.
    openingNames_.clear();
    for (int i = 1; i <= gTask.Equations.Count && i < gTask.Equations.Name.size(); ++i)
        openingNames_.insert(gTask.Equations.Name.at(i).toUpper());
    ClearEntry();
    busy_ = false;
    FillLists();
    if (lstEquation_->count() > 0) {
        // Not yet activated: the selection only loads the first equation.
        lstEquation_->setCurrentRow(0);
    }
    CloseStrapTables();
    TaskListsChanged();
}

void frmUDE::TaskListsChanged()
{
    // The panel learns the editor kind before its states are refreshed. Call this after adding,
    // deleting or undoing, since the panel and the buttons depend on the equation list.
    pctUpper_->setEditorKind(kind_);
    pctUpper_->UpdateStates();
    SetControlStates();
}

void frmUDE::describeForm()
{
    // Status panel 1 shows its default text; the others the task and the user.
    ShowUserTaskStatus(sbrHelp_);
    ShowStatusText(sbrHelp_, QString(), 1);
    setTitleText(GetFormCaption(true, true));
    setHelpContextId(UdeHelpContext(kind_));
    lblDesc_->setText(T(124));
    lblWorking_->setText(T(1216));
    lblRHS_->setText(T(226));
    lblTest_->setText(T(1879));
    chkInUse_->setText(T(1766));
    chkInUse_->setToolTip(T(1881));
    okButton()->setToolTip(T(1831));
    cancelButton()->setToolTip(T(23));
    helpButton()->setToolTip(T(962));
    cmdUndo_->setText(T(165));
    cmdUndo_->setToolTip(T(166));
    cmdExcel_->setText(T(1301));
    cmdExcel_->setToolTip(T(1464));
    const std::pair<QWidget*, int> tips[] = {
        {cmdCheck_, 383}, {cmdCalc_, 1231}, {cmdCalcC_, 384}, {cmdAdd_, 263}, {cmdDelete_, 265},
        {cmdInfo_, 2277}, {cmdUp_, 554}, {cmdDown_, 554}, {txtName_, 266}, {txtDesc_, 267},
        {txtCode_, 269}, {lstEquation_, 268},
    };
    for (const auto& [control, text] : tips)
        control->setToolTip(T(text));
    cmdClip_->setToolTip(WithoutAmpersand(1657));

    pctUpper_->DescPanel();
    // The window is as wide as the panel's captions need, unless the screen
    // is narrower: then the captions give way, not the window's buttons.
    if (layout()) {
        // A width of 0 means that no screen is known; the captions then keep their full width.
        const int available = screen() ? screen()->availableGeometry().width() : 0;
        // Drops the cached sizes, so that the minimum asked for next already counts the captions
        // just set by DescPanel.
        layout()->invalidate();
        const int needed = layout()->minimumSize().width();
        if (available > 0 && needed > available) {
            pctUpper_->KeepCaptionsWhole(false);
            // The narrower panel reaches the window's layout at once.
            for (QWidget* w = pctUpper_; w && w != this; w = w->parentWidget()) {
                if (w->layout())
                    w->layout()->invalidate();
                w->updateGeometry();
            }
            layout()->invalidate();
            setMinimumWidth(std::max(TwipsToPixels(11520), layout()->minimumSize().width()));
        } else {
            setMinimumWidth(std::max(TwipsToPixels(11520), needed));
        }
    }
    lblTitle_->setText(UdeTitle(kind_));
    const bool model = kind_ == kUdeModel;
    lblList_->setText(T(model ? 1876 : 875));
    lblEquation_->setText(T(model ? 229 : 133));
    lblCode_->setText(T(model ? 1877 : 1692));
    lblRHS2_->setText(model ? QStringLiteral(" = 0") : QStringLiteral(" -> ") + T(1626));

    // A long list makes the window taller, up to the main window's height.
    const int count = lstEquation_->count();
    if (count > 12) {
        // Each row counts 225 twips and 2475 twips are taken off, the height of 11 rows: a list of
        // 20 adds 4500 - 2475 = 2025 twips, which is 9 rows. The main window's height can lower
        // this, and a result of 0 or less leaves the list as it is.
        int room = TwipsToPixels(225 * count - 2475);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(kMainWindowName))
                room = std::min(room, w->height() - TwipsToPixels(675) - sizeHint().height());
        if (room > 0)
            lstEquation_->setMinimumHeight(lstEquation_->sizeHint().height() + room);
    }
}

void frmUDE::firstActivation()
{
    // From here on IsCurrUDEOK really checks the entry when the row changes.
    activated_ = true;
    if (txtName_->isEnabled())
        txtName_->setFocus();
}

bool frmUDE::asksBeforeDiscarding() const
{
    return kind_ != kUdeReportTemplate;
}

QString frmUDE::questionTitle() const
{
    return GetFormCaption(false, true);
}

void frmUDE::unloadEditor()
{
    // Takes back the -1 that fillEditor sets in report-template mode; left standing, it would make
    // the picker offer report references to whoever opens it next.
    gSelection.Option = 0;
    CloseStrapTables();
}

void frmUDE::FillLists()
{
    // Clearing and refilling would otherwise run lstEquation_Click, which checks and may write the
    // entry in the middle of the refill. No row is selected afterwards, so the caller has to
    // select one.
    const QSignalBlocker block(lstEquation_);
    lstEquation_->clear();
    lstEquation_->addItems(ListUDE(kind_));
    lstEquation2_->clear();
    lstEquation2_->addItems(ListUDE2(kind_));
    MeasureUDE();
}

void frmUDE::MeasureUDE()
{
    // The list is as wide as the widest name of all equations.
    const QFontMetrics metrics(lstEquation_->font());
    // The width starts at 1500 twips, and 360 more are added as a margin, so the list is at least
    // 1860 twips wide even without names.
    int widest = TwipsToPixels(1500);
    for (const QListWidget* list : {lstEquation_, lstEquation2_})
        for (int r = 0; r < list->count(); ++r)
            widest = std::max(widest, metrics.horizontalAdvance(list->item(r)->text()));
    const int width = widest + TwipsToPixels(360);
    lstEquation_->setFixedWidth(width);
    lstEquation2_->setFixedWidth(width);
    txtName_->setFixedWidth(width);
}

// ---- The entry ------------------------------------------------------------

QString frmUDE::entryName() const
{
    return txtName_->text().trimmed().toUpper();
}

QString frmUDE::entryCode() const
{
    // This is the display form. What goes into the task comes from storedEntryCode.
    return CleanEquationText(txtCode_->toPlainText());
}

int frmUDE::selectedRow() const
{
    return lstEquation_->currentRow();
}

QString frmUDE::selectedName() const
{
    const QListWidgetItem* item = lstEquation_->currentItem();
    return item ? item->text() : QString();
}

// Gives the text for EquationList::Code. If the entry was loaded from index and its text still
// equals codeTag_, the stored text is returned as it stands, which spares it a trip through
// display form and back. Index 0 forces the conversion. The answer of ToStoredForm is not looked
// at here, so a text with unknown names has to be stopped by CheckCodeText beforehand.
QString frmUDE::storedEntryCode(int index) const
{
    const QString code = entryCode();
    if (index > 0 && index == current_ && code == CleanEquationText(codeTag_))
        return gTask.Equations.Code.value(index);
    if (code == QLatin1String("0"))
        return code;
    QString stored;
    ToStoredForm(code, stored);
    return stored;
}

// Copies the entry into the task without checking it; IsCurrUDEOK, IsLastUDEOK or FullyDefUDE has
// to come first. An index out of range is ignored. The tags are not renewed here;
// lstEquation_Click and Move do that by calling ShowEquation afterwards.
void frmUDE::WriteEntryInto(int index)
{
    EquationList& e = gTask.Equations;
    if (index < 1 || index > e.Count || index >= e.Name.size())
        return;
    const QString code = storedEntryCode(index);
    e.Name[index] = entryName();
    e.Description[index] = txtDesc_->text().trimmed();
    e.Code[index] = code;
    e.Kind[index] = CheckToInteger(kind_, chkInUse_->isChecked());
}

void frmUDE::ClearEntry()
{
    busy_ = true;
    txtName_->clear();
    txtDesc_->clear();
    txtCode_->clear();
    lblUsed_->clear();
    chkInUse_->setChecked(false);
    nameTag_.clear();
    codeTag_.clear();
    checkTag_ = false;
    // With 0 the entry belongs to no equation, so storedEntryCode does not reuse an old text and
    // WriteEntryInto(current_) does nothing. busy_ ends as false whatever it was before, so a
    // caller that needs it longer must set it again.
    current_ = 0;
    busy_ = false;
}

void frmUDE::FillTextUDE(const QString& name, int index)
{
    // A name takes precedence over the index. If neither leads to an equation, the entry stays as
    // it was.
    const int i = name.isEmpty() ? index : FindEquationByName(name);
    const EquationList& e = gTask.Equations;
    if (i < 1 || i > e.Count)
        return;
    busy_ = true;
    txtName_->setText(e.Name.value(i));
    txtDesc_->setText(e.Description.value(i));
    txtCode_->setPlainText(ConvertExpression(e.Code.value(i), false));
    chkInUse_->setChecked(GetCheckState(kind_, i));
    busy_ = false;
    // The tags are read back from the controls rather than from the equation, so that later
    // comparisons are made with what the controls really hold, for example after the length limit
    // of the name field.
    nameTag_ = txtName_->text();
    codeTag_ = txtCode_->toPlainText();
    checkTag_ = chkInUse_->isChecked();
    current_ = i;
}

void frmUDE::ShowEquation(int index)
{
    FillTextUDE(QString(), index);
    // The function's first user: its assignments must go before it can.
    if (kind_ == kUdePreprocessing || kind_ == kUdePostprocessing)
        lblUsed_->setText(FunctionUserText(index));
    // GetCheckState answers false for post-processing functions. For them the box, hidden in that
    // mode, is ticked here, while a pre-processing function follows its Kind.
    if (kind_ != kUdeModel)
        chkInUse_->setChecked(gTask.Equations.Kind.value(index) != kEquationPreprocessingUnused);
    // Read once more because the line above may have changed the box after FillTextUDE took its
    // tag.
    checkTag_ = chkInUse_->isChecked();
    SetControlStates();
}

// Selects a row without running lstEquation_Click, so the entry is neither checked nor replaced;
// the caller loads it if needed. An unknown name clears the selection, which AddUDE and
// SetControlStates read as no equation selected.
void frmUDE::SelectSilently(const QString& name)
{
    const QSignalBlocker block(lstEquation_);
    const int row = RowOf(lstEquation_, name);
    if (row >= 0)
        lstEquation_->setCurrentRow(row);
    else
        lstEquation_->setCurrentRow(-1);
}

void frmUDE::RenameListItem(const QString& oldName, const QString& newName)
{
    // The item keeps its row even in a list sorted by name; the order is renewed at the next
    // FillLists.
    const int row = RowOf(lstEquation_, oldName);
    if (row >= 0)
        lstEquation_->item(row)->setText(newName);
    MeasureUDE();
}

void frmUDE::Warn(int text, const QString& title)
{
    MsgBox(T(text), MsgButtons::Ok, MsgIcon::Exclamation, title);
}

QString frmUDE::NameTitle(const QString& name, const QString& desc) const
{
    return T(229) + u' ' + Quoted(name) + QStringLiteral(": ") + desc;
}

void frmUDE::Code_Append(const QString& text)
{
    QTextCursor cursor = txtCode_->textCursor();
    const int start = cursor.selectionStart();
    // A selection is replaced: marked from 4 to 7, it goes in as start 4 and length 3. Without one
    // the length is 0 and the token is inserted at the caret.
    const TextInsertion result = InsertToken(txtCode_->toPlainText(), start, cursor.selectionEnd() - start, text);
    txtCode_->setPlainText(result.text);
    cursor = txtCode_->textCursor();
    // setPlainText moves the caret to the start, so it is put where InsertToken wants it and the
    // next token follows on.
    cursor.setPosition(result.caret);
    txtCode_->setTextCursor(cursor);
    txtCode_->setFocus();
}

void frmUDE::SetControlStates()
{
    const bool readOnly = IsReadOnlyMode();
    const bool hasCode = !txtCode_->toPlainText().trimmed().isEmpty();
    const int row = selectedRow();
    const bool selected = row >= 0;
    const int count = lstEquation_->count();
    pctUpper_->setEnabled(!readOnly);
    cmdCheck_->setEnabled(hasCode);
    cmdCalc_->setEnabled(hasCode);
    // The second calculation button also needs a solved task, since it asks cmdCalc_Click for
    // measured values.
    cmdCalcC_->setEnabled(hasCode && gTask.Solved != 0);
    const bool canAdd = gTask.Equations.Count < gLimits.MaxEquations && !readOnly;
    cmdAdd_->setEnabled(canAdd);
    cmdUp_->setVisible(kind_ == kUdePostprocessing);
    cmdDown_->setVisible(kind_ == kUdePostprocessing);
    cmdUp_->setEnabled(selected && row > 0 && canAdd);
    cmdDown_->setEnabled(selected && row < count - 1 && canAdd);
    chkInUse_->setVisible(kind_ == kUdePreprocessing || kind_ == kUdeModel);
    // In GuiModeVariant the name and text of a model equation are locked, but its active flag can
    // still be switched and undone; GuiModeViewOnly locks these too.
    if (kind_ == kUdeModel) {
        cmdUndo_->setEnabled(gGuiMode != GuiModeViewOnly);
        chkInUse_->setEnabled(gGuiMode != GuiModeViewOnly);
    } else {
        cmdUndo_->setEnabled(!readOnly);
        chkInUse_->setEnabled(!readOnly);
    }
    lblUsed_->setVisible(kind_ != kUdeModel);
    cmdInfo_->setVisible(kind_ == kUdePreprocessing || kind_ == kUdePostprocessing);
    cmdInfo_->setEnabled(selected);
    if (kind_ == kUdeReportTemplate) {
        // Only a function written since the editor opened can be edited.
        const bool isNew = !openingNames_.contains(selectedName().toUpper());
        // The name stays closed for new functions as well. That keeps openingNames_ valid, since a
        // renamed function would pass for a new one.
        txtName_->setEnabled(false);
        txtDesc_->setEnabled(isNew);
        txtCode_->setEnabled(isNew);
        cmdDelete_->setEnabled(isNew && selected);
        cmdClip_->setVisible(true);
        cmdClip_->setEnabled(selected);
    } else {
        txtName_->setEnabled(!readOnly);
        txtDesc_->setEnabled(!readOnly);
        txtCode_->setEnabled(!readOnly);
        cmdDelete_->setEnabled(!readOnly && selected);
        cmdClip_->setVisible(false);
    }
    okButton()->setEnabled(kind_ != kUdeReportTemplate);
    cmdExcel_->setEnabled(kind_ != kUdeReportTemplate);
}

// ---- Checks ---------------------------------------------------------------

bool frmUDE::CheckCodeText(const QString& text, bool silent)
{
    // Runs three tests, and the first that fails gives the message: decimal commas, syntax, then
    // names unknown to the task. silent leaves out only the message of success; errors are shown
    // in either case. The converted text is dropped, as storedEntryCode makes its own.
    QString title = lblEquation_->text();
    if (!txtName_->text().isEmpty())
        title += QStringLiteral(": ") + txtName_->text();
    const QString code = CleanEquationText(text);
    QString error = GetDecimalCommaWarning(code);
    if (error.isEmpty())
        error = CheckEquationSyntax(code);
    // A name that the task does not know would be stored as written: refused.
    QString stored;
    QString unknown;
    if (error.isEmpty() && !ToStoredForm(code, stored, &unknown))
        error = unknown;
    if (!error.isEmpty()) {
        MsgBox(T(1654) + QStringLiteral(": \n") + error, MsgButtons::Ok, MsgIcon::Critical, title);
        return false;
    }
    if (!silent)
        MsgBox(T(1653), MsgButtons::Ok, MsgIcon::Information, title);
    return true;
}

void frmUDE::cmdCheck_Click()
{
    if (!CheckCodeText(txtCode_->toPlainText(), false))
        txtCode_->setFocus();
}

bool frmUDE::IsCurrUDEOK()
{
    // Decides whether the entry may be left for another row. It does more than check: a changed
    // name is carried into the task and the list, and an entry without a selected row is added as
    // an equation. On false a message has been shown and the entry still holds the text. Before
    // activation it just loads the selected row.
    if (!activated_) {
        if (selectedRow() >= 0)
            FillTextUDE(selectedName(), 0);
        return true;
    }
    const QString old = nameTag_;
    const QString name = entryName();
    const QString sel = selectedName();
    // A failed check goes back to the entry's own item.
    const auto back = [this] { SelectSilently(gTask.Equations.Name.value(current_)); };
    if (name.isEmpty()) {
        Warn(230, T(229));
        back();
        txtName_->setFocus();
        return false;
    }
    // Names are unique across the editor kinds, so one used in another list is refused and the old
    // name put back.
    if (ListHolds(lstEquation2_, name)) {
        Warn(233, NameTitle(name, GetTypeDesc(name)));
        back();
        txtName_->setText(old);
        txtName_->setFocus();
        return false;
    }
    if (lstEquation_->count() > 0 && name != old) {
        const int existing = FindEquationByName(name);
        // Finding the entry's own equation is no conflict. This happens when the names differ in
        // letter case alone, because the search ignores case.
        if (existing > 0 && existing != current_) {
            back();
            Warn(233, NameTitle(sel, GetFormDesc(std::min(kind_, 2))));
            txtName_->setFocus();
            return false;
        }
        const QString before = gTask.Equations.Name.value(current_);
        if (current_ > 0 && before != name) {
            // Both are renamed before the text is checked. If that check then fails, back() looks
            // for the task's name in the list and needs to find it there.
            RenameUserEquation(before, name);
            RenameListItem(before, name);
        }
    }
    if (entryCode().isEmpty()) {
        Warn(232, T(229) + u' ' + Quoted(name) + QStringLiteral(": "));
        back();
        txtCode_->setFocus();
        return false;
    }
    if (!CheckCodeText(txtCode_->toPlainText(), true)) {
        back();
        txtCode_->setFocus();
        return false;
    }
    // A selected row means that the equation already exists, and the caller writes the entry.
    // Without a row it is added here; storedEntryCode(0) converts the text afresh.
    if (selectedRow() >= 0)
        return true;
    int index = 0;
    AddUserEquation(name, txtDesc_->text().trimmed(), storedEntryCode(0), CheckToInteger(kind_, chkInUse_->isChecked()),
                    index);
    return true;
}

void frmUDE::lstEquation_Click()
{
    if (busy_)
        return;
    // Read before the check, because a failed check selects the entry's own row again and the
    // clicked name would be lost.
    const QString clicked = selectedName();
    if (!IsCurrUDEOK()) {
        // A click selects the item after this handler: the entry's own item
        // is selected again once the click is over.
        QTimer::singleShot(0, this, [this] { SelectSilently(gTask.Equations.Name.value(current_)); });
        Beep();
        return;
    }
    // Going from A to B, the entry still holds A here: A is written into its equation first and
    // then B is loaded. If both names are the same, as when the first row is loaded at opening,
    // nothing is written.
    const QString name = entryName();
    const int entryIndex = FindEquationByName(name);
    if (name != clicked && entryIndex > 0)
        WriteEntryInto(entryIndex);
    const int index = FindEquationByName(clicked);
    if (index > 0)
        ShowEquation(index);
}

bool frmUDE::IsLastUDEOK()
{
    // Settles the entry that is open at the end, without a change of row: it is checked, renamed
    // or added if needed, and written into the task. False means that the user has something to
    // correct. An empty name with no selection leaves nothing to keep and passes.
    const QString name = entryName();
    const QString sel = selectedName();
    if (name.isEmpty() && sel.isEmpty())
        return true;
    if (name.isEmpty()) {
        Warn(230, T(229));
        txtName_->setFocus();
        return false;
    }
    const QString title = NameTitle(name, GetTypeDesc(name));
    // A name that differs from the selected one is a rename if it is free, and is done only after
    // the user agrees. If another equation bears it, the old name comes back. If it is the entry's
    // own equation, it passes.
    if (!sel.isEmpty() && sel != name) {
        const int existing = FindEquationByName(name);
        if (existing == 0) {
            const QString question = T(284) + u' ' + sel + u'\n' + T(225) + u' ' + name + QStringLiteral("\n\n") + T(1743);
            if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) != MsgAnswer::Yes) {
                txtName_->setText(nameTag_);
                return false;
            }
            RenameUserEquation(sel, name);
            RenameListItem(sel, name);
            nameTag_ = name;
        } else if (existing != current_) {
            Warn(233, title);
            txtName_->setText(nameTag_);
            return false;
        }
    } else if (sel.isEmpty() && FindEquationByName(name) > 0) {
        Warn(233, title);
        return false;
    }
    if (entryCode().isEmpty()) {
        Warn(232, title);
        txtCode_->setFocus();
        return false;
    }
    if (!CheckCodeText(txtCode_->toPlainText(), true)) {
        txtCode_->setFocus();
        return false;
    }
    if (sel.isEmpty())
        AddUDE();
    // Searched again after a possible add; if the equation could not be added, 0 comes back and
    // the entry counts as not settled.
    const int index = FindEquationByName(name);
    if (index == 0)
        return false;
    WriteEntryInto(index);
    return true;
}

// ---- List operations ------------------------------------------------------

bool frmUDE::FullyDefUDE(QString& name, QString& description, QString& code)
{
    // The results are filled in even when the check fails, and code is in display form. AddUDE
    // uses them only after true.
    name = entryName();
    description = txtDesc_->text().trimmed();
    code = entryCode();
    if (name.isEmpty()) {
        Warn(230, T(229));
        txtName_->setFocus();
        return false;
    }
    if (code.isEmpty()) {
        Warn(232, T(229) + u' ' + Quoted(name) + u':');
        txtCode_->setFocus();
        return false;
    }
    if (!CheckCodeText(code, true)) {
        txtCode_->setFocus();
        return false;
    }
    return true;
}

bool frmUDE::AddUDE()
{
    // Adds an equation, or takes over what was typed first. False means that a rename or a new
    // entry was stored but no blank equation follows yet; cmdAdd_Click then calls again. After a
    // warning or a No the answer is true, so that the user is not asked twice.
    const int k = NewEquationKind(kind_);
    const int n = CountUsedUDE(kind_);
    QString name;
    QString description;
    QString code;
    // In an empty list a blank entry will do: the name becomes the first free one and the text
    // "0". Once equations exist, the entry has to be complete before the next is added.
    if (n > 0) {
        if (!FullyDefUDE(name, description, code))
            return true;
    } else {
        name = entryName();
        if (name.isEmpty())
            name = FreeEquationName(kind_);
        description = txtDesc_->text().trimmed();
        code = entryCode();
        if (code.isEmpty())
            code = QStringLiteral("0");
    }
    if (ListHolds(lstEquation2_, name)) {
        Warn(233, NameTitle(name, GetTypeDesc(name)));
        txtName_->setText(nameTag_);
        txtName_->setFocus();
        return true;
    }
    const QString sel = selectedName();
    bool finished = true;
    QString shown = name;
    if (!sel.isEmpty()) {
        if (sel == name) {
            // The entry is kept and a blank numbered equation follows it.
            WriteEntryInto(current_ > 0 ? current_ : FindEquationByName(name));
            shown = FreeEquationName(kind_);
            int index = 0;
            AddUserEquation(shown, QString(), QStringLiteral("0"), k, index);
            FillLists();
            if (index > 0)
                FillTextUDE(QString(), index);
            lblUsed_->clear();
        } else if (!ListHolds(lstEquation_, name)) {
            const QString question = T(284) + u' ' + sel + u'\n' + T(225) + u' ' + name + QStringLiteral("\n\n") + T(1743);
            if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) != MsgAnswer::Yes) {
                txtName_->setText(sel);
                txtName_->setFocus();
                return true;
            }
            RenameUserEquation(sel, name);
            FillLists();
            nameTag_ = name;
            // The second call finds the selected name equal to the typed one, stores the entry and
            // appends the blank equation: UDF1 renamed to ABC leaves ABC and a new numbered
            // function.
            finished = false;
        } else {
            const QString question = T(233) + u'\n' + T(892);
            if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, NameTitle(name, GetFormDesc(std::min(kind_, 2))))
                != MsgAnswer::Yes) {
                txtName_->setFocus();
                return true;
            }
            // The typed name belongs to another equation of this list. After a Yes that equation
            // takes over the description and text of the entry, while the selected one keeps what
            // the task holds for it.
            const int index = FindEquationByName(name);
            EquationList& e = gTask.Equations;
            e.Description[index] = description;
            // current_ still points at the selected equation here, so 0 is passed to have the
            // typed text converted.
            e.Code[index] = code == QLatin1String("0") ? code : storedEntryCode(0);
            e.Kind[index] = kind_ == kUdeModel ? CheckToInteger(kind_, chkInUse_->isChecked()) : k;
            // From here the entry belongs to the overwritten equation, and the tags are renewed to
            // match.
            current_ = index;
            nameTag_ = name;
            codeTag_ = txtCode_->toPlainText();
        }
    } else {
        int index = 0;
        const QString stored = code == QLatin1String("0") ? code : storedEntryCode(0);
        AddUserEquation(name, description, stored, k, index);
        FillLists();
        // n was counted before the add, so 0 means that this is the first equation of the list. It
        // is loaded, and no blank one follows.
        if (n == 0) {
            if (index > 0)
                FillTextUDE(QString(), index);
        } else {
            current_ = index;
            finished = false;
        }
    }
    // The entry is already in place. An ordinary selection would run lstEquation_Click and check
    // and write it again.
    SelectSilently(shown);
    if (txtName_->isEnabled())
        txtName_->setFocus();
    TaskListsChanged();
    return finished;
}

void frmUDE::cmdAdd_Click()
{
    if (!AddUDE())
        AddUDE();
}

void frmUDE::cmdDelete_Click()
{
    // Emptied fields get their loaded values back, so that the entry is whole again if the
    // deletion is refused or answered with No.
    if (txtName_->text().isEmpty())
        txtName_->setText(nameTag_);
    if (txtCode_->toPlainText().isEmpty())
        txtCode_->setPlainText(codeTag_);
    const QString sel = selectedName();
    if (sel.isEmpty()) {
        Beep();
        return;
    }
    const QString target = sel.trimmed().toUpper();
    const int index = FindEquationByName(target);
    // A function in use is not deleted, since its user would refer to nothing; the message names
    // the first user found. Model equations have no users and skip this.
    if (kind_ != kUdeModel) {
        const QString user = FunctionUserText(index, false);
        if (!user.isEmpty()) {
            const QString text = T(1101) + QStringLiteral(" '") + target + QStringLiteral("': ") + user + u'\n' + T(865);
            MsgBox(text, MsgButtons::Ok, MsgIcon::Exclamation, GetFormCaption(false, true));
            return;
        }
    }
    const QString question = T(kind_ == kUdeModel ? 2278 : 581) + target + QStringLiteral("' ?");
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormDesc(std::min(kind_, 2)) + u':')
        != MsgAnswer::Yes)
        return;
    // Kept before the list is rebuilt, which clears the selection.
    const int row = selectedRow();
    DeleteUserEquation(index);
    // The entry is emptied at once, because current_ would otherwise go on pointing at the deleted
    // equation's index.
    ClearEntry();
    FillLists();
    const int count = lstEquation_->count();
    if (count > 0) {
        // The row that moved up is selected, or the new last one: with 5 rows and row 4 deleted,
        // min(4, 3) gives 3.
        const int next = std::min(row, count - 1);
        const QString name = lstEquation_->item(next)->text();
        SelectSilently(name);
        ShowEquation(FindEquationByName(name));
    }
    TaskListsChanged();
}

void frmUDE::Move(int direction)
{
    const int row = selectedRow();
    const int count = lstEquation_->count();
    // Order matters only for post-processing functions, which are listed as stored; the lists
    // sorted by name could not show a move. Moves past either end are refused as well.
    if (kind_ != kUdePostprocessing || count == 0 || row < 0 || row + direction < 0 || row + direction >= count) {
        Beep();
        return;
    }
    // The entry is settled first, so that what was typed moves with it.
    if (!IsCurrUDEOK()) {
        Beep();
        return;
    }
    WriteEntryInto(current_);
    // Rows are translated into equation indexes, as functions of other kinds may lie between. With
    // functions at 4, 7 and 9, moving row 2 by -1 swaps the equations 9 and 7.
    const QList<int> order = EquationsOfEditorKind(kind_);
    const int a = order.value(row);
    const int b = order.value(row + direction);
    SwapUserEquations(a, b);
    {
        // The two captions are exchanged in place, and the blocker keeps the new row from running
        // lstEquation_Click.
        const QSignalBlocker block(lstEquation_);
        const QString moved = lstEquation_->item(row)->text();
        lstEquation_->item(row)->setText(lstEquation_->item(row + direction)->text());
        lstEquation_->item(row + direction)->setText(moved);
        lstEquation_->setCurrentRow(row + direction);
    }
    // After the swap the moved equation has index b. Loading it renews current_, which would
    // otherwise point at its neighbour.
    ShowEquation(b);
}

void frmUDE::cmdUndo_Click()
{
    QString section;
    const bool changed = IsBDTChanged(savedTask(), section);
    if (!changed) {
        Beep();
        return;
    }
    gAppState.TaskModified = changed;
    const QString question = T(894) + u'\n' + T(287);
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, GetFormCaption(false, true)) != MsgAnswer::Yes)
        return;
    // The whole task goes back to its saved state, not just the equations, and the modified flag
    // returns to its saved value with it.
    gTask = savedTask();
    gAppState.TaskModified = gTaskModifiedSaved;
    // What the entry held goes with the other changes.
    ClearEntry();
    // The lists are rebuilt from the restored task, since equations may have come back, vanished
    // or changed their names.
    FillLists();
    if (lstEquation_->count() > 0) {
        SelectSilently(lstEquation_->item(0)->text());
        ShowEquation(FindEquationByName(lstEquation_->item(0)->text()));
    }
    TaskListsChanged();
}

void frmUDE::cmdCalc_Click(bool measured)
{
    // The text is checked first, with a message only on an error, so that nothing faulty reaches
    // the evaluation.
    if (!CheckCodeText(txtCode_->toPlainText(), true))
        return;
    QString result;
    int error = 0;
    // The evaluation works on a copy: the task stays as it is.
    EvaluateEquationText(lblEquation_->text(), txtName_->text(), txtCode_->toPlainText(), kind_ == kUdeModel, measured,
                         result, false, error);
}

void frmUDE::cmdInfo_Click()
{
    const QString sel = selectedName();
    if (sel.isEmpty() || (kind_ != kUdePreprocessing && kind_ != kUdePostprocessing)) {
        Beep();
        return;
    }
    ShowItemUsers(Kind::UDE, FindEquationByName(sel.trimmed().toUpper()));
}

void frmUDE::cmdExcel_Click()
{
    if (kind_ == kUdeReportTemplate)
        return;
    ExportUserEquations(kind_, lblTitle_->text());
}

void frmUDE::cmdClip_Click()
{
    if (!CheckCodeText(txtCode_->toPlainText(), true)) {
        txtCode_->setFocus();
        return;
    }
    QString result;
    int error = 0;
    EvaluateEquationText(lblEquation_->text(), txtName_->text(), txtCode_->toPlainText(), false, true, result, true,
                         error);
    // An empty result means that there is no value to refer to; the clipboard then keeps its
    // content.
    if (result.isEmpty())
        return;
    QGuiApplication::clipboard()->clear();
    // What is copied is the equation text in display form, wrapped as a report-template cell, not
    // the value just calculated.
    QGuiApplication::clipboard()->setText(ReportTemplateCell(txtCode_->toPlainText()));
}

void frmUDE::RenameBoth()
{
    // Carries a changed name over to the equations that share its part before "&". With nameTag_
    // A&T and the new name B&T, A&X and A&E become B&X and B&E, while A&Q stays because just T, X
    // and E are accepted behind the "&". It has to run while nameTag_ still holds the old name.
    const QString newName = entryName();
    const QString head = newName.section(QLatin1Char('&'), 0, 0);
    const QString old = nameTag_;
    const int amp = old.indexOf(QLatin1Char('&'));
    // Without "&", or with nothing behind it, the old name has no related equations.
    if (amp < 0 || amp >= old.size() - 1)
        return;
    const QString pattern = old.left(amp + 1);
    for (int r = 0; r < lstEquation_->count(); ++r) {
        const QString item = lstEquation_->item(r)->text();
        if (item == newName || !item.startsWith(pattern))
            continue;
        const QString suffix = item.mid(pattern.size());
        if (suffix != QLatin1String("T") && suffix != QLatin1String("X") && suffix != QLatin1String("E"))
            continue;
        const QString renamed = head + u'&' + suffix;
        RenameUserEquation(item, renamed);
        lstEquation_->item(r)->setText(renamed);
    }
    MeasureUDE();
}

void ShowUserEquationEditor()
{
    // The form lives for this one run. gEdit.Kind must be set before the call, since fillEditor
    // takes the list to show from it.
    frmUDE form(MainWindowWidget());
    form.run();
}

void registerEquationEditorForms()
{
    // Makes the forms known under their names, so they have to be registered before one is opened
    // by name.
    registerModalForm(QStringLiteral("frmUDE"), ShowUserEquationEditor);
    registerModalForm(QStringLiteral("frmCLimit"), ShowLimitDialog);
    registerEquationWizardForms();
}

}  // namespace voran
