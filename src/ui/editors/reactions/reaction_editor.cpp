#include "ui/editors/reactions/reaction_editor.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "editing/editing.h"
#include "equations/equations.h"
#include "ui/editors/components/value_variable_row.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/grid_routines.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

namespace {

const QString kTextFormat = QStringLiteral("@");

QString T(int n) { return GetText(n); }

}  // namespace

frmReac::frmReac(QWidget* parent) : TwoGridEditor(parent)
{
    setObjectName(QStringLiteral("frmReac"));
    grdReac()->setObjectName(QStringLiteral("grdReac"));
    grdReac2()->setObjectName(QStringLiteral("grdReac2"));
    QWidget* details = pane(1);
    lblTitle2_ = NamedControl<QLabel>(details, "lblTitle_2");
    lblTitle2_->setText(QStringLiteral("Positive for reactanct"));
    detailsLayout()->insertWidget(1, lblTitle2_);

    cmdCalc_ = NamedButton(details, "cmdCalc");
    cmdCalc_->setText(QStringLiteral("Calc. [KMOL] -> [KG]"));
    cmdUndo_ = NamedButton(details, "cmdUndo");
    cmdUndo_->setText(QStringLiteral("Undo"));
    auto* convert = new QHBoxLayout;
    convert->addWidget(cmdCalc_, 2);
    convert->addWidget(cmdUndo_, 1);
    detailsLayout()->addLayout(convert);
    detailsLayout()->addSpacing(TwipsToPixels(240));

    lblTitle3_ = NamedControl<QLabel>(details, "lblTitle_3");
    lblTitle4_ = NamedControl<QLabel>(details, "lblTitle_4");
    lblTitle4_->setText(QStringLiteral("Positive for exotermic reaction"));
    detailsLayout()->addWidget(lblTitle3_);
    detailsLayout()->addWidget(lblTitle4_);
    heat_ = AddValueVariableRow(details, detailsLayout());
    setPaneShares(1, 1);

    grdReac2()->setCommitHandler([this](EditorGrid& grid) { commitCoefficient(grid); });
    connect(grdReac2(), &EditorGrid::buttonClicked, this, &frmReac::grdReac2_ButtonClick);
    connect(cmdCalc_, &QPushButton::clicked, this, [this] { cmdConvert_Click(true); });
    connect(cmdUndo_, &QPushButton::clicked, this, [this] { cmdConvert_Click(false); });
    connect(heat_.pick, &QPushButton::clicked, this, &frmReac::cmdHeatVariable_Click);
    connect(heat_.value, &QLineEdit::textEdited, this, &frmReac::heatEdited);
}

QSize frmReac::sizeHint() const
{
    return {TwipsToPixels(13500), TwipsToPixels(8000)};
}

int frmReac::findItemIndex(const QString& name) const
{
    return FindVariableIndex(Kind::R, name);
}

void frmReac::fillEditor()
{
    // The molar masses that the decision may look up stay in the task
    // whichever way the editor is left: the saved copy is taken again.
    conversion_ = DecideReactionConversion();
    savedCopy() = gTask;
    fillReactionList();
    fillCoefficients(0, QString());
    cmdCalc_->setEnabled(conversion_);
    cmdUndo_->setEnabled(false);
    cmdCalc_->setVisible(conversion_);
    cmdUndo_->setVisible(conversion_);
    converted_ = QList<int>(gTask.Reactions.Count, 0);
    selectItem(-1);
    okButton()->setEnabled(gGuiMode != GuiModeViewOnly);
}

void frmReac::fillReactionList()
{
    reactions_ = GetReactionTable();
    grdReac()->setTable(&reactions_);
    DescGridColumns(grdReac(), reactions_, GridKind::Components, kReacColumns);
    grdReac()->setKind(GridKind::Reactions);
    grdReac()->setApproxCount(reactions_.Upper1() + 1);
    grdReac()->refreshRows();
    setColumnFractions(0, {0.3, 0.7});
}

