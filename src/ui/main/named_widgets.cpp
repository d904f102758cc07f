#include "ui/main/named_widgets.h"

#include <QLabel>

namespace voran {

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

}  // namespace voran
