/*
 * Builds a line of four controls and returns their pointers in a plain struct. The parent widget
 * owns the controls, so the struct can be copied or dropped freely, but its pointers hold only
 * while the controls exist.
 */
#include "ui/editors/components/value_variable_row.h"

#include "core/config/config.h"
#include "ui/editors/editor_controls.h"
#include "ui/editors/editor_grid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace voran {

// Needs a row filled by AddValueVariableRow, since the pointers of a default one are null.
void ValueVariableRow::setVisible(bool visible) const
{
    caption->setVisible(visible);
    value->setVisible(visible);
    variable->setVisible(visible);
    pick->setVisible(visible);
}

ValueVariableRow AddValueVariableRow(QWidget* parent, QVBoxLayout* layout)
{
    ValueVariableRow row;
    row.caption = NamedControl<QLabel>(parent, "Label1B_7");
    row.value = NamedControl<QLineEdit>(parent, "Text1B_8");
    row.value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    InstallValueFieldFilter(row.value);
    row.variable = NamedControl<QLabel>(parent, "Label1B_9");
    row.variable->setFrameShape(QFrame::Panel);
    row.variable->setFrameShadow(QFrame::Sunken);
    row.variable->setMinimumWidth(TwipsToPixels(1000));
    row.pick = NamedButton(parent, "Command1B_9");
    row.pick->setText(QStringLiteral("\u2026"));
    row.pick->setFixedWidth(32);
    auto* line = new QHBoxLayout;
    // Of 1000 pixels left beside the fixed button and the gaps, the shares 4, 3 and 3 give 400,
    // 300 and 300.
    line->addWidget(row.caption, 4);
    line->addWidget(row.value, 3);
    line->addWidget(row.variable, 3);
    line->addWidget(row.pick);
    layout->addLayout(line);
    return row;
}

}  // namespace voran
