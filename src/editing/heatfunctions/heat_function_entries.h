#pragma once
// The rules of the heat function editor without its window: the list and
// details tables, the coefficient rows of each form, the checks and the
// tidying of OK, the test evaluation at a temperature variable and the table
// of the Print command. They read and write gTask directly, as the editor
// does.
//
// A heat function's coefficient 0 is its form (whole part: 1 a heat-capacity
// polynomial in degrees Celsius, 2 a liquid petroleum fraction by specific
// gravity and characterization factor, 3 the petroleum-fraction procedure);
// coefficients 1..3 are a1..a3 and coefficient 4 is the enthalpy at 0 C of
// form 1. Each coefficient is a constant or the value of an auxiliary variable.

#include "core/task/task.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

// Columns of the list table.
inline constexpr int kFuncName = 0;
inline constexpr int kFuncDescription = 1;
inline constexpr int kFuncForm = 2;
inline constexpr int kFuncColumns = 3;
// Columns of the details table.
inline constexpr int kDetailCaption = 0;
inline constexpr int kDetailValue = 1;
inline constexpr int kDetailVariable = 2;
inline constexpr int kDetailColumns = 3;
// The coefficient of form 1 shown in the heat row below the details.
inline constexpr int kHeatCoefficient = 4;

// The form of function f: the whole part of its coefficient 0.
int HeatFunctionForm(int f);

// The coefficient rows of a form: coefficient k and the row's caption.
struct CoefficientRow {
    int k = 0;
    QString caption;
};
QList<CoefficientRow> FormCoefficientRows(int form);

// What the title of the details says about a form ("" for an unknown one).
QString FormDescription(int form);

// One row per function (name, description, form), at least one row.
StringTable GetHeatFunctionTable();
// The coefficient rows of function f (caption, constant, variable name); the
// empty table for function 0 or a blank name.
StringTable GetHeatFunctionDetails(int f, const QString& name);

// The sum of the magnitudes of a1, a2 (and for form 1 of a3 and a4), with
// the measured values of their variables.
double HeatFunctionCoefficientSum(int f);
// False for a function of form 2 whose a1 is not positive: its correlation
// divides by the root of a1.
bool HeatFunctionFirstCoefficientValid(int f);
// Clears coefficients 3 and 4 and their variables of every function whose
// form is not 1.
void TidyHeatFunctions();

// The test evaluation of function f at the measured value of temperature
// variable `temperature`: the information text, or the error text when the
// enthalpy cannot be computed.
struct HeatFunctionTest {
    bool failed = false;
    QString text;
};
HeatFunctionTest TestHeatFunction(int f, int temperature);

// The Print command's function sheet: eleven column captions and formats
// and one row per function (row, column).
struct HeatFunctionSheet {
    QStringList captions;
    QStringList formats;
    StringTable table;
};
HeatFunctionSheet GetFuncArray(const QStringList& listCaptions);

}  // namespace voran
