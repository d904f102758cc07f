#pragma once
// Building blocks shared by the text listings of a run (results listing,
// system data listing, analysis reports, the gross-error log): title blocks,
// the balance header, column headings and the rows in which a variable is
// listed with its status and values. Positions are 1-based character
// positions in a line. Rows read names from gTask.

#include "core/task/task.h"
#include "solver/listing/listing_file.h"

#include <QString>
#include <QStringList>

namespace voran {

// Prefix + program caption; prefix + task caption with title, without the
// balance interval; an empty line. A task record that holds the results of a
// calculated variant is captioned as that variant.
void WriteListingTitle(ListingFile& file, const QString& prefix);
// The same blocks as lines.
QStringList ListingTitleLines(const QString& prefix);
QStringList BalanceHeaderLines(const QString& prefix);
// The warnings copy of an unattended run starts with these blocks (without a
// prefix); start-up installs them into the run-log services.
void InstallListingTitleSource();
// Nothing when the task has no balance end; otherwise prefix, the word
// "Balance" (language text 482), ": " and the interval "[start; end)", then an
// empty line.
void WriteBalanceHeader(ListingFile& file, const QString& prefix);
// Prefix + program caption; when a task file is open, prefix + task caption
// with title and balance interval; an empty line.
void WriteAnalysisTitle(ListingFile& file, const QString& prefix);
// In automatic mode and for a non-blank path: creates the file with the title
// block, the balance header, language text 1036 underlined with "=" and an
// empty line. False when the file could not be written.
bool WriteReportTitleFile(const QString& path);

// The caption of the open task (gTask, gTaskFile) for listings and their boxes.
QString ListingTaskCaption(bool withTitle, bool withBalance);

// Writes text into line from position pos on, overwriting what is there and
// cutting at the end of the line.
void PutAt(QString& line, int pos, const QString& text);
// The row cut or padded with blanks to width characters.
QString FitToWidth(const QString& row, int width);
// The same, cutting or padding the row itself.
QString FitToWidth(QString&& row, int width);

// A line of at least 80 blanks with first at position 2 and second at position
// o + 13, o = max(0, widest name of the kind - 10); trailing blanks removed.
QString BuildNameColumnHeading(Kind kind, const QString& first, const QString& second);
// a = max(10, first, longest stream name), b = max(10, second, longest
// component name): first at 2, second at a + 3, third at a + b + 5 in a line of
// 100 blanks; trailing blanks removed.
QString BuildStreamComponentHeading(const QString& first, const QString& second, const QString& third);

// The row of a variable: name at 2, status at S = o + 13 (o = max(10, widest
// name of the kind) - 10), number fields of 15 characters at S + 4, S + 19 and
// S + 34 as the status allows; the first o + 61 characters.
QString FormatVariableRow(Kind kind, const QString& status, const QString& name, double measured,
                          double reconciled, double error);
// The row of a stream's component: stream at 2, component at a + 3, status and
// values as in FormatVariableRow from S = a + b + 5; trailing blanks removed.
// a and b are the widths of the stream and component columns (at least 10,
// their headings and the task's longest names): a table of such rows takes
// them once, as the longest names take a pass over the task's names.
struct ConcentrationRowWidths {
    int stream = 10;
    int component = 10;
};
ConcentrationRowWidths TaskConcentrationRowWidths();
QString FormatConcentrationRow(const ConcentrationRowWidths& widths, const QString& status, const QString& stream,
                               const QString& component, double measured, double reconciled, double error);

// Components 1..count of a stream's row of concentrations; a pure stream (a
// reconciled concentration of 1) lists only its first such component.
void GetListedComponentRange(int stream, int& first, int& last);
// The component a dry gas basis (10..12) leaves out: water when the stream has
// a liquid-water variable, else steam; 0 for any other basis or when the task
// has no such component.
int GetDryBasisComponent(int stream, int basis);
// "Molar mass = ... KG/KMOL; Density = ... unit (t unit)" from a stream's
// derived values (density in task units, its temperature in kelvin); each part
// only when its value is not zero; empty when neither is.
QString FormatStreamPropertyText(double molarMass, double density, double densityTemperatureK);

// Longest name among the task's streams / components / exchangers (0 when none).
int LongestStreamName();
int LongestComponentName();

}  // namespace voran
