// The stream editor while the user types: the flow, concentration, pipe
// and pump grids with what they write at once, the change of the flow basis
// of a hydraulic stream, the concentration basis and the mixture offer.
#include "core/task/task.h"
#include "ui/editors/stream/stream_editor.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "editing/editing.h"
#include "ui/equations/selection/selection_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>

namespace voran {

namespace {

// Bounds the columns that open a picker: 2, 3 and 4.
constexpr int kPipeColumns = 5;

}  // namespace

// ---------------------------------------------------------------------------
// Grids

void frmStrm::focusRateGrid()
{
    if (!grdRate_->isEnabled() || !grdRate_->isVisible())
        return;
    grdRate_->setFocus();
    // A locked name column is skipped, so typing starts in column 1.
    grdRate_->setCurrentCell(0, grdRate_->gridModel()->column(0).locked ? 1 : 0);
}

void frmStrm::rateCommitted(EditorGrid& grid)
{
    const int column = grid.currentColumn();
    if (column < 0)
        return;
    // The text is stored first, because writePumpHead reads the flow from rate_ and not from the
    // task.
    rate_(0, column) = grid.cellText();
    if (column != 3)
        return;
    // The flow goes into the task at once; the saved copy undoes it on cancel.
    double value = 0;
    const int i = gEdit.Index;
    // Text that is no number leaves the task's last flow standing, while the row keeps the text
    // for the checks of OK. The index is 1-based, hence the bound by the list's size.
    if (TryParseNumber(rate_.At(0, 3).trimmed(), value) && i >= 1 && i < gTask.Streams.MeasuredValue.size())
        gTask.Streams.MeasuredValue[i] = value;
    writePumpHead();
}

void frmStrm::concCommitted(EditorGrid& grid)
{
    const int row = grid.currentRow();
    const int column = grid.currentColumn();
    if (row < 0 || column < 0 || row > conc_.Upper1())
        return;
    // Leaving a cell unchanged must not recompute the sum or bring up the mixture offer.
    if (conc_.At(row, column) == grid.cellText())
        return;
    conc_(row, column) = grid.cellText();
    lblCSum2_->setText(FormatAdaptive(GetInputConcSum(conc_)));
    // The comparison uses the displayed text, so a sum that is formatted as 0 counts as empty, and
    // the mixtures may be offered again.
    if (column == 3 && lblCSum2_->text() == QLatin1String("0"))
        applyMixture();
}

// Unlike the flow and the pump data, the pipe texts wait in pipe_ until the form is written back.
void frmStrm::pipeCommitted(EditorGrid& grid)
{
    const int column = grid.currentColumn();
    if (column >= 0)
        pipe_(0, column) = grid.cellText();
}

// Column 0 is the pump count, rounded half to even: 2.5 gives 2 and 3.5 gives 4. Columns 1 to 4 go
// to coefficients 0 to 3, so column 3 lands in PumpCoef(i, 2). The task must be written before the
// head is computed from it.
void frmStrm::pumpCommitted(EditorGrid& grid)
{
    const int column = grid.currentColumn();
    const int i = gEdit.Index;
    if (column < 0 || i < 1 || i > gTask.PumpCoef.Upper1())
        return;
    pump_(0, column) = grid.cellText();
    const double value = NumberOrZero(pump_.At(0, column));
    if (column == 0)
        gTask.PumpCount[i] = int(RoundHalfEven(value));
    else if (column <= 4)
        gTask.PumpCoef(i, column - 1) = value;
    writePumpHead();
}

// Returning true consumes the key, so Delete never reaches the grid in these columns; other keys
// go on to the Enter handling.
bool frmStrm::pipeKey(QKeyEvent* event)
{
    // The variable names are only picked.
    if (event->key() == Qt::Key_Delete && grdPipe_->currentColumn() >= 2) {
        Beep();
        return true;
    }
    return leavesGridOnEnter(grdPipe_, event);
}

void frmStrm::pickPipeVariable(int row, int column)
{
    if (column < 2 || column >= kPipeColumns || gEdit.Mode != 3)
        return;
    // Column 2 picks from the EPS list, columns 3 and 4 from the T list.
    if (!PickListVariable(column == 2 ? PickCode::EPS : PickCode::T, pipe_.At(row, column)))
        return;
    int r = -1, c = -1;
    // The target is the grid's current cell after the picker has closed, not the row and column
    // passed in; the check keeps the pick out of the first two columns.
    if (!GetGridCell(grdPipe_, r, c) || c < 2)
        return;
    pipe_(r, c) = gSelection.Id;
    RefreshGridRows(grdPipe_, pipe_);
}

void frmStrm::writePumpHead()
{
    lblPump3_->setText(PumpHeadText(gEdit.Index, rate_.At(0, 3)));
}

// ---------------------------------------------------------------------------
// Bases

void frmStrm::flowBasisChanged()
{
    if (cboStrmType_->currentIndex() < 0)
        return;
    writeFlowUnit();
    const int i = gEdit.Index;
    if (ValueAt(gTask.Hydraulic, i) != 1)
        return;
    const int basis = selectedCode(cboMBase_);
    lblPump2_->setText(GetPressureAndFlowCaption(gTask.Units, basis));
    const QString newUnit = GetVariableUnitText(gTask.Units, Kind::MF, basis);
    const QString oldUnit = lblMVAL1_->property("unit").toString();
    if (newUnit == oldUnit)
        return;
    const double oldFlow = NumberOrZero(rate_.At(0, 3));
    double newFlow = oldFlow;
    // On failure the property keeps the old unit, so the next change of basis still converts from
    // the unit the numbers really have.
    if (!ConvertStreamFlowBasis(i, oldUnit, newUnit, oldFlow, newFlow, true)) {
        Beep();
        return;
    }
    // Curve and flow change together, from the same pair of old and new flow. The head follows
    // last because it reads the rewritten rate_.
    WritePumpCurve(i, oldFlow, newFlow, pump_);
    WriteStreamRate(oldFlow, newFlow, rate_);
    grdPump_->refreshRows();
    grdRate_->refreshRows();
    writePumpHead();
    lblMVAL1_->setProperty("unit", newUnit);
}

void frmStrm::concBasisChanged()
{
    setWaterItems();
    lblWater_->setText(waterCaption());
}

// ---------------------------------------------------------------------------
// Mixtures

void frmStrm::applyMixture()
{
    // A mixture would replace the composition, so it is offered only while the sum reads 0 or the
    // task has fewer than two components, and not for energy or dependent streams.
    const bool offered = !mixturesRefused_ && cboMixture_->count() > 0 && sortShown() != kSortEnergy
        && !chkDepend_->isChecked()
        && (lblCSum2_->text().trimmed() == QLatin1String("0") || gTask.Components.Count < 2);
    lblMixture_->setVisible(offered);
    cboMixture_->setVisible(offered);
}

// The refusal is remembered: the first failure returns false with a message, later calls return
// false with an empty one, so the user is told once.
bool frmStrm::checkCurComps(QString& message)
{
    message.clear();
    if (mixturesRefused_) {
        lblMixture_->hide();
        cboMixture_->hide();
        return false;
    }
    const int unresolved = CountUnresolvedComponents();
    if (unresolved == 0)
        return true;
    lblMixture_->hide();
    cboMixture_->hide();
    message = GetText(879) + QStringLiteral(":  ") + GetText(1230) + QStringLiteral("\n") + GetText(1717)
        + QStringLiteral(": ") + StrNumber(unresolved) + QStringLiteral("\n\n") + GetText(1507);
    mixturesRefused_ = true;
    return false;
}

void frmStrm::mixtureChosen()
{
    const int i = gEdit.Index;
    QString message;
    if (!checkCurComps(message)) {
        if (!message.isEmpty()) {
            Beep();
            MsgBox(message, MsgButtons::Ok, MsgIcon::Exclamation, messageTitle());
        }
        return;
    }
    const QString mixture = cboMixture_->currentText().trimmed();
    const QList<MixtureMember> members = ReadMixtureMembers(cboMixture_->currentData().toInt());
    const int chosen = cboCBase_->currentIndex() < 0 ? 0 : cboCBase_->currentData().toInt();
    const int basis = MixtureBasis(members, chosen);
    // When the mixture needs another basis, the list is set under gBusy and concBasisChanged is
    // called by hand to bring the water items and caption in line.
    if (basis != chosen) {
        gTask.ConcBasis[i] = basis;
        const bool keptBusy = gBusy;
        gBusy = true;
        cboCBase_->setCurrentIndex(CodedEntryIndex(ConcBasisEntries(componentsInDatabase_), basis));
        gBusy = keptBusy;
        concBasisChanged();
    }
    QList<double> values;
    switch (MixtureValues(members, basis, gTask.Units.Concentration, values)) {
    case MixtureValuesOutcome::Ok: break;
    case MixtureValuesOutcome::UnsupportedBasis: Beep(); break;
    case MixtureValuesOutcome::NoMolarMass:
        ShowError(GetText(1277) + QStringLiteral(": ") + GetText(1806), messageTitle());
        return;
    }
    // The mixture goes into the task before the question, because the question shows how many
    // components it added, such as "(+2)". Answering No puts the copied component list back, which
    // removes both the added components and the new concentrations.
    const ComponentList kept = gTask.Components;
    const int componentsBefore = kept.Count;
    const int added = PutMixtureIntoStream(i, mixture, members, values);
    QString question;
    if (added > 0)
        question = GetText(408) + QStringLiteral(": ") + GetText(894) + QStringLiteral("  (+") + QString::number(added)
            + QStringLiteral(")\n");
    question += GetText(170) + QStringLiteral(": ") + GetText(894) + QStringLiteral("\n\n") + GetText(895);
    const QString title = GetText(132) + QStringLiteral(" \"") + ValueAt(gTask.Streams.Name, i) + QStringLiteral("\":");
    if (MsgBox(question, MsgButtons::YesNo, MsgIcon::Question, title) != MsgAnswer::Yes) {
        gTask.Components = kept;
        return;
    }
    // The rows are rebuilt from the task, which now holds the mixture, and the sum must be
    // rewritten before applyMixture, which reads it from the label.
    conc_ = GridInto_Conc(i);
    RemoveZeroConc(conc_);
    grdConc_->setTable(&conc_);
    RefreshGridRows(grdConc_, conc_);
    if (componentsBefore <= 2)
        sizeConcGrid();
    lblCSum2_->setText(FormatAdaptive(GetInputConcSum(conc_)));
    applyMixture();
}

}  // namespace voran
