/*
 * Edits the task's heat functions through two linked grids, a list and the coefficients of the
 * selected entry. selectItem turns a zero-based list row into the one-based number current_, which
 * is 0 while nothing is selected, and fillDetails loads the coefficients for it. The edit handlers
 * write through to gTask, using FormCoefficientRows to turn a details row into a coefficient
 * index, so the shown tables and gTask must be changed together. checkEntries tests the names
 * before the coefficients, and acceptEntries tidies the list before working out the modified flag.
 */
#include "ui/editors/heatfunctions/heat_function_editor.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "ui/editors/components/value_variable_row.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/grid_routines.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

const QString kTextFormat = QStringLiteral("@");

QString T(int n) { return GetText(n); }

}  // namespace

frmFunc::frmFunc(QWidget* parent) : TwoGridEditor(parent)
{
    setObjectName(QStringLiteral("frmFunc"));
    grdFunc()->setObjectName(QStringLiteral("grdFunc"));
    grdFunc2()->setObjectName(QStringLiteral("grdFunc2"));

    cmdCalc_ = NamedButton(pane(0), "cmdCalc");
    cmdCalc_->setText(QStringLiteral("\u0192(t)"));
    cmdCalc_->setFixedWidth(32);
    // Beside Add and Delete, above Info.
    auto* listLayout = static_cast<QGridLayout*>(pane(0)->layout());
    // Index 2 puts the button after the first two entries of the side column; a cell without a box
    // layout of its own leaves it uninserted.
    if (auto* side = static_cast<QVBoxLayout*>(listLayout->itemAtPosition(1, 1)->layout()))
        side->insertWidget(2, cmdCalc_);

    QWidget* details = pane(1);
    lblTitle2_ = NamedControl<QLabel>(details, "lblTitle_2");
    detailsLayout()->insertWidget(1, lblTitle2_);
    detailsLayout()->addSpacing(TwipsToPixels(240));
    lblTitle3_ = NamedControl<QLabel>(details, "lblTitle_3");
    lblTitle4_ = NamedControl<QLabel>(details, "lblTitle_4");
    detailsLayout()->addWidget(lblTitle3_);
    detailsLayout()->addWidget(lblTitle4_);
    heat_ = AddValueVariableRow(details, detailsLayout());
    setPaneShares(1, 1);

    grdFunc2()->setCommitHandler([this](EditorGrid& grid) { commitCoefficient(grid); });
    connect(grdFunc(), &EditorGrid::buttonClicked, this, &frmFunc::grdFunc_ButtonClick);
    connect(grdFunc2(), &EditorGrid::buttonClicked, this, &frmFunc::grdFunc2_ButtonClick);
    connect(cmdCalc_, &QPushButton::clicked, this, &frmFunc::cmdCalc_Click);
    connect(heat_.pick, &QPushButton::clicked, this, &frmFunc::cmdHeatVariable_Click);
    // textEdited fires for typing but not for setText, so fillDetails can clear and refill the
    // field without writing back to the task.
    connect(heat_.value, &QLineEdit::textEdited, this, &frmFunc::heatEdited);
}

QSize frmFunc::sizeHint() const
{
    return {TwipsToPixels(13500), TwipsToPixels(7500)};
}

int frmFunc::findItemIndex(const QString& name) const
{
    return FindVariableIndex(Kind::F, name);
}

void frmFunc::fillEditor()
{
    fillFunctionList();
    fillDetails(0, QString());
    selectItem(-1);
    okButton()->setEnabled(gGuiMode != GuiModeViewOnly);
}

void frmFunc::fillFunctionList()
{
    functions_ = GetHeatFunctionTable();
    // The grid is given the address of the member, so the table is replaced in place and has to
    // live as long as the grid uses it.
    grdFunc()->setTable(&functions_);
    DescGridColumns(grdFunc(), functions_, GridKind::SecondGrid, kFuncColumns);
    grdFunc()->setKind(GridKind::Functions);
    // The form is only ever set through the picker.
    grdFunc()->setColumnDefault(kFuncForm, QStringLiteral("1"));
    grdFunc()->setColumnButton(kFuncForm, true);
    grdFunc()->setColumnLocked(kFuncForm, true);
    grdFunc()->setApproxCount(functions_.Upper1() + 1);
    grdFunc()->refreshRows();
    setColumnFractions(0, {0.2, 0.6, 0.2});
}

