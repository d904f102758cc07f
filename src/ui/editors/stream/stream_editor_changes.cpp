// The stream editor's changes of sort and master: the refusals of a sort
// the stream cannot take, and making the stream dependent on a master
// stream or independent again. The task changes only when the form is
// written back.
#include "ui/editors/stream/stream_editor.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/grid_routines.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace voran {

namespace {

// The text pair n, n + 1 of a refused sort.
void RefuseSort(int text)
{
    ShowError(GetText(text) + QStringLiteral("\n") + GetText(text + 1), GetFormCaption(false, true));
}

bool UsedByExchanger(int stream)
{
    const ExchangerList& e = gTask.Exchangers;
    for (int k = 1; k <= e.Count; ++k)
        if (ValueAt(e.HotStream, k) == stream || ValueAt(e.ColdStream, k) == stream)
            return true;
    return false;
}

}  // namespace

bool frmStrm::sortAllowed(int sort)
{
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    const int from = ValueAt(t.FromNode, i);
    const int to = ValueAt(t.ToNode, i);
    switch (sort) {
    case kSortEnergy:
        if (ValueAt(t.DependantCount, i) >= 1) {
            RefuseSort(76);
            return false;
        }
        if (UsedByExchanger(i)) {
            RefuseSort(215);
            return false;
        }
        return true;
    case kSortHydraulic:
        if (from == 0 || to == 0) {
            RefuseSort(141);
            return false;
        }
        // Pipes need a roughness and temperatures; declining to create them keeps the sort.
        for (const Kind kind : {Kind::EPS, Kind::T})
            if (CheckAccessoryListNested(kind))
                return false;
        return true;
    case kSortStock: {
        const int direction = ValueAt(gLayout.StreamDirection, i);
        if ((direction == 1 && from != 0 && to == 0) || (direction == -1 && from == 0 && to != 0))
            return true;
        RefuseSort(1736);
        return false;
    }
    default:
        return true;
    }
}

void frmStrm::sortChosen()
{
    const int sort = cboStrmType_->currentIndex() < 0 ? -1 : cboStrmType_->currentData().toInt();
    if (sort < 0)
        return;
    if (!sortAllowed(sort)) {
        const bool keptBusy = gBusy;
        gBusy = true;
        cboStrmType_->setCurrentIndex(previousSortIndex_);
        gBusy = keptBusy;
        return;
    }
    previousSortIndex_ = cboStrmType_->currentIndex();
    // The layout also hides the master of an energy stream and shows it again for the others.
    applySortLayout(sort);
}

void frmStrm::dependChanged(bool checked)
{
    const TaskModel& t = gTask;
    const int i = gEdit.Index;
    const auto uncheck = [this] {
        const bool keptBusy = gBusy;
        gBusy = true;
        chkDepend_->setChecked(false);
        gBusy = keptBusy;
    };
    if (checked) {
        if (t.Streams.Count < 1 || IsEmptyTable(ListStreamsWithComponents(i))) {
            ShowError(GetText(314), GetFormCaption(false, true));
            uncheck();
            return;
        }
        if (ValueAt(t.DependantCount, i) > 0) {
            ShowError(GetText(315), GetFormCaption(false, true));
            uncheck();
            return;
        }
        // The first stream that can be a master, never the stream itself.
        if (masterChosen_ == 0 || masterChosen_ == i) {
            const int named = std::max(0, FindInArray(1, lblMaster_->text().trimmed(), t.Streams.Name));
            const StringTable candidates = ListStreamsWithComponents(i);
            const bool namedFits = named > 0 && FindInArrayColumn(0, t.Streams.Name.value(named), candidates, 0) >= 0;
            masterChosen_ = namedFits ? named : std::max(0, FindInArray(1, candidates.At(0, 0), t.Streams.Name));
        }
        dependentNow_ = true;
        lblMaster_->setText(ValueAt(t.Streams.Name, masterChosen_));
        lblMaster_->show();
        cmdMaster_->show();
    } else {
        lblMaster_->hide();
        cmdMaster_->hide();
        dependentNow_ = false;
    }
    // The master's composition is shown, and kept as a start when the stream
    // takes its own again.
    conc_ = GridInto_Conc(masterChosen_ > 0 ? masterChosen_ : i);
    RemoveZeroConc(conc_);
    grdConc_->setTable(&conc_);
    const bool locked = dependentNow_ || t.Components.Count <= 1;
    for (int c = 2; c < 6; ++c)
        grdConc_->setColumnLocked(c, locked);
    for (int c : {2, 5})
        grdConc_->setColumnButton(c, !locked);
    RefreshGridRows(grdConc_, conc_);
    lblCSum2_->setText(FormatAdaptive(GetInputConcSum(conc_)));
    cboCBase_->setEnabled(!dependentNow_ && t.Components.Count >= 2 && gEdit.Mode == 3);
    applyMixture();
}

void frmStrm::pickMaster()
{
    const int i = gEdit.Index;
    gSelection = SelectionRequest {};
    gSelection.Code = PickCode::MS;
    gSelection.Id = lblMaster_->text();
    gSelection.ItemIndex = i;
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return;
    }
    if (gCancelled)
        return;
    const int master = std::max(0, FindInArray(1, gSelection.Id.trimmed(), gTask.Streams.Name));
    if (master < 1 || master == i)
        return;
    masterChosen_ = master;
    lblMaster_->setText(ValueAt(gTask.Streams.Name, master));
    dependChanged(true);
}

}  // namespace voran
