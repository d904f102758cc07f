/*
 * Makes the named controls and panels of the editors, filters keys for number fields and runs the
 * item picker. A picker call passes its request and its answer through the global gSelection, with
 * gCancelled telling whether an item was taken.
 */
#include "ui/editors/editor_controls.h"

#include "ui/main/key_field_filter.h"

#include "core/appinfo/appinfo.h"
#include "core/messages/messages.h"
#include "equations/equations.h"
#include "taskfile/taskfile.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"
#include "ui/equations/selection/selection_request.h"

#include <QHBoxLayout>
#include <QPushButton>
#include "ui/equations/selection/selection_request.h"

#include <QVBoxLayout>

namespace voran {

QPushButton* NamedButton(QWidget* parent, const char* name)
{
    auto* button = NamedControl<QPushButton>(parent, name);
    button->setAutoDefault(false);
    return button;
}

void InstallValueFieldFilter(QLineEdit* field)
{
    KeyFieldFilter::install(field, [](int code, const QString& text) { return FilterNumberFieldKey(code, text); });
}

KeyFilterResult FilterNumberFieldKey(int keyCode, const QString& text)
{
    KeyFilterResult result = FilterKeyForField(QStringLiteral("V"), keyCode);
    // Backspace adds no character, so there is no longer text to test.
    if (result.refused() || result.keyCode == kBackspace)
        return result;
    // The filtered code is appended, not the key pressed, so a comma is already tested as a point.
    QString typed = text + QChar(result.keyCode);
    int key = result.keyCode;
    CheckNumberFieldText(QStringLiteral("V"), typed, key);
    // The text check refuses a key by setting it to 0.
    return key == 0 ? KeyFilterResult {0, 0} : result;
}

bool PickListVariable(PickCode kind, const QString& current)
{
    gSelection = SelectionRequest {};
    gSelection.Code = kind;
    gSelection.Id = current;
    // The request is kept because filling an empty list may run further pickers that overwrite
    // gSelection.
    gSelectionSaved = gSelection;
    // Declining to fill an empty list ends the pick.
    if (CheckAccessoryListNested(ParseAccessoryListKind(PickCodeText(kind))))
        return false;
    gSelection = gSelectionSaved;
    // Set beforehand, so the pick counts only if the picker clears it.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmSelec"))) {
        ShowInfo(NotYetAvailableText(QStringLiteral("The item picker")));
        return false;
    }
    return !gCancelled;
}

// `chosen` is left untouched when the picker is cancelled or cannot be shown.
bool AskPicker(PickCode kind, const QString& current, QString& chosen)
{
    gSelectionSaved = gSelection;
    gSelection = SelectionRequest {};
    gSelection.Code = kind;
    gSelection.Id = current;
    gCancelled = true;
    const bool taken = messages().showModal(QStringLiteral("frmSelec")) && !gCancelled;
    if (taken)
        chosen = gSelection.Id;
    // The caller's request returns on either result, so the chosen ID has to be copied out before
    // this.
    gSelection = gSelectionSaved;
    return taken;
}

EditorPanels AddEditorPanels(EditorDialog* dialog)
{
    EditorPanels panels;
    panels.param = NamedControl<QWidget>(dialog, "pctParam");
    panels.buttons = NamedControl<QWidget>(dialog, "pctButtons");
    panels.buttonLayout = new QVBoxLayout(panels.buttons);
    // Adding the buttons to this layout also moves them from the dialog into the button panel.
    for (QPushButton* b : {dialog->okButton(), dialog->cancelButton(), dialog->helpButton()})
        panels.buttonLayout->addWidget(b);
    // The dialog must not have a layout yet, as Qt does not replace an existing one.
    auto* main = new QHBoxLayout(dialog);
    main->addWidget(panels.param, 1);
    main->addWidget(panels.buttons);
    dialog->setMinimumSize(TwipsToPixels(9000), TwipsToPixels(6200));
    return panels;
}

}  // namespace voran