void frmReac::fillCoefficients(int reaction, const QString& name)
{
    coefficients_ = GetCoefficientTable(reaction, name);
    heat_.value->clear();
    heat_.variable->clear();
    const bool shown = reaction != 0 && gTask.Components.Count != 1 && !name.trimmed().isEmpty();
    if (shown) {
        heat_.value->setText(StrNumber(ValueAt(gTask.Reactions.Heat, reaction)));
        heat_.variable->setText(AuxiliaryName(ValueAt(gTask.Reactions.HeatVar, reaction)));
    }
    grdReac2()->setTable(&coefficients_);
    DescGridColumns(grdReac2(), coefficients_, GridKind::SecondGrid, kCoefColumns);
    grdReac2()->setKind(GridKind::SecondValues);
    grdReac2()->setColumnButton(kCoefVariable, true);
    grdReac2()->setColumnAlignment(kCoefValue, Qt::AlignRight | Qt::AlignVCenter);
    grdReac2()->setColumnDefault(kCoefValue, QStringLiteral("0"));
    grdReac2()->setColumnLocked(kCoefComponent, true);
    grdReac2()->setColumnLocked(kCoefValue, false);
    grdReac2()->setColumnLocked(kCoefVariable, true);
    grdReac2()->setFirstEditColumn(kCoefValue);
    grdReac2()->setApproxCount(gTask.Components.Count);
    grdReac2()->refreshRows();
    setColumnFractions(1, {0.4, 0.3, 0.3});
    describeCoefficientGrid();
    heat_.value->setEnabled(shown);
    heat_.pick->setEnabled(shown);
}

void frmReac::describeCoefficientGrid()
{
    grdReac2()->setColumnCaption(kCoefComponent, T(126));
    grdReac2()->setColumnCaption(kCoefValue, T(2196));
    grdReac2()->setColumnCaption(kCoefVariable, T(833));
}

void frmReac::selectItem(int row)
{
    current_ = 0;
    currentName_.clear();
    if (row >= 0 && row <= reactions_.Upper1() && !IsEmptyTable(reactions_)) {
        currentName_ = reactions_.At(row, kReacName);
        // The table lists the reactions in task order, so a name typed twice
        // still edits the reaction of its own row.
        if (!currentName_.trimmed().isEmpty() && row + 1 <= gTask.Reactions.Count)
            current_ = row + 1;
    }
    fillCoefficients(current_, currentName_);
    const QString tag = titleLabel(1)->property("tag").toString();
    titleLabel(1)->setText(currentName_.isEmpty() ? tag : currentName_ + QStringLiteral(": ") + tag);
    followConversionFlag();
}

void frmReac::followConversionFlag()
{
    if (current_ < 1 || current_ > converted_.size())
        return;
    const bool converted = converted_[current_ - 1] == -1;
    cmdCalc_->setEnabled(conversion_ && !converted);
    cmdUndo_->setEnabled(conversion_ && converted);
}

void frmReac::describeForm()
{
    TwoGridEditor::describeForm();
    setTitleText(T(2195).isEmpty() ? QStringLiteral("Reactions") : T(2195));
    titleLabel(0)->setText(T(140));
    const QString tag = T(138) + QStringLiteral(" [") + GetDefaultUnit(QuantityCode::M, gTask.BalanceBasis)
                        + QLatin1Char(']');
    titleLabel(1)->setProperty("tag", tag);
    titleLabel(1)->setText(currentName_.isEmpty() ? tag : currentName_ + QStringLiteral(": ") + tag);
    lblTitle2_->setText(T(143));
    lblTitle3_->setText(T(137) + GetKindUnit(QuantityCode::RH, true) + QStringLiteral(": "));
    lblTitle4_->setText(T(144));
    heat_.caption->setText(T(923));
    if (conversion_) {
        const QString mass = GetMassUnitByCode(1);
        cmdCalc_->setText(T(2196) + QStringLiteral(" [") + GetMoleUnitByCode(1) + QStringLiteral("] --> [") + mass
                          + QLatin1Char(']'));
        cmdUndo_->setText(T(1719) + QStringLiteral(" [") + mass + QLatin1Char(']'));
        cmdCalc_->setToolTip(T(1856));
        cmdUndo_->setToolTip(T(1856));
    }
    heat_.pick->setToolTip(T(833));
    grdReac()->setColumnCaption(kReacName, T(781));
    grdReac()->setColumnCaption(kReacDescription, T(124));
    describeCoefficientGrid();
    setHelpContextId(26);
}

