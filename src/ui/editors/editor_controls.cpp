#include "ui/editors/editor_controls.h"

#include "core/messages/message_service.h"
#include "taskfile/dialog_requests.h"
#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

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

bool AskPicker(const QString& kind, const QString& current, QString& chosen)
{
    gSelectionSaved = gSelection;
    gSelection = SelectionRequest {};
    gSelection.Kind = kind;
    gSelection.Id = current;
    gCancelled = true;
    const bool taken = messages().showModal(QStringLiteral("frmSelec")) && !gCancelled;
    if (taken)
        chosen = gSelection.Id;
    gSelection = gSelectionSaved;
    return taken;
}

EditorPanels AddEditorPanels(EditorDialog* dialog)
{
    EditorPanels panels;
    panels.param = NamedControl<QWidget>(dialog, "pctParam");
    panels.buttons = NamedControl<QWidget>(dialog, "pctButtons");
    panels.buttonLayout = new QVBoxLayout(panels.buttons);
    for (QPushButton* b : {dialog->okButton(), dialog->cancelButton(), dialog->helpButton()})
        panels.buttonLayout->addWidget(b);
    auto* main = new QHBoxLayout(dialog);
    main->addWidget(panels.param, 1);
    main->addWidget(panels.buttons);
    dialog->setMinimumSize(TwipsToPixels(9000), TwipsToPixels(6200));
    return panels;
}

}  // namespace voran
