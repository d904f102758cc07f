#pragma once
// Propagation of errors and parametric sensitivity of a computed variable of
// the last solution, and the covariance matrices of the redundant measured
// variables.
//
// Everything here reads the current task gTask as the solved copy in
// internal units (types "M..." and "N..." after the run) and gSolver as the
// last solve left it; the commands make that copy current and put the task
// back. A computed variable is addressed by its observable column (1 to
// ObservableCount), as the item picker's list of computed variables gives it.
//
// The influence coefficient c(f) of measured column f (1 to MeasuredCount) is
// the change of the computed variable's reconciled value, with the sign of
// the reduced system, per unit change of that measured value: the share of
// f in the variance of the computed value is c(f)^2 F(f), and the shares of
// all measured columns add up to its YVariance. The sensitivity in task units
// is -c(f) times the item's unit factor over the computed variable's.

#include "core/task/task.h"

#include <Eigen/Dense>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace voran {

class StatusPanels;

// A task variable: kind S (stream flow), C (concentration `component`
// of stream `index`), NR (extent of reaction `component` of reaction node
// `index`), T, P, X, EPS, V.
struct SolvedVariable {
    Kind kind = Kind::None;
    int index = 0;
    int component = 0;
};

// The task item whose unmeasured serial number is ColumnY(column); false when
// the column is out of range or no item has that number. component is set
// for kind C, reaction for kind NR, both 0 otherwise.
bool FindComputedVariable(int column, Kind& kind, int& index, int& component, int& reaction);

// c(1..m) of the computed variable of the column; element 0 unused. All zeros
// for a column out of range.
void GetInfluenceCoefficients(int column, std::vector<double>& coefficients);

// The three heading lines that name the chosen variable (picker label
// `name`): language text 1151 over the name, each followed by the
// description under language text 124 when there is one, and a dash line.
void BuildVariableHeading(const QString& name, Kind kind, int index, int component, int reaction,
                          QString& line1, QString& line2, QString& line3);

// A listed total of shares (per cent of the variance) is plausible strictly
// between 80 and 120.
bool IsPlausibleShareTotal(double percent);

// Results of AnalProp and AnalSen.
enum AnalysisReportResult : int {
    kReportAccepted = -1,
    kReportFailedEarly = 0,    // no observable variable (AnalProp), or a failure before the analysis
    kReportMessageOnly = 110,  // zero variance (both), no observable variable (AnalSen)
    kReportRefused = 111,      // implausible total, or a failure during the analysis
};

// One listed measured variable of the propagation: label ("  " and the
// label in 23 characters), percentage (9 characters and " %"), description.
struct ShareRow {
    QString label;
    QString percent;
    QString description;
};
// The rows whose share exceeds 2 % of the variance, sorted by label, and the
// listed total in per cent of the variance. False when the variance of the
// column is near zero (no rows).
bool GetShareRows(int column, std::vector<ShareRow>& rows, double& totalPercent);

// Writes REPORT.PRP to path for the computed variable of the column, named
// `name` in the picker; returns an AnalysisReportResult.
int AnalProp(const QString& path, int column, const QString& name);

// Parameter's unit text and the factor that converted it into internal
// units, for the computed variable of the column.
bool GetParameterUnit(int column, QString& unit, double& factor);

// Columns of the sensitivity table.
inline constexpr int kSensitivityColumns = 6;
inline constexpr int kSensitivityValueColumn = 1;
// Column 4 holds the unrounded value, as the equation language reads it, and
// column 5 the label not cut to its field.
inline constexpr int kSensitivityExactColumn = 4;
inline constexpr int kSensitivityLabelColumn = 5;

// A sensitivity in its 13 characters: three decimals, below 0.01 in
// magnitude in the form 0.0000E+0, within the zero tolerance 0.
QString FormatSensitivityValue(double value);

// Fills table, indexed [column, row] with rows 0..rowCount, with one row per
// measured item of the task: label, value (13 characters), "  [unit] /
// [item unit]", "  " and description, the unrounded value and the whole
// label; sorted by label. unit and factor are those of the computed variable. Returns -1 when
// a row was written, else 0 (table empty, rowCount -1).
int GetSensitivityTable(int column, int& rowCount, const QString& unit, double factor, StringTable& table);

// Writes REPORT.SEN; returns an AnalysisReportResult.
int AnalSen(const QString& path, int column, const QString& name);

// The workbook tables of all computed variables of `computed` (the picker's
// filtered list, [row, column]: label, description, observable column),
// indexed [column, row] as the workbook export takes them: five columns for
// the propagation, six for the sensitivity. Empty (no rows) when there is no
// observable variable or the list is empty.
StringTable GetPropagationSheet(const StringTable& computed);
StringTable GetSensitivitySheet(const StringTable& computed);

// Writes the sheet "Report" into the workbook PRINT; false when nothing was
// written (a table beyond the rows of a sheet is refused with a message).
bool PropagationToExcel(const StringTable& computed);
bool SensitivityToExcel(const StringTable& computed);

// Covariances of the redundant measured variables in task units, labelled.
// The correlation cells whose adjustment variances are not positive are NaN
// (left empty when written). All empty when there are fewer than two.
struct RedundancyMatrices {
    QStringList labels;
    Eigen::MatrixXd reconciledCovariance;
    Eigen::MatrixXd adjustmentCovariance;
    Eigen::MatrixXd adjustmentCorrelation;
    bool empty() const { return labels.isEmpty(); }
};
RedundancyMatrices GetRedundancyMatrices();

// The windows the commands open; the item picker installs them. Without
// them the commands say that the choice is not available.
struct PropagationWindows {
    // The picker with its list code "EP-" or "PS-": the chosen label and
    // observable column, or nullopt when cancelled.
    struct Choice {
        QString label;
        int column = 0;
    };
    std::function<std::optional<Choice>(const QString& pickerCode)> pickComputedVariable;
    // The picker's filtered list of computed variables.
    std::function<StringTable()> computedVariables;
};
PropagationWindows& propagationWindows();

// The Calculation menu's commands. Each returns the result of its report, 0
// when cancelled or refused; afterwards gTask, gTaskSolved and gSolver are
// as before. The error propagation says what it does in `panels` (none when
// nullptr).
int RunErrorPropagation(StatusPanels* panels = nullptr);
int RunParametricSensitivity();

}  // namespace voran
