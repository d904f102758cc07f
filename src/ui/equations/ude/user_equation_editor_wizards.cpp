// The user-equation editor's hand-over to the equation wizards and the
// take-over of what they generate.
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/ude_lists.h"
#include "ui/equations/ude/user_equation_editor.h"
#include "ui/equations/wizards/equation_wizard.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

namespace voran {

namespace {

// The base of a grouped name ("TURB1&E" gives "TURB1").
QString BaseName(const QString& name)
{
    // The ampersand must have something after it to split the name: "A&" and a name without one
    // come back whole, while "&E" gives an empty base.
    const int amp = name.indexOf(u'&');
    return amp >= 0 && amp < name.size() - 1 ? name.left(amp) : name;
}

// Shows a wizard with the picker's reference mode off; true when accepted.
bool ShowWizard(const QString& form)
{
    const int option = gSelection.Option;
    gSelection.Option = 0;
    // Preset to cancelled, so a wizard that closes without clearing the flag counts as not
    // accepted, even when showModal itself reports true.
    gCancelled = true;
    const bool shown = messages().showModal(form);
    gSelection.Option = option;
    return shown && !gCancelled;
}

}  // namespace

void frmUDE::OpenWizard(const QString& button)
{
    if (button == QLatin1String("cmdHTC2"))
        cmdHTC2_Click();
    else if (button == QLatin1String("cmdMol"))
        CreateConcUDE(PickCode::MCMS);
    else if (button == QLatin1String("cmdDry"))
        CreateConcUDE(PickCode::WMS);
    else if (button == QLatin1String("cmdTE"))
        cmdTE_Click();
    else if (button == QLatin1String("cmdStod"))
        cmdStod_Click();
}

void frmUDE::cmdHTC2_Click()
{
    EntryWizard(QStringLiteral("frmHTC2"), PickCode::None);
}

void frmUDE::CreateConcUDE(PickCode request)
{
    EntryWizard(QStringLiteral("frmConc"), request);
}

void frmUDE::EntryWizard(const QString& form, PickCode request)
{
    // The entry must pass its check first, because the draft below is filled from the entry's own
    // boxes.
    if (!IsCurrUDEOK()) {
        Beep();
        return;
    }
    // With an item selected, the draft starts from the name the list holds; without one, the text
    // in the name box is used as it stands.
    if (selectedRow() >= 0) {
        busy_ = true;
        txtName_->setText(selectedName());
        busy_ = false;
    }
    if (form == QLatin1String("frmHTC2")) {
        QString stream;
        // Leaving here is harmless to the draft: it has not been saved or changed yet.
        if (!PickItemId(PickCode::PHF, QString(), stream) || stream.isEmpty())
            return;
        gWizardStreamName = stream;
        // Stays 0 when no stream bears the picked name; the comparison ignores case, and with
        // duplicates the last match wins.
        gWizardStream = 0;
        for (int s = 1; s <= gTask.Streams.Count; ++s)
            if (gTask.Streams.Name.value(s).compare(stream, Qt::CaseInsensitive) == 0)
                gWizardStream = s;
    }
    // The shared draft is borrowed for the duration of the wizard and put back at the end, whether
    // the wizard was accepted or cancelled.
    gUdeDraftSaved = gUdeDraft;
    UdeDraft& d = gUdeDraft;
    d.Name[1] = BaseName(txtName_->text());
    d.Description[1] = txtDesc_->text();
    d.Code[1] = txtCode_->toPlainText();
    // Has to be set before the wizard is shown, since frmConc reads its mode from gSelection.Code
    // in its constructor.
    if (request != PickCode::None)
        gSelection.Code = request;
    // The take-over reads gUdeDraft, so it must run before the saved draft is restored.
    if (ShowWizard(form)) {
        TakeOverDraft(1, kEquationBalance);
    }
    gUdeDraft = gUdeDraftSaved;
}

void frmUDE::TurbineWizard(const QString& form)
{
    if (!IsCurrUDEOK()) {
        Beep();
        return;
    }
    if (selectedRow() >= 0) {
        busy_ = true;
        // Grouped members are renamed before the selected name is read back and the full name,
        // suffix included, goes into slot 0. Unlike EntryWizard, no base name is cut out here.
        RenameBoth();
        txtName_->setText(selectedName());
        busy_ = false;
    }
    QString node;
    if (!PickItemId(PickCode::PT, QString(), node) || node.isEmpty())
        return;
    gWizardNodeName = node;
    gWizardHeatNode = FindHeatNodeByNode(node);
    gUdeDraftSaved = gUdeDraft;
    UdeDraft& d = gUdeDraft;
    d.Name[0] = txtName_->text();
    d.Description[0] = txtDesc_->text();
    d.Code[0] = txtCode_->toPlainText();
    // Slots 1 and 2 are emptied so that texts of an earlier wizard cannot be mistaken for results
    // of this one.
    for (int slot : {1, 2}) {
        d.Name[slot].clear();
        d.Description[slot].clear();
        d.Code[slot].clear();
    }
    // The wizard writes for the editor's page.
    const int page = gEdit.Kind;
    gEdit.Kind = kind_;
    const bool accepted = ShowWizard(form);
    gEdit.Kind = page;
    if (accepted) {
        TakeOverDraft(0, NewEquationKind(kind_));
    }
    gUdeDraft = gUdeDraftSaved;
}

void frmUDE::TakeOverDraft(int slot, int kind)
{
    const UdeDraft& d = gUdeDraft;
    // The entry's name is taken before anything is written, because it decides below whether an
    // equation is there to be renamed.
    const QString entry = entryName();
    // The entry is settled first, as leaving it for another item would.
    WriteEntryInto(FindEquationByName(entry));
    int index = 0;
    // Three cases: a draft whose ExistingIndex is set and whose name is still in the task
    // overwrites that equation. With ExistingIndex 0 and entry "A" in the task, a draft named "B"
    // renames A to B first, so that the update finds it under the new name. Everything else is
    // added, including a set ExistingIndex whose name can no longer be found.
    if (d.ExistingIndex[slot] != 0 && FindEquationByName(d.Name[slot]) > 0) {
        UpdateUserEquation(d.Name[slot], d.Description[slot], d.Code[slot], kind, index);
    } else if (d.ExistingIndex[slot] == 0 && FindEquationByName(entry) > 0) {
        RenameUserEquation(entry, d.Name[slot]);
        UpdateUserEquation(d.Name[slot], d.Description[slot], d.Code[slot], kind, index);
    } else {
        AddUserEquation(d.Name[slot], d.Description[slot], d.Code[slot], kind, index);
    }
    ShowWrittenEquation(d.Name[slot]);
}

void frmUDE::ShowWrittenEquation(const QString& name)
{
    // The list is refilled before selecting, as a new or renamed equation has no matching item
    // until then. If the name is not found, only the list and the token buttons are refreshed.
    FillLists();
    const int index = FindEquationByName(name.trimmed());
    if (index > 0) {
        SelectSilently(gTask.Equations.Name.value(index));
        ShowEquation(index);
    }
    TaskListsChanged();
}

}  // namespace voran
