#include "exchange/ui/definition_dialog_parts.h"

#include "ui/main/window_helpers.h"
#include "ui/editors/editor_grid.h"

#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QTabBar>

#include <cmath>

namespace voran {

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QTabBar* NewKindTabBar(QWidget* parent)
{
    auto* tabs = new QTabBar(parent);
    tabs->setObjectName(QStringLiteral("tabImp"));
    tabs->setExpanding(true);
    tabs->setUsesScrollButtons(false);
    tabs->setElideMode(Qt::ElideRight);
    tabs->setDrawBase(true);
    return tabs;
}

QWidget* NewDefinitionPage(QWidget* parent)
{
    auto* page = new QWidget(parent);
    page->setObjectName(QStringLiteral("pnlPage"));
    page->setAutoFillBackground(true);
    QPalette p = page->palette();
    p.setColor(QPalette::Window, QColor(245, 245, 226));
    page->setPalette(p);
    return page;
}

void SetGridBackground(EditorGrid* grid, bool editable)
{
    QPalette p = grid->palette();
    p.setColor(QPalette::Base, editable ? QColor(Qt::white) : QColor(224, 224, 224));
    grid->setPalette(p);
    grid->fixedPane()->setPalette(p);
}

void SizeColumnsByShares(EditorGrid* grid, const double* shares, int columns)
{
    int w = grid->width() - 2 * grid->frameWidth();
    if (grid->verticalScrollBar()->isVisible())
        w -= grid->verticalScrollBar()->width();
    w -= columns;
    if (w <= 0)
        return;
    for (int c = 0; c < columns; ++c)
        grid->setColumnWidthTwips(c, int(std::lround(shares[c] * w * TwipsPerPixelX())));
}

}  // namespace voran
