#pragma once
// What the text browser decides without a window: which rows a command works
// on, the text it copies and how its printout falls into pages. Rows are
// counted from 1, as the browser's commands count them; selection flags are
// indexed from 0.

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

// The commands of the browser's File menu and its pop-up menu, by index.
enum BrowseCommand {
    BrowsePrintAll = 0,
    BrowsePrintSelection = 1,
    BrowseCopyAll = 2,
    BrowseCopySelection = 3,
    BrowseSeparator = 4,
    BrowseExit = 5,
};

// A range of rows, first..last, counted from 1.
struct BrowseRows {
    int first = 0;
    int last = 0;
    bool operator==(const BrowseRows&) const = default;
};

// The rows a command works on. When the current line (from 0; -1 for none) is
// selected and the command is not print, the rows are the block of selected
// lines around it: upward while the line above is selected, downward while the
// line below is. Otherwise every line.
BrowseRows BrowseCommandRows(const std::vector<bool>& selected, int current, int command);

// The lines first..last of the text: the two swapped when last is smaller, a
// first row of 0 or less taken as 1, rows beyond the text left out.
QStringList BrowseRowLines(const QStringList& lines, int first, int last);

// The clipboard text of the lines: joined by CR LF; empty when the joined text
// is blank, so that nothing is copied.
QString BrowseClipboardText(const QStringList& lines);

// Longest line, in characters.
int LongestLineLength(const QStringList& lines);
// A text whose longest line is longer than this asks for the page layout
// before it is printed.
inline constexpr int kBrowsePortraitWidth = 85;

// Where the printout puts things, in twips from the top of the printable area.
struct BrowsePageLayout {
    static constexpr int kTopMargin = 500;
    static constexpr int kLeftMargin = 800;
    static constexpr int kBottomReserve = 200;
    int lineHeight = 0;     // printed height of a line
    int linesPerPage = 0;   // n: every line of a page, the page number's included
    int textLines = 0;      // lines of text a page carries: n - 3, at least 1
    int pageNumberTop = 0;  // top of the page number: two empty lines below the text
    // Top of the text line at `index` (from 0) of a page.
    int lineTop(int index) const { return kTopMargin + index * lineHeight; }
};

// The layout of a page whose printable area is that high, for lines of that
// height: n = (height - 500 - 200) / line height - 1 (whole numbers), of which
// n - 3 carry text; the page number stands at line height x (n - 1) + 500.
// A page too small for three lines still carries one line of text.
BrowsePageLayout BrowsePageGeometry(int printableHeight, int lineHeight);

// One printed page: its rows (from 1) and its number.
struct BrowsePage {
    int first = 0;
    int last = 0;
    int number = 0;
    bool operator==(const BrowsePage&) const = default;
};

// The pages of a text of lineCount lines at textLines lines a page; no page
// for an empty text.
QList<BrowsePage> PaginateBrowseLines(int lineCount, int textLines);

}  // namespace voran