// Rebuilds the details grid and the heat row for one function. Function 0 or a blank name leaves
// the heat fields empty and hides their row; otherwise the row appears only for form 1, whose
// extra coefficient has its own field instead of a grid line.
void frmFunc::fillDetails(int function, const QString& name)
{
    details_ = GetHeatFunctionDetails(function, name);
    heat_.value->clear();
    heat_.variable->clear();
    const bool shown = function != 0 && !name.trimmed().isEmpty();
    if (shown) {
        heat_.value->setText(CStrNumber(gTask.HeatFunctions.Coef.At(function, kHeatCoefficient)));
        // CoefVar holds the number of an auxiliary variable, which is turned into its name for
        // display.
        heat_.variable->setText(
            ValueAt(gTask.Auxiliaries.Name, gTask.HeatFunctions.CoefVar.At(function, kHeatCoefficient)));
    }
    grdFunc2()->setTable(&details_);
    DescGridColumns(grdFunc2(), details_, GridKind::SecondGrid, kDetailColumns);
    grdFunc2()->setKind(GridKind::SecondValues);
    grdFunc2()->setColumnLocked(kDetailCaption, true);
    grdFunc2()->setColumnLocked(kDetailValue, false);
    grdFunc2()->setColumnAlignment(kDetailValue, Qt::AlignRight | Qt::AlignVCenter);
    grdFunc2()->setColumnDefault(kDetailValue, QStringLiteral("0"));
    grdFunc2()->setColumnLocked(kDetailVariable, true);
    grdFunc2()->setColumnButton(kDetailVariable, true);
    grdFunc2()->setFirstEditColumn(kDetailValue);
    grdFunc2()->setApproxCount(ItemRowCount(details_));
    grdFunc2()->refreshRows();
    setColumnFractions(1, {0.4, 0.3, 0.3});
    describeDetailsGrid();
    const bool heatRow = shown && HeatFunctionForm(function) == 1;
    lblTitle3_->setVisible(heatRow);
    lblTitle4_->setVisible(heatRow);
    heat_.setVisible(heatRow);
}

// Called from fillDetails as well as describeForm, because fillDetails sets up the columns anew on
// each selection and the captions have to be put back afterwards.
void frmFunc::describeDetailsGrid()
{
    // Text 456 leads the used-in message ("Auxiliary variable '"): the
    // coefficient column takes the caption of the reaction coefficients.
    grdFunc2()->setColumnCaption(kDetailCaption, T(2196));
    grdFunc2()->setColumnCaption(kDetailValue, T(1626));
    grdFunc2()->setColumnCaption(kDetailVariable, T(833));
}

QString frmFunc::functionTitle(const QString& name) const
{
    return HeatFunctionTitle(name);
}

// Makes the function of a list row current and reloads the details. Row 2 selects function 3; a
// row outside the table, a blank name or a row beyond the task's count leaves current_ at 0, which
// empties the details. The title still shows the row's name if it has one, but gets the form
// description only when current_ is set.
void frmFunc::selectItem(int row)
{
    current_ = 0;
    currentName_.clear();
    if (row >= 0 && row <= functions_.Upper1() && !IsEmptyTable(functions_)) {
        currentName_ = functions_.At(row, kFuncName);
        // The table lists the functions in task order, so a name typed twice
        // still edits the function of its own row.
        if (!currentName_.trimmed().isEmpty() && row + 1 <= gTask.HeatFunctions.Count)
            current_ = row + 1;
    }
    fillDetails(current_, currentName_);
    QString title = currentName_.isEmpty() ? T(133) + QStringLiteral(": ") : currentName_ + QStringLiteral(": ");
    if (current_ > 0)
        title += FormDescription(HeatFunctionForm(current_));
    titleLabel(1)->setText(title);
}

