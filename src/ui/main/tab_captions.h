#pragma once
// The pictures of a tab bar: one plain 15 x 15 picture per tab in the colour
// of the window's background, shown on the selected tab only
// (HighlightSelectedTab of core/messages/form_helpers.h).

#include "core/messages/messages.h"

#include <QIcon>
#include <QList>

class QTabBar;
class QWidget;

namespace voran {

// A tab bar with its list of pictures; picture i (from 1) belongs to tab i.
class TabBarStrip : public TabStrip {
public:
    explicit TabBarStrip(QTabBar* bar) : bar_(bar) {}
    int tabCount() const override;
    int selectedTab() const override;
    // Picture 0 removes the tab's picture.
    void setTabImage(int tab, int image) override;

    QTabBar* bar() const { return bar_; }
    QList<QIcon> images;

private:
    QTabBar* bar_;
};

// Makes one 15 x 15 picture per tab in the window's background colour and
// binds them to the tab bar.
void RenderTabCaptions(QWidget* window, TabBarStrip& tabs);

}  // namespace voran
