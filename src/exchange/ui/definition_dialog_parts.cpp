/*
 * Makes the tab bar and page of the definition dialogs and sets their grids' colours and column
 * widths. The functions keep no state of their own: what they set lives in the widgets passed in
 * or returned. SizeColumnsByShares works in pixels and converts to twips at the end, so it has to
 * be called again whenever the grid's width changes.
 */
#include "exchange/ui/definition_dialog_parts.h"

#include "ui/main/window_helpers.h"
#include "ui/editors/editor_grid.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QScrollBar>
#include <QTabBar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace voran {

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
    // The fixed pane is a widget with a palette of its own, so it is coloured separately to match
    // the grid.
    grid->fixedPane()->setPalette(p);
}

namespace {

// The narrowest a column may be: its caption, and in a button column a few
// characters beside the pick button.
int MinimumColumnWidth(EditorGrid* grid, int column)
{
    const GridColumn& c = grid->gridModel()->column(column);
    int w = QFontMetrics(grid->horizontalHeader()->font()).horizontalAdvance(c.caption) + 12;
    if (c.button)
        w = std::max(w, grid->fontMetrics().horizontalAdvance(QStringLiteral("MMM")) +
                            std::max(16, grid->rowHeightPx()) + 6);
    return w;
}

}  // namespace

void SizeColumnsByShares(EditorGrid* grid, const double* shares, int columns)
{
    int w = grid->width() - 2 * grid->frameWidth();
    if (grid->verticalScrollBar()->isVisible())
        w -= grid->verticalScrollBar()->width();
    w -= columns;
    // A grid too narrow to share out, such as one not yet laid out, keeps its widths.
    if (w <= 0)
        return;
    columns = std::min(columns, int(grid->gridModel()->columns().size()));
    // Columns whose share falls below their minimum keep the minimum; the
    // others divide what is left by their shares.
    std::vector<int> minimum(static_cast<std::size_t>(columns), 0);
    std::vector<bool> pinned(static_cast<std::size_t>(columns), false);
    double left = w;
    double shareSum = 0.0;
    for (int c = 0; c < columns; ++c) {
        if (!grid->gridModel()->column(c).visible) {
            // A hidden column counts as settled with minimum 0, and its share is left out of the
            // sum.
            pinned[static_cast<std::size_t>(c)] = true;
            continue;
        }
        minimum[static_cast<std::size_t>(c)] = MinimumColumnWidth(grid, c);
        shareSum += shares[c];
    }
    // Pinning a column takes more than its share from the rest, so one that passed earlier may now
    // fall short; passes repeat until none is pinned. With 300 pixels, shares 1, 1, 2 and minimums
    // 100, 50, 50, the first would get 75 and is pinned at 100; the others divide 200 into 66 and
    // 133.
    for (bool changed = true; changed;) {
        changed = false;
        for (int c = 0; c < columns; ++c) {
            const auto i = static_cast<std::size_t>(c);
            if (pinned[i] || (shareSum > 0.0 && shares[c] / shareSum * left >= minimum[i]))
                continue;
            pinned[i] = true;
            left -= minimum[i];
            shareSum -= shares[c];
            changed = true;
        }
    }
    for (int c = 0; c < columns; ++c) {
        const auto i = static_cast<std::size_t>(c);
        if (!grid->gridModel()->column(c).visible)
            continue;
        // A visible column left unpinned passed the test with shareSum above 0, so this division
        // is sound; rounding down keeps the sum within the width.
        const double px = pinned[i] ? minimum[i] : std::floor(shares[c] / shareSum * left);
        grid->setColumnWidthTwips(c, int(std::lround(px * TwipsPerPixelX())));
    }
}

}  // namespace voran
