#include "ui/main/tab_captions.h"

#include <QPixmap>
#include <QTabBar>
#include <QWidget>

namespace voran {

namespace {
constexpr int kTabImageSize = 15;
}

int TabBarStrip::tabCount() const
{
    return bar_ ? bar_->count() : 0;
}

int TabBarStrip::selectedTab() const
{
    return bar_ ? bar_->currentIndex() + 1 : 0;
}

void TabBarStrip::setTabImage(int tab, int image)
{
    if (!bar_ || tab < 1 || tab > bar_->count())
        return;
    bar_->setTabIcon(tab - 1, image >= 1 && image <= images.size() ? images.at(image - 1) : QIcon());
}

void RenderTabCaptions(QWidget* window, TabBarStrip& tabs)
{
    tabs.images.clear();
    if (!tabs.bar())
        return;
    const QColor back = window ? window->palette().color(window->backgroundRole()) : QColor(Qt::lightGray);
    for (int i = 0; i < tabs.tabCount(); ++i) {
        QPixmap picture(kTabImageSize, kTabImageSize);
        picture.fill(back);
        tabs.images.append(QIcon(picture));
    }
    tabs.bar()->setIconSize(QSize(kTabImageSize, kTabImageSize));
}

}  // namespace voran
