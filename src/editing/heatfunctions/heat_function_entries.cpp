/*
 * Turns the heat functions in gTask into tables for the editor and for printing, and evaluates,
 * validates and tidies them. The form, taken from coefficient 0, decides throughout which
 * coefficients count: the detail rows, the zero check, the clearing and the print columns all
 * branch on it. Functions and coefficients are numbered from 1 in the task, whereas table rows
 * start at 0, hence the f - 1 in the row indexes.
 */
#include "editing/heatfunctions/heat_function_entries.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/units/units.h"
#include "core/util/util.h"
#include "properties/properties.h"

#include <cmath>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

const QString kTextFormat = QStringLiteral("@");

// Index 0 means the coefficient has no variable, which gives an empty name and so a blank cell.
QString VariableName(int index)
{
    return index >= 1 ? ValueAt(gTask.Auxiliaries.Name, index) : QString();
}

QString FailedText()
{
    return T(226) + QStringLiteral(" = ") + T(1429).toLower();
}

}  // namespace

// Truncation drops the fraction, so a stored 2.9 counts as form 2.
int HeatFunctionForm(int f)
{
    return int(std::trunc(gTask.HeatFunctions.Coef.At(f, 0)));
}

// An unknown form gives no rows, which GetHeatFunctionDetails turns into the empty table.
// Coefficient 4 of form 1 is left out because it has its own row below the details.
QList<CoefficientRow> FormCoefficientRows(int form)
{
    switch (form) {
    case 1:
        return {{1, GetText(198, 0)}, {2, GetText(199, 0)}, {3, GetText(200, 0)}};
    case 2:
    case 3:
        return {{1, T(192)}, {2, T(204)}};
    default:
        return {};
    }
}

QString FormDescription(int form)
{
    switch (form) {
    case 1:
        return T(119) + QLatin1Char(' ') + GetText(120, 0);
    case 2:
        return T(203);
    case 3:
        return T(113);
    default:
        return {};
    }
}

StringTable GetHeatFunctionTable()
{
    const HeatFunctionList& h = gTask.HeatFunctions;
    if (h.Count < 1)
        return EmptyStringTable(kFuncColumns);
    // The constructor takes the highest indexes, not the sizes: two functions give StringTable(1,
    // 2), that is two rows of three columns.
    StringTable table(h.Count - 1, kFuncColumns - 1);
    for (int f = 1; f <= h.Count; ++f) {
        table(f - 1, kFuncName) = ValueAt(h.Name, f);
        table(f - 1, kFuncDescription) = ValueAt(h.Description, f);
        table(f - 1, kFuncForm) = CStrNumber(h.Coef.At(f, 0));
    }
    return table;
}

StringTable GetHeatFunctionDetails(int f, const QString& name)
{
    // The form is read after both conditions hold, so function 0 is not looked up.
    const QList<CoefficientRow> rows = f != 0 && !name.trimmed().isEmpty() ? FormCoefficientRows(HeatFunctionForm(f))
                                                                           : QList<CoefficientRow> {};
    if (rows.isEmpty())
        return EmptyStringTable(kDetailColumns + 1);
    const HeatFunctionList& h = gTask.HeatFunctions;
    StringTable table(int(rows.size()) - 1, kDetailColumns - 1);
    for (int r = 0; r < rows.size(); ++r) {
        table(r, kDetailCaption) = rows[r].caption;
        // The coefficient number comes from the row's k, not from its position; the constant shown
        // is the stored one, even when a variable is assigned.
        table(r, kDetailValue) = CStrNumber(h.Coef.At(f, rows[r].k));
        table(r, kDetailVariable) = VariableName(h.CoefVar.At(f, rows[r].k));
    }
    return table;
}

// Magnitudes are added so that opposite signs cannot cancel: 2 and -2 give 4, not 0, and the sum
// is near zero just when the coefficients themselves are.
double HeatFunctionCoefficientSum(int f)
{
    const int last = HeatFunctionForm(f) == 1 ? 4 : 2;
    double sum = 0;
    for (int k = 1; k <= last; ++k)
        sum += std::abs(GetHeatFunctionCoefficient(f, k, true));
    return sum;
}

// Forms other than 2 pass untested. For form 2 the finite test rejects NaN and infinity, and the
// near-zero test rejects a positive a1 too small to divide by its root.
bool HeatFunctionFirstCoefficientValid(int f)
{
    if (HeatFunctionForm(f) != 2)
        return true;
    const double a1 = GetHeatFunctionCoefficient(f, 1, true);
    return std::isfinite(a1) && a1 > 0 && !IsNearZero(a1);
}