void frmFunc::describeForm()
{
    TwoGridEditor::describeForm();
    setTitleText(T(2198).isEmpty() ? QStringLiteral("Heat functions") : T(2198));
    titleLabel(0)->setText(T(875));
    lblTitle2_->setText(T(1840) + GetKindUnit(QuantityCode::F, true));
    lblTitle3_->setText(T(2197) + QLatin1Char(' '));
    lblTitle4_->setText(T(205) + QStringLiteral(" [kJ/kg]"));
    heat_.caption->setText(GetText(201, 0));
    cmdCalc_->setToolTip(T(1856));
    heat_.pick->setToolTip(T(833));
    grdFunc()->setColumnCaption(kFuncName, T(781));
    grdFunc()->setColumnCaption(kFuncDescription, T(124));
    grdFunc()->setColumnCaption(kFuncForm, T(997));
    describeDetailsGrid();
    setHelpContextId(28);
}

void frmFunc::activateEditor()
{
    grdFunc()->setFocus();
    if (IsEmptyTable(functions_))
        return;
    // A negative current row, meaning no cell is selected yet, becomes row 0.
    const int row = std::max(grdFunc()->currentRow(), 0);
    grdFunc()->setCurrentCell(row, 0);
    selectItem(row);
}

// Copies a committed list cell from functions_ to the function numbered row + 1. A row without a
// counterpart in the task is ignored.
void frmFunc::listCellCommitted(int row, int column)
{
    const int function = row + 1;
    HeatFunctionList& h = gTask.HeatFunctions;
    if (function < 1 || function > h.Count)
        return;
    // A function typed into the empty list takes the form its row shows.
    if (HeatFunctionForm(function) == 0 && h.Coef.Contains(function, 0))
        h.Coef(function, 0) = LeadingValue(functions_.At(row, kFuncForm));
    if (column == kFuncName) {
        h.Name[function] = functions_.At(row, kFuncName);
        // The details title and the heat row depend on the name, so a rename selects the row
        // again; a new description needs no reload.
        selectItem(row);
    } else if (column == kFuncDescription) {
        h.Description[function] = functions_.At(row, kFuncDescription);
    }
}

// Takes a typed constant into both the details table and the task. Only the value column accepts
// typing, so a commit elsewhere beeps and changes nothing.
void frmFunc::commitCoefficient(EditorGrid& grid)
{
    const int row = grid.currentRow(), column = grid.currentColumn();
    if (column != kDetailValue) {
        Beep();
        return;
    }
    const QList<CoefficientRow> rows = FormCoefficientRows(HeatFunctionForm(current_));
    if (current_ < 1 || row < 0 || row >= rows.size())
        return;
    const QString text = grid.cellText();
    // The change flag is raised only when the text differs, so leaving a cell unaltered does not
    // count as an edit.
    if (details_.At(row, kDetailValue) != text) {
        details_(row, kDetailValue) = text;
        gGridChanged = -1;
    }
    // The table keeps the text as typed while the task gets its numeric value. The index comes
    // from the form's row list, as the grid row need not equal the coefficient's position.
    gTask.HeatFunctions.Coef(current_, rows[row].k) = LeadingValue(text);
}

void frmFunc::heatEdited(const QString& text)
{
    // Input is ignored while gBusy is set or when no function of the task is current.
    if (gBusy || current_ < 1 || current_ > gTask.HeatFunctions.Count)
        return;
    gTask.HeatFunctions.Coef(current_, kHeatCoefficient) = LeadingValue(text);
}

// Adds a function and gives it form 1 without variables. appendListItem has to have counted the
// new entry already, since h.Count serves as its number; a negative row means nothing was added.
void frmFunc::cmdAdd_Click()
{
    const int row = appendListItem(kFuncColumns);
    if (row < 0)
        return;
    // A new function has form 1.
    HeatFunctionList& h = gTask.HeatFunctions;
    h.Coef(h.Count, 0) = 1;
    h.CoefVar(h.Count, 0) = 0;
    GridModel* model = grdFunc()->gridModel();
    // Only blank cells take the column defaults, so text already put there by appendListItem
    // survives. The form cell thereby shows the same 1 that was stored above.
    for (int c = 0; c < kFuncColumns && c < model->columnCount(); ++c)
        if (functions_(row, c).trimmed().isEmpty())
            functions_(row, c) = model->column(c).defaultValue;
    showListRow(row, 0);
}

