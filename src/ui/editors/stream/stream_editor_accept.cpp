// The stream editor's way out: the controls read into the record of entries,
// the faults of its checks (editing/stream/stream_checks.h) shown, and the
// write-back of the record into the task, which OK, the closing comparison
// and the nested definition windows run.
#include "ui/editors/stream/stream_editor.h"

#include "ui/editors/model_trial.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/editing.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_lists.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <exception>
#include <optional>

namespace voran {

namespace {

constexpr int kVariableColumns = 5;  // name .. maximum error; the function column follows

// A density or viscosity box with its options and names.
StreamReference ReadReference(const QCheckBox* check, const QList<QRadioButton*>& options,
                              const QList<QLineEdit*>& names)
{
    // The first checked button wins, as the index is taken only while it is still negative. With
    // none checked, the record keeps its own default. The texts and captions of both options are
    // read in any case.
    StreamReference r;
    r.checked = check->isChecked();
    for (int k = 0; k < 2; ++k) {
        if (r.option < 0 && options[k]->isChecked())
            r.option = k;
        r.names[k] = names[k]->text();
        r.captions[k] = options[k]->text();
    }
    return r;
}

}  // namespace

QString frmStrm::streamTitle() const
{
    return GetText(132) + QStringLiteral(": ") + gEdit.CaptionPrefix;
}

// Takes a snapshot: the grid rows come from the tables the commit handlers keep current, the rest
// straight from the controls. Later changes to the controls do not reach a record already read, so
// acceptStrm reads a new one.
StreamEntries frmStrm::readEntries() const
{
    StreamEntries e;
    e.stream = gEdit.Index;
    e.sort = sortShown();
    e.title = streamTitle();
    e.rate = rate_;
    e.conc = conc_;
    e.pipe = pipe_;
    e.pump = pump_;
    e.pipeCaptions = GridColumnCaptions(grdPipe_);
    e.pumpCaptions = GridColumnCaptions(grdPump_);
    e.concValueCaption = GridColumnCaptions(grdConc_).value(3);
    e.dependChecked = chkDepend_->isChecked();
    e.dependentNow = dependentNow_;
    e.masterChosen = masterChosen_;
    // The candidates are listed only for a ticked box; otherwise the record's table stays as
    // constructed.
    if (e.dependChecked)
        e.masterCandidates = ListStreamsWithComponents(e.stream);
    e.diameterChecked = chkDiam_->isChecked();
    e.diameter = txtDiam_->text();
    e.diameterCaption = lblDiam_->text();
    e.modelChecked = chkModel_->isChecked();
    for (int k = 0; k < 4; ++k) {
        e.model[k] = txtModel_[k]->text();
        e.modelCaptions[k] = lblModel_[k]->text();
    }
    e.density = ReadReference(chkDens_, optDens_, txtDens_);
    e.viscosity = ReadReference(chkVisc_, optVisc_, txtVisc_);
    // A ticked box that is disabled counts as unticked, here and for steam.
    e.waterChecked = chkWater_->isChecked() && chkWater_->isEnabled();
    e.water = txtWater_->text();
    e.steamChecked = chkSteam_->isChecked() && chkSteam_->isEnabled();
    e.reductionChecked = chkReduct_->isChecked();
    // With nothing selected the basis keeps the record's default, here and for the concentrations.
    if (cboMBase_->currentIndex() >= 0)
        e.flowBasis = cboMBase_->currentData().toInt();
    if (cboCBase_->currentIndex() >= 0)
        e.concBasis = cboCBase_->currentData().toInt();
    e.commentChecked = chkComment_->isChecked();
    e.comment = txtComment_->text();
    return e;
}

void frmStrm::acceptStrm()
{
    AcceptStreamEntries(readEntries());
}

// The fault's index is a button's position for the model, density and viscosity rows, but a column
// of row 0 for the grids. The result is false throughout, so that a check can return it directly.
bool frmStrm::showFault(const StreamFault& fault)
{
    ShowError(fault.message, fault.title);
    const auto focusCell = [](EditorGrid* grid, int column) {
        grid->setFocus();
        grid->setCurrentCell(0, column);
    };
    switch (fault.control) {
    case StreamControl::FlowName:
        focusCell(grdRate_, 0);
        break;
    case StreamControl::Diameter:
        txtDiam_->setFocus();
        break;
    case StreamControl::Master:
        cmdMaster_->setFocus();
        break;
    case StreamControl::ModelRow:
        cmdModel_[fault.index]->setFocus();
        break;
    case StreamControl::DensityOption:
        cmdDens_[fault.index]->setFocus();
        break;
    case StreamControl::ViscosityOption:
        cmdVisc_[fault.index]->setFocus();
        break;
    case StreamControl::PipeCell:
        focusCell(grdPipe_, fault.index);
        break;
    case StreamControl::PumpCell:
        focusCell(grdPump_, fault.index);
        break;
    case StreamControl::ConcCell:
        focusCell(grdConc_, fault.index);
        break;
    }
    return false;
}

bool frmStrm::isFlowRowOK()
{
    // A value near zero is checked as 0; the row keeps what was typed.
    double value = 0;
    const QString kept = rate_.At(0, 3);
    if (TryParseNumber(kept.trimmed(), value) && IsNearZero(value))
        rate_(0, 3) = QStringLiteral("0");
    // The kind is switched only for the check, since it steers how the grid's row is judged. Kind
    // and typed text must both be put back before the result is returned.
    const GridKind kind = grdRate_->kind();
    grdRate_->setKind(GridKind::Streams);
    const bool flowOK = IsGridDataOK(grdRate_, rate_, kVariableColumns);
    grdRate_->setKind(kind);
    rate_(0, 3) = kept;
    return flowOK;
}

// The checks run from the name to the flow row, the remaining entries and the concentrations, and
// stop at the first failure. On success conc_ keeps the zeros added here, which acceptStrm then
// writes; on failure they are taken out again so the user sees the rows as before.
bool frmStrm::isStrmOK()
{
    const StreamEntries e = readEntries();
    if (const std::optional<StreamFault> fault = CheckStreamName(e))
        return showFault(*fault);
    if (const std::optional<StreamFault> fault = CheckStreamNameUnique(e))
        return showFault(*fault);
    if (!isFlowRowOK())
        return false;
    const StreamCheck check = CheckStreamEntries(e);
    // A correction is applied when it is present, even if its value is false. It goes into the
    // check box itself, because the write-back reads the controls again.
    if (check.density)
        chkDens_->setChecked(*check.density);
    if (check.viscosity)
        chkVisc_->setChecked(*check.viscosity);
    // A warning alone does not stop OK.
    if (!check.warning.isEmpty())
        ShowError(check.warning, e.title);
    if (check.fault)
        return showFault(*check.fault);
    if (!check.concRows)
        return true;
    // The concentration rows as variables.
    AddZeroConc(conc_);
    if (IsGridDataOK(grdConc_, conc_, kVariableColumns)) {
        grdConc_->refreshRows();
        return true;
    }
    RemoveZeroConc(conc_);
    grdConc_->refreshRows();
    return false;
}

// The trial writes the form into gTask itself, so the whole task is copied first and put back
// afterwards, also after a standard exception, which counts as passed. Energy streams and an index
// outside 1..Count skip the trial.
bool frmStrm::isModelOK()
{
    const int i = gEdit.Index;
    if (i < 1 || i > gTask.Streams.Count || ValueAt(gTask.Energy, i) == 1)
        return true;
    QString message;
    bool ok = true;
    {
        const TaskModel kept = gTask;
        try {
            acceptStrm();
            ok = IsStrmPropModelOK(i, message);
        } catch (const std::exception&) {
            ok = true;
        }
        gTask = kept;
    }
    if (!ok)
        ShowError(message, streamTitle());
    return ok;
}

bool frmStrm::checkEntries()
{
    // The order matters: the trial writes the form, so it needs the corrected boxes and the filled
    // concentrations that isStrmOK leaves behind.
    return isStrmOK() && isModelOK();
}

void frmStrm::acceptEntries()
{
    acceptStrm();
    // Components a mixture added have no concentration in the other streams yet.
    ComponentList& c = gTask.Components;
    // New components stand behind the saved ones: with 3 saved and 5 now, k runs over 4 and 5.
    // Only empty types are filled, so whatever acceptStrm has just written stays.
    for (int k = savedTask().Components.Count + 1; k <= c.Count; ++k)
        for (int s = 1; s <= gTask.Streams.Count; ++s)
            if (c.ConcType.At(s, k).isEmpty()) {
                c.ConcType(s, k) = QStringLiteral("F");
                c.ConcMeasured(s, k) = 0;
                c.ConcMaxError(s, k) = 0;
            }
}

// Writes without any checks. The zeros are needed only for the write, so they are removed again
// and the grid's rows stay as the user left them.
void frmStrm::takeEntries()
{
    AddZeroConc(conc_);
    acceptStrm();
    RemoveZeroConc(conc_);
}

}  // namespace voran
