#pragma once
// What the import and export definition dialogs build alike: the tab bar of
// the variable kinds above a page of grids, the grey of a
// read-only grid and the widths of grid columns as shares of the grid.

#include "ui/main/named_widgets.h"

#include <QString>

class QLabel;
class QTabBar;
class QWidget;

namespace voran {

class EditorGrid;

// The tab bar "tabImp" of the variable kinds: its tabs share its width.
QTabBar* NewKindTabBar(QWidget* parent);
// The page "pnlPage" below the tab bar, in the pale page colour.
QWidget* NewDefinitionPage(QWidget* parent);
// White for an editable grid, grey for a read-only one.
void SetGridBackground(EditorGrid* grid, bool editable);
// Sets the widths of the grid's visible columns as the shares of its inner
// width (without a visible vertical scroll bar), a pixel per column kept back
// so that rounding never calls up the horizontal scroll bar. No column gets
// less than its caption needs, or in a button column a few characters beside
// the pick button; the others divide the rest, and when the minimums alone
// are wider than the grid it scrolls sideways.
void SizeColumnsByShares(EditorGrid* grid, const double* shares, int columns);

}  // namespace voran