void frmFunc::cmdDelete_Click()
{
    deleteListItem();
}

void frmFunc::cmdInfo_Click()
{
    if (current_ < 1) {
        Beep();
        return;
    }
    ShowItemUsers(Kind::F, current_);
}

// Evaluates the current function at a temperature variable chosen by the user. It needs at least
// one function and one temperature, and ends quietly if the picker is cancelled or the choice
// matches no temperature.
void frmFunc::cmdCalc_Click()
{
    if (IsEmptyTable(functions_) || gTask.Temperatures.Count < 1)
        return;
    if (current_ < 1) {
        Beep();
        return;
    }
    QString chosen;
    if (!AskPicker(PickCode::T, testTemperature_, chosen))
        return;
    const int temperature = chosen.trimmed().isEmpty() ? 0 : FindVariableIndex(Kind::T, chosen);
    if (temperature < 1 || temperature > gTask.Temperatures.Count)
        return;
    const HeatFunctionTest test = TestHeatFunction(current_, temperature);
    const QString title = T(246) + QLatin1Char(' ') + currentName_ + QLatin1Char(':');
    if (test.failed)
        ShowError(test.text, title);
    else
        ShowInfo(test.text, title);
    // Remembered once a test has run, even a failed one, so that the next picker starts from the
    // same variable.
    testTemperature_ = chosen;
}

// Lets the user pick the form of a list row. Clicks in other columns, or on rows without a
// function in the task, are ignored.
void frmFunc::grdFunc_ButtonClick(int row, int column)
{
    if (column != kFuncForm || row < 0 || row > functions_.Upper1() || IsEmptyTable(functions_)
        || row + 1 > gTask.HeatFunctions.Count)
        return;
    QString chosen;
    if (!AskPicker(PickCode::FTP, functions_.At(row, kFuncForm).trimmed(), chosen))
        return;
    functions_(row, kFuncForm) = chosen;
    RefreshGridRows(grdFunc(), functions_);
    // Element 0 of the coefficients holds the form number. It must be stored before selectItem
    // below, because fillDetails reads the form from the task to decide on the heat row.
    gTask.HeatFunctions.Coef(row + 1, 0) = LeadingValue(chosen);
    gTask.HeatFunctions.CoefVar(row + 1, 0) = 0;
    gGridChanged = -1;
    // The coefficients of the new form are shown at once.
    selectItem(row);
}

void frmFunc::grdFunc2_ButtonClick(int row, int column)
{
    const QList<CoefficientRow> rows = FormCoefficientRows(HeatFunctionForm(current_));
    if (column != kDetailVariable || current_ < 1 || row < 0 || row >= rows.size())
        return;
    QString chosen;
    if (!AskPicker(PickCode::VStar, details_.At(row, kDetailVariable), chosen))
        return;
    details_(row, kDetailVariable) = chosen;
    // An empty choice removes the link by storing 0; otherwise the chosen name is stored as its
    // variable number.
    gTask.HeatFunctions.CoefVar(current_, rows[row].k) =
        chosen.isEmpty() ? 0 : FindVariableIndex(Kind::V, chosen);
    RefreshGridRows(grdFunc2(), details_);
    gGridChanged = -1;
}

void frmFunc::cmdHeatVariable_Click()
{
    if (current_ < 1 || current_ > gTask.HeatFunctions.Count)
        return;
    QString chosen;
    if (!AskPicker(PickCode::VStar, heat_.variable->text(), chosen))
        return;
    heat_.variable->setText(chosen);
    // The heat row always belongs to the same coefficient, so a fixed index is used here instead
    // of the row list of the form.
    gTask.HeatFunctions.CoefVar(current_, kHeatCoefficient) =
        chosen.isEmpty() ? 0 : FindVariableIndex(Kind::V, chosen);
    gGridChanged = -1;
}

