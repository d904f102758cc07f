#pragma once
// Small helpers that the windows of every subsystem share. The windows
// implement the plain interfaces below; the logic here needs no widgets.

#include "core/task/table.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

namespace voran {

// Set by a window's load handler when its load fails.
extern bool gErrorOccurred;

// Shows the modal window of a form; false when it could not be loaded or shown.
bool ShowFormModal(const QString& formName);

// The value itself when it is a list, otherwise a list holding the value.
QVariantList EnsureArray(const QVariant& value);

// The stream models of the pickers, rows 0..15 and columns 0..1: the water
// methods first, then the density methods that follow them in the F3
// catalogue; column 0 the model name, column 1 its description. The
// catalogues are built first when they are still empty.
Table2D<QString> ListStreamModels();

// Left position (twips) of a control in a container: side 0 centred, 1 right of
// the centre, -1 left of it; any other side 0.
int GetWidthRatio(int containerWidth, int controlWidth, int side);

// Copies a file byte for byte in blocks of 20 480 bytes. On failure the error
// text becomes three blanks and the result is false.
bool ReadTextFileChunks(const QString& source, const QString& destination, int unused, QString& errorText);

// A list view in report style.
class ReportListView {
public:
    virtual ~ReportListView() = default;
    virtual void clear() = 0;
    virtual void setHeadersVisible(bool visible) = 0;
    virtual void addColumn(const QString& caption) = 0;
    virtual void addRow(const QStringList& cells) = 0;
    virtual int columnWidth(int column) const = 0;  // twips
    virtual void setColumnWidth(int column, int twips) = 0;
    virtual void setReportView() = 0;
    virtual void setWidth(int twips) = 0;
    virtual void setFullRowSelect() = 0;
};

// Fills a list view from a table [row][column]. `widths` gets one element per
// column (kept values stay); a blank element keeps the column's own width, 0
// hides the column. The view is as wide as its columns plus room for each
// shown column. False (with a beep) when the view is missing.
bool FillListViewFromArray(ReportListView* view, const std::vector<QStringList>& table, QStringList& widths);

// A tab strip whose selected tab shows its picture.
class TabStrip {
public:
    virtual ~TabStrip() = default;
    virtual int tabCount() const = 0;
    virtual int selectedTab() const = 0;  // 1-based
    virtual void setTabImage(int tab, int image) = 0;
};
void HighlightSelectedTab(TabStrip* tabs);

}  // namespace voran
