#include "ui/editors/editor_controls.h"

#include "equations/rules/field_input.h"
#include "ui/main/key_field_filter.h"

#include "ui/editors/editor_dialog.h"
#include "ui/editors/editor_grid.h"

#include <QHBoxLayout>
#include <QPushButton>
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
    KeyFieldFilter::install(field, [](int code, const QString& text) {
        KeyFilterResult result = FilterKeyForField(QStringLiteral("V"), code);
        if (result.refused() || result.keyCode == kBackspace)
            return result;
        QString typed = text + QChar(result.keyCode);
        int key = result.keyCode;
        CheckNumberFieldText(QStringLiteral("V"), typed, key);
        return key == 0 ? KeyFilterResult {0, 0} : result;
    });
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