// Selects the row in the list first, so that the details already belong to the refused function
// when the second page opens.
void frmFunc::showRefusedFunction(int row)
{
    gGridRow = row;
    ShowGridRow(grdFunc(), row, functions_.Upper1());
    grdFunc()->setCurrentCell(row, 0);
    selectItem(row);
    RefreshGridRows(grdFunc(), functions_);
    selectPage(1);
}

bool frmFunc::showFault(const HeatFunctionFault& fault)
{
    switch (fault.control) {
    case HeatFunctionControl::Coefficients:
        MsgBox(fault.message, MsgButtons::Ok, MsgIcon::Question, fault.title);
        showRefusedFunction(fault.row);
        break;
    case HeatFunctionControl::FirstCoefficient:
        ShowError(fault.message, fault.title);
        showRefusedFunction(fault.row);
        // The cell is chosen after showRefusedFunction, since that call refills the details grid.
        grdFunc2()->setCurrentCell(0, kDetailValue);
        grdFunc2()->setFocus();
        break;
    }
    return false;
}

// Stops at the first fault, shows it and returns false. The case of a lone item is tested first,
// and the general name check is skipped for an empty list.
bool frmFunc::checkEntries()
{
    if (const std::optional<GridNameFault> fault = CheckLoneItemName(gTask.HeatFunctions.Count, functions_, kFuncName)) {
        ShowError(fault->message);
        ShowGridRow(grdFunc(), 0, functions_.Upper1());
        grdFunc()->setCurrentCell(0, 0);
        grdFunc()->setFocus();
        return false;
    }
    if (gTask.HeatFunctions.Count > 0 && !IsGridNamesOK(grdFunc(), functions_, kFuncName))
        return false;
    if (const std::optional<HeatFunctionFault> fault = CheckHeatFunctionCoefficients(functions_))
        return showFault(*fault);
    return true;
}

void frmFunc::acceptEntries()
{
    // Tidying comes before the comparison with the saved task, so the modified flag reflects the
    // values that are actually kept.
    TidyHeatFunctions();
    QString label;
    gAppState.TaskModified = IsBDTChanged(savedTask(), label);
}

// Builds two sheets, one listing where each function is used and one with the function data.
// Without functions there is nothing to print and the list is empty.
QList<ExcelSheet> frmFunc::printSheets()
{
    if (gTask.HeatFunctions.Count < 1)
        return {};
    const GridModel* list = grdFunc()->gridModel();
    QStringList captions;
    for (int c = 0; c < kFuncColumns; ++c)
        captions.append(list->column(c).caption);
    QList<QStringList> items;
    for (int r = 0; r < ItemRowCount(functions_); ++r)
        items.append({functions_.At(r, kFuncName), functions_.At(r, kFuncDescription)});
    ExcelSheet use;
    use.name = QStringLiteral("Use");
    use.title = T(875) + QStringLiteral(" - ") + T(2277);
    // The five titles match the width of 5 given to the formats and to TableFromRows; a column
    // added to one has to be added to all.
    use.columnTitles = {captions[kFuncName], captions[kFuncDescription], T(2277), T(781), T(1141)};
    use.columnFormats = QStringList(5, kTextFormat);
    // The users table is built row by row and then rearranged for the sheet, as is the function
    // data below.
    use.table = ColumnMajorTable(TableFromRows(GetUsersTable(Kind::F, items), 5));

    const HeatFunctionSheet data = GetFuncArray(captions);
    ExcelSheet functions;
    functions.title = titleLabel(0)->text();
    functions.name = GetText(875, 0);
    functions.columnTitles = data.captions;
    functions.columnFormats = data.formats;
    functions.table = ColumnMajorTable(data.table);
    return {use, functions};
}

void ShowHeatFunctionEditor()
{
    // The editor lives on the stack, so its tables and grids last until run returns.
    frmFunc form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
