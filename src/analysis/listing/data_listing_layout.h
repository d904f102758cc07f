#pragma once
// Layout rules shared by the tables of the system data listing: name widths,
// section titles, the two heading forms, the maximum-error field and checked
// look-ups of the names a task item refers to.

#include "analysis/listing/system_data_listing.h"
#include "core/units/units.h"
#include "solver/solver.h"

#include <QList>
#include <QString>

#include <stdexcept>

namespace voran {

struct TaskModel;
struct VariableList;

// A fault that ends the listing: a reference of the task that points past
// its list (a damaged task).
class ListingFault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace dta {

inline const QString kBlank = QStringLiteral(" ");

// The longest of names 1..count, at least 10.
int NameWidth(const QList<QString>& names, int count);
// Name i of a list of count items; "" for 0; a ListingFault for any other
// number outside 1..count.
QString ItemName(const QList<QString>& names, int count, int i, const char* what);

// The Id of node `node` (0 the environment), checked as ItemName.
QString NodeId(int node);
QString Blanks(int n);

// Left- and right-aligned text fields (cut to their first `width` characters).
QString L(const QString& text, int width);
QString R(const QString& text, int width);
QString L(int textNumber, int width);
QString R(int textNumber, int width);

// The width of a heading's column: `width`, widened to the heading text and
// one blank where the text is longer, so that no heading is cut or runs into
// the next. A column widened so shifts its values by the same number of
// blanks (`HeadingWidth(n, width) - width`).
int HeadingWidth(int textNumber, int width);

// Two empty lines, then the title line: the blank and the caption spaced out
// (upper-cased first when asked), followed by three blanks and " [unit]" of
// the quantity when one is given.
void WriteSectionTitle(ListingFile& file, const QString& caption, QuantityCode unitOf = QuantityCode::None,
                       bool upper = false);
// The title line alone.
QString TitleLine(const QString& caption, QuantityCode unitOf = QuantityCode::None, bool upper = false);
// The blank and the heading, then the blank and as many "-" as the heading has
// characters.
void WriteDashedHeading(ListingFile& file, const QString& heading);
// The blank and the heading, underlined under its non-blank part.
void WriteUnderlinedHeading(ListingFile& file, const QString& heading);

// The maximum error of a measured value (type beginning with "M") in an
// automatic field, followed by "%" when relative (negative) or one blank;
// "" for other types.
QString MaxErrorField(const QString& type, double maxError, int intDigits, int decimals);

// The width to which a row with a unit column is padded: the heading line
// (its leading blank included) and one character more, so that the marker
// "%" of a relative error stays in the row.
int RowWidth(const QString& heading);

// The items of a variable list in name order (1-based item numbers).
QList<int> NameOrder(const QList<QString>& names, int count);

// Sections written inline by DTA_Save.
void WriteStructureTables(ListingFile& file);
void WriteMeasuredFlowTables(ListingFile& file);
void WriteHeatFunctionTable(ListingFile& file);
VariableNameOrders WriteVariableTables(ListingFile& file);

}  // namespace dta
}  // namespace voran
