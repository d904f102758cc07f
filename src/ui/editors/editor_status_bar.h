#pragma once
// The status bar sbrHelp of the editors: panel 1 a hint (the default text when
// empty), panel 2 the task, panel 3 the user.

#include "core/messages/messages.h"

#include <QWidget>

#include <array>

class QLabel;

namespace voran {

class EditorStatusBar : public QWidget, public StatusPanels {
public:
    explicit EditorStatusBar(QWidget* parent);
    int panelCount() const override { return 3; }
    bool isPanelVisible(int index) const override;
    void setPanelVisible(int index, bool visible) override;
    void setPanelCaption(int index, const QString& text) override;
    // The layout spreads the panels; their twip geometry is not needed.
    void setPanelGeometry(int, int, int) override {}
    int innerWidthTwips() const override;
    void refresh() override { repaint(); }

private:
    static bool valid(int index) { return index >= 1 && index <= 3; }
    std::array<QLabel*, 3> panels_ {};
};

}  // namespace voran
