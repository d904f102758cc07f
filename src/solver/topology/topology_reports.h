#pragma once
// The report files of the balance topology pre-analysis (REPORT.TOP, .FIX and
// .IMB in the user's folder): their column widths and headings, the number
// format, the stream lines, the sum blocks, the node group texts, and how a
// report is started and, when it holds a finding, appended to the run log or
// shown. Nothing is written while gTopologyWriteReports is off.

#include <QString>
#include <QStringList>

#include <vector>

namespace voran {

// One material stream in the units the task shows.
struct R4 {
    QString StreamLabel;
    QString FromLabel;  // node names
    QString ToLabel;
    QString UnitLabel;
    double MeasuredFlow = 0;
    double MeasuredFlowVariance = 0;
    double CalculatedFlow = 0;
    double CalculatedFlowVariance = 0;
};

extern bool gTopologyWriteReports;
extern int gTopologyNodeWidth;    // NW
extern int gTopologyStreamWidth;  // SW
extern QString gTopologyHeading;               // H1, length L = SW + 2 NW + 20
extern QString gTopologyHeadingWithTolerance;  // H2, length L + 17
extern QString gTopologyInterrupted;           // starts the explanation of every error report

// Value patterns of the reports.
inline constexpr char kTopologyPattern17[] = "###########0.####";
inline constexpr char kTopologyPattern16[] = "##########0.####";
inline constexpr char kTopologyPattern15[] = "#########0.####";
inline constexpr char kTopologyPercentPattern[] = "#############0.#";

// Stream line flags: the variance turned back into a tolerance, the tolerance
// column, the unit.
inline constexpr int kLineToleranceFromVariance = 1;
inline constexpr int kLineToleranceColumn = 2;
inline constexpr int kLineUnit = 8;

// Sets NW, SW, H1, H2 and gTopologyInterrupted from the task's names and texts.
void PrepareTopologyHeaders();
// L, the length of H1.
int TopologyHeadingLength();

// x in the pattern, right-aligned in its width: blanks and "N" for the
// unmeasured marker, blanks for the missing-value marker, the exponent pattern
// (not aligned) for values too large for the pattern.
QString FormatTopologyNumber(double x, const QString& pattern);

QString TopologyStreamLine(int flags, const R4& record);
// Appends the stream line to the report while reports are on.
void WriteTopologyStreamLine(const QString& file, int flags, const R4& record);
// Appends the lines to the report while reports are on.
void WriteTopologyLines(const QString& file, const QStringList& lines);

// A line of L - 16 blanks and 16 "-", then the label (text `label` and ":")
// from column SW + 2 and the value under the value column, in a line as long
// as the heading in use.
QStringList TopologySumBlock(int label, double value, int headingLength);

// "[ A, B, C ]": the name at the position and at every position its links
// reach; a line break and four blanks before every (82 \ (NW + 2))-th name.
QString GetNodeGroupText(int position, const std::vector<int>& links, const QStringList& names, int& count);

// With a log path: the report file is deleted and gets the title (the
// language text spaced out in upper case) and an empty line. Without: the
// file is created with the header block of a run log and the title.
void StartTopologyReport(const QString& file, const QString& logPath, int titleText);
// With a log path the report with a finding is appended to the log (after an
// empty line when emptyLineFirst); without one it is shown in interactive
// use. A report without a finding is deleted.
void FinishTopologyReport(const QString& file, const QString& logPath, bool written, bool emptyLineFirst = false);

}  // namespace voran
