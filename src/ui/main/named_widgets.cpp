#include "ui/main/named_widgets.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace voran {

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QPushButton* NamedButton(QWidget* parent, QBoxLayout* layout, const char* name)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    layout->addWidget(button);
    return button;
}

}  // namespace voran