void frmReac::activateEditor()
{
    // The test is on the components, as the editor always had it: a task
    // without components gets a first reaction, which cancelling keeps.
    if (gTask.Components.Count == 0) {
        cmdAdd_Click();
        gGridChanged = 0;
        savedCopy() = gTask;
    }
    grdReac()->setFocus();
    if (IsEmptyTable(reactions_))
        return;
    const int row = std::max(grdReac()->currentRow(), 0);
    grdReac()->setCurrentCell(row, 0);
    selectItem(row);
}

bool frmReac::runsOkAtOnce() const
{
    return gTask.Components.Count == 1 && reactions_.At(0, kReacName).isEmpty();
}

void frmReac::listCellCommitted(int row, int column)
{
    const int reaction = row + 1;
    ReactionList& r = gTask.Reactions;
    if (reaction < 1 || reaction > r.Count)
        return;
    // A reaction typed into the empty list starts unconverted.
    converted_.resize(r.Count);
    if (column == kReacName) {
        r.Name[reaction] = reactions_.At(row, kReacName);
        currentName_ = r.Name[reaction];
        const QString tag = titleLabel(1)->property("tag").toString();
        titleLabel(1)->setText(currentName_.isEmpty() ? tag : currentName_ + QStringLiteral(": ") + tag);
    } else if (column == kReacDescription) {
        r.Description[reaction] = reactions_.At(row, kReacDescription);
    }
}

void frmReac::commitCoefficient(EditorGrid& grid)
{
    const int row = grid.currentRow(), column = grid.currentColumn();
    if (column != kCoefValue) {
        Beep();
        return;
    }
    const int component = row + 1;
    if (current_ < 1 || component < 1 || component > gTask.Components.Count || IsEmptyTable(coefficients_))
        return;
    const QString text = grid.cellText();
    if (coefficients_.At(row, kCoefValue) != text) {
        coefficients_(row, kCoefValue) = text;
        gGridChanged = -1;
    }
    gTask.Reactions.Coef(current_, component) = LeadingValue(text);
}

void frmReac::heatEdited(const QString& text)
{
    if (gBusy || current_ < 1 || current_ > gTask.Reactions.Count)
        return;
    gTask.Reactions.Heat[current_] = LeadingValue(text);
}

void frmReac::cmdAdd_Click()
{
    const int row = appendListItem(kReacColumns);
    if (row < 0)
        return;
    converted_.resize(gTask.Reactions.Count);
    showListRow(row, 0);
}

void frmReac::cmdDelete_Click()
{
    const int item = deleteListItem();
    if (item < 1)
        return;
    // The flags of the later reactions move up with them.
    if (item <= converted_.size())
        converted_.removeAt(item - 1);
    followConversionFlag();
}

void frmReac::cmdInfo_Click()
{
    if (current_ < 1) {
        Beep();
        return;
    }
    ShowItemUsers(Kind::R, current_);
}

void frmReac::cmdConvert_Click(bool toMass)
{
    if (gBusy || gTask.Reactions.Count < 1 || current_ < 1)
        return;
    selectPage(1);
    // A molar mass that is not positive converts nothing: no coefficient is
    // lost to a factor 0 or made infinite by a division by it.
    if (!conversion_ || !ConvertReactionCoefficients(current_, toMass)) {
        Beep();
        return;
    }
    fillCoefficients(current_, currentName_);
    cmdCalc_->setEnabled(!toMass);
    cmdUndo_->setEnabled(toMass);
    if (current_ <= converted_.size())
        converted_[current_ - 1] = cmdUndo_->isEnabled() ? -1 : 0;
    gGridChanged = -1;
}