void TidyHeatFunctions()
{
    HeatFunctionList& h = gTask.HeatFunctions;
    for (int f = 1; f <= h.Count; ++f) {
        if (HeatFunctionForm(f) == 1)
            continue;
        // Forms without these coefficients would otherwise keep values left from a time as form 1.
        // The Contains tests keep the writes inside both tables.
        for (int k = 3; k <= 4; ++k) {
            if (h.Coef.Contains(f, k))
                h.Coef(f, k) = 0;
            if (h.CoefVar.Contains(f, k))
                h.CoefVar(f, k) = 0;
        }
    }
}

// Works in three steps: the measured temperature is converted to kelvin, the enthalpy is
// calculated in the default unit of the balance basis, and the result is converted to the task's
// unit for display.
HeatFunctionTest TestHeatFunction(int f, int temperature)
{
    const TaskModel& t = gTask;
    const QString temperatureUnit = t.Units.Temperature;
    const double taskT = GetMeasuredValue(Kind::T, temperature);
    double offset = 0, scale = 0;
    const double kelvin = TemperatureToKelvin(temperatureUnit, taskT, offset, scale);
    bool failed = false;
    const double h = GetStreamEnthalpy(0, f, kelvin, 0.0, 0.0, failed, true, false);
    // A failed calculation becomes an unknown value, so it ends in the same error text as a failed
    // conversion.
    const UnitValue enthalpy = failed ? UnitValue::unknown(QString())
                                      : ConvertSpecificEnergy(GetDefaultUnit(QuantityCode::SE, t.BalanceBasis),
                                                              t.Units.SpecificEnergy, h);
    if (!enthalpy)
        return {true, FailedText()};
    QString text = T(134) + QStringLiteral(" = ") + FormatAdaptive(taskT) + QLatin1Char(' ')
                   + temperatureUnit + QLatin1Char('\n') + T(226) + QStringLiteral(", H = ")
                   + FormatAdaptive(enthalpy.value()) + QLatin1Char(' ') + t.Units.SpecificEnergy;
    // The heat capacity is optional: if its calculation or conversion fails, its line is left out
    // and the test still succeeds. The flag is still false here, since a failed enthalpy has
    // already returned.
    const double cp = GetHeatFunctionHeatCapacity(f, kelvin, 0.0, failed);
    if (!failed) {
        const QString unit = JoinUnits(t.Units.SpecificEnergy, temperatureUnit);
        const UnitValue converted = ConvertCompoundUnit(GetDefaultUnit(QuantityCode::CP, t.BalanceBasis), unit, cp);
        if (converted)
            text += QLatin1Char('\n') + T(226) + QStringLiteral(", CP = ") + FormatAdaptive(converted.value())
                    + QLatin1Char(' ') + unit;
    }
    return {false, text};
}

// The list captions must number three, because the cells below use fixed columns: 0 to 2 for name,
// description and form, then a constant and variable pair for each of four coefficients, 3 + 4 * 2
// = 11 in all.
HeatFunctionSheet GetFuncArray(const QStringList& listCaptions)
{
    HeatFunctionSheet sheet;
    sheet.captions = listCaptions;
    sheet.formats = QStringList(listCaptions.size(), kTextFormat);
    const int captionTexts[] = {198, 199, 200, 201};
    for (int k = 1; k <= 4; ++k) {
        QString caption = GetText(captionTexts[k - 1], 0);
        if (k == 4)
            caption += GetKindUnit(QuantityCode::RH, true);
        sheet.captions << caption << caption + QLatin1Char('-') + T(833);
        sheet.formats << QString() << kTextFormat;
    }
    const int columns = int(sheet.captions.size());
    const HeatFunctionList& h = gTask.HeatFunctions;
    if (h.Count < 1) {
        sheet.table = EmptyStringTable(columns);
        return sheet;
    }
    sheet.table = StringTable(h.Count - 1, columns - 1);
    for (int f = 1; f <= h.Count; ++f) {
        StringTable& s = sheet.table;
        const int form = HeatFunctionForm(f);
        s(f - 1, 0) = ValueAt(h.Name, f);
        s(f - 1, 1) = ValueAt(h.Description, f);
        s(f - 1, 2) = QString::number(form);
        // Coefficients 3 and 4 of the other forms stay blank, even if the task still holds values
        // there.
        const int last = form == 1 ? 4 : 2;
        for (int k = 1; k <= last; ++k) {
            const double c = h.Coef.At(f, k);
            // Coefficient k fills columns 1 + 2k and 2 + 2k, so k = 1 gives 3 and 4, and k = 4
            // gives 9 and 10. A near-zero constant prints as blank.
            s(f - 1, 1 + 2 * k) = IsNotNearZero(c) ? CStrNumber(c) : QString();
            s(f - 1, 2 + 2 * k) = VariableName(h.CoefVar.At(f, k));
        }
    }
    return sheet;
}

}  // namespace voran
