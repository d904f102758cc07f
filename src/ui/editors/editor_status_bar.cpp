/*
 * Shows three sunken labels side by side as status panels. Callers number them from 1 while the
 * array starts at 0; setters ignore a number outside 1 to 3.
 */
#include "ui/editors/editor_status_bar.h"

#include "ui/main/window_helpers.h"

#include <QHBoxLayout>
#include <QLabel>

#include <cmath>

namespace voran {

EditorStatusBar::EditorStatusBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sbrHelp"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 0, 2, 0);
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(QStringLiteral("Panels_%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        // Equal stretch shares the width evenly among the panels that are shown.
        layout->addWidget(panel, 1);
        panels_[i] = panel;
    }
}

bool EditorStatusBar::isPanelVisible(int index) const
{
    // isHidden, unlike isVisible, does not report a panel as hidden merely because its window is
    // not yet shown.
    return valid(index) && !panels_[index - 1]->isHidden();
}

void EditorStatusBar::setPanelVisible(int index, bool visible)
{
    if (valid(index))
        panels_[index - 1]->setVisible(visible);
}

void EditorStatusBar::setPanelCaption(int index, const QString& text)
{
    if (valid(index))
        panels_[index - 1]->setText(text);
}

int EditorStatusBar::innerWidthTwips() const
{
    // At 15 twips per pixel, 400 pixels give 6000.
    return int(std::lround(width() * TwipsPerPixelX()));
}

}  // namespace voran