void frmReac::grdReac2_ButtonClick(int row, int column)
{
    if (column != kCoefVariable || row < 0 || row > coefficients_.Upper1() || IsEmptyTable(coefficients_)
        || current_ < 1)
        return;
    QString chosen;
    if (!AskPicker(PickCode::VStar, coefficients_.At(row, kCoefVariable), chosen))
        return;
    coefficients_(row, kCoefVariable) = chosen;
    const int variable = chosen.isEmpty() ? 0 : FindVariableIndex(Kind::V, chosen);
    if (gTask.Reactions.CoefVar.Contains(current_, row + 1))
        gTask.Reactions.CoefVar(current_, row + 1) = variable;
    RefreshGridRows(grdReac2(), coefficients_);
    gGridChanged = -1;
}

void frmReac::cmdHeatVariable_Click()
{
    if (current_ < 1 || current_ > gTask.Reactions.Count)
        return;
    QString chosen;
    if (!AskPicker(PickCode::VStar, heat_.variable->text(), chosen))
        return;
    heat_.variable->setText(chosen);
    gTask.Reactions.HeatVar[current_] = chosen.isEmpty() ? 0 : FindVariableIndex(Kind::V, chosen);
    gGridChanged = -1;
}

bool frmReac::checkEntries()
{
    const ReactionList& r = gTask.Reactions;
    if (r.Count > 0) {
        if (const std::optional<GridNameFault> fault = CheckLoneItemName(r.Count, reactions_, kReacName)) {
            ShowError(fault->message);
            ShowGridRow(grdReac(), 0, reactions_.Upper1());
            grdReac()->setCurrentCell(0, 0);
            grdReac()->setFocus();
            return false;
        }
        if (!IsGridNamesOK(grdReac(), reactions_, kReacName))
            return false;
    }
    const std::optional<ReactionFault> fault = CheckReactionBalances(reactions_);
    if (!fault)
        return true;
    MsgBox(fault->message, MsgButtons::Ok, MsgIcon::Question, fault->title);
    ShowGridRow(grdReac(), fault->row, r.Count - 1);
    grdReac()->setCurrentCell(fault->row, 0);
    selectItem(fault->row);
    RefreshGridRows(grdReac(), reactions_);
    selectPage(1);
    return false;
}

void frmReac::acceptEntries()
{
    QString label;
    gAppState.TaskModified = IsBDTChanged(savedTask(), label);
}

QList<ExcelSheet> frmReac::printSheets()
{
    if (gTask.Reactions.Count < 1)
        return {};
    const GridModel* list = grdReac()->gridModel();
    const QString nameCaption = list->column(kReacName).caption;
    const QString descriptionCaption = list->column(kReacDescription).caption;
    QList<QStringList> items;
    for (int r = 0; r < ItemRowCount(reactions_); ++r)
        items.append({reactions_.At(r, kReacName), reactions_.At(r, kReacDescription)});
    ExcelSheet use;
    use.name = QStringLiteral("Use");
    use.title = T(874) + QStringLiteral(" - ") + T(2277);
    use.columnTitles = {nameCaption, descriptionCaption, T(2277), T(781), T(1141)};
    use.columnFormats = QStringList(5, kTextFormat);
    use.table = ColumnMajorTable(TableFromRows(GetUsersTable(Kind::R, items), 5));

    const ReactionSheet data = GetReacArray(nameCaption, descriptionCaption);
    ExcelSheet reactions;
    reactions.title = titleLabel(0)->text();
    reactions.name = GetText(874, 0);
    reactions.columnTitles = data.captions;
    reactions.columnFormats = data.formats;
    reactions.table = ColumnMajorTable(data.table);
    return {use, reactions};
}

void ShowReactionEditor()
{
    frmReac form(QApplication::activeWindow());
    form.run();
}

}  // namespace voran
