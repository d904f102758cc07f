/*
 * Fills the reaction editor's tables from gTask, converts a reaction's coefficients between
 * amounts and masses, and tests whether its two sides balance. The task's lists count from 1, the
 * tables built here count rows from 0. The conversion uses the components' molar masses, and so
 * does the balance of a bound task on basis 1, so DecideReactionConversion looks up missing ones
 * beforehand. ConvertReactionCoefficients is the one function here that assigns to the task
 * itself.
 */
#include "editing/reactions/reaction_entries.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "editing/stream/stream_mixture.h"
#include "properties/properties.h"

#include <cmath>

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

// Format of the name, description and variable columns of the print sheet; coefficient and heat
// columns get an empty format.
const QString kTextFormat = QStringLiteral("@");

bool AnyMolarMassMissing()
{
    const ComponentList& c = gTask.Components;
    for (int j = 1; j <= c.Count; ++j)
        if (IsNearZero(ValueAt(c.MolarMass, j)))
            return true;
    return false;
}

}  // namespace

StringTable GetReactionTable()
{
    const ReactionList& r = gTask.Reactions;
    if (r.Count < 1)
        return EmptyStringTable(kReacColumns);
    // The constructor takes upper bounds, not sizes: 3 reactions give StringTable(2, 1), rows 0 to
    // 2 and columns 0 to 1.
    StringTable table(r.Count - 1, kReacColumns - 1);
    for (int i = 1; i <= r.Count; ++i) {
        table(i - 1, kReacName) = ValueAt(r.Name, i);
        table(i - 1, kReacDescription) = ValueAt(r.Description, i);
    }
    return table;
}

QString AuxiliaryName(int index)
{
    return index >= 1 ? ValueAt(gTask.Auxiliaries.Name, index) : QString();
}

StringTable GetCoefficientTable(int reaction, const QString& name)
{
    const TaskModel& t = gTask;
    const int m = t.Components.Count;
    if (reaction == 0 || m == 1 || m < 1 || name.trimmed().isEmpty())
        return EmptyStringTable(kCoefColumns);
    StringTable table(m - 1, kCoefColumns - 1);
    for (int j = 1; j <= m; ++j) {
        table(j - 1, kCoefComponent) = ValueAt(t.Components.Name, j);
        table(j - 1, kCoefValue) = StrNumber(t.Reactions.Coef.At(reaction, j));
        table(j - 1, kCoefVariable) = AuxiliaryName(t.Reactions.CoefVar.At(reaction, j));
    }
    return table;
}

bool AllMolarMassesPositive()
{
    const ComponentList& c = gTask.Components;
    for (int j = 1; j <= c.Count; ++j) {
        const double m = ValueAt(c.MolarMass, j);
        // NaN is not caught by m <= 0, so isfinite must reject it; IsNearZero also rejects tiny
        // positive masses, by which ConvertReactionCoefficients would divide.
        if (!std::isfinite(m) || m <= 0 || IsNearZero(m))
            return false;
    }
    // A task without components gives false, although no mass failed.
    return c.Count > 0;
}

bool DecideReactionConversion()
{
    const int basis = gTask.BalanceBasis;
    const bool bound = TaskComponentsInDatabase();
    bool resolved = true;
    // Any missing molar mass is looked up, not only the first component's:
    // a conversion with a molar mass of 0 would lose or break a coefficient.
    if (bound && (basis == 0 || basis == 1) && AnyMolarMassMissing()) {
        // Basis 1 gets the look-up too, although the offer needs basis 0, because
        // CheckReactionBalance multiplies by the molar masses there.
        ResolveCode code = ResolveCode::Ok;
        ResolveTaskComponents(code);
        resolved = code == ResolveCode::Ok;
        if (!resolved)
            Beep();
    }
    return bound && basis == 0 && resolved && AllMolarMassesPositive();
}

bool ConvertReactionCoefficients(int reaction, bool toMass)
{
    TaskModel& t = gTask;
    const int m = t.Components.Count;
    if (reaction < 1 || reaction > t.Reactions.Count || !AllMolarMassesPositive())
        return false;
    // Every result is computed before the first is stored, so an overflow at a later component
    // cannot leave the reaction half converted. With molar mass 18 a coefficient of 2 becomes 36,
    // and dividing gives 2 again.
    QList<double> converted;
    for (int j = 1; j <= m; ++j) {
        const double mass = ValueAt(t.Components.MolarMass, j);
        const double c = t.Reactions.Coef.At(reaction, j);
        const double value = toMass ? c * mass : c / mass;
        if (!std::isfinite(value))
            return false;
        converted.append(value);
    }
    for (int j = 1; j <= m; ++j)
        if (t.Reactions.Coef.Contains(reaction, j))
            t.Reactions.Coef(reaction, j) = converted[j - 1];
    return true;
}

ReactionBalance CheckReactionBalance(int reaction, bool bound)
{
    const TaskModel& t = gTask;
    const int basis = t.BalanceBasis;
    double p = 0, n = 0, s = 0;
    for (int j = 1; j <= t.Components.Count; ++j) {
        const double c = GetStoichCoefficient(reaction, j, true);
        const double term = basis == 1 && bound ? c * ValueAt(t.Components.MolarMass, j) : c;
        s += term;
        if (IsNearZero(term))
            continue;
        if (term > 0)
            p += term;
        else
            n += term;
    }
    ReactionBalance result;
    const bool noReactant = IsNearZero(p), noProduct = IsNearZero(n);
    // An empty side fails on every basis, and returning here keeps the divisor p + |n| below away
    // from zero.
    if (noReactant || noProduct) {
        result.fails = true;
        result.detail = T(noReactant && noProduct ? 2291 : noReactant ? 2289 : 2290);
        return result;
    }
    // The imbalance in percent of the mean of both sides: p = 100 and n = -98 give s = 2 and 400 /
    // 198, about 2.02 %, far over the limit of 0.01 %.
    const double e = 200.0 * std::abs(s) / (p + std::abs(n));
    if (std::abs(e) <= 0.01)
        return result;
    // In a caption an ampersand marks the shortcut key; in a message it would show as a character.
    const QString lead = bound ? T(2288) : T(2081).remove(QLatin1Char('&'));
    result.detail = lead + QStringLiteral(" = ") + FormatAdaptive(s) + QStringLiteral(" (") + FormatAdaptive(e)
                    + QStringLiteral(" % )");
    // Amounts of other kinds need not add up.
    result.fails = basis == 0 || (basis == 1 && bound);
    return result;
}

QString ReactionBalanceMessage(const QString& detail)
{
    return T(138) + QStringLiteral(": \n") + detail + QStringLiteral("\n\n") + T(1507);
}

QString ReactionBalanceTitle(const QString& name)
{
    return T(105) + QLatin1Char(' ') + name + QLatin1Char(':');
}

ReactionSheet GetReacArray(const QString& nameCaption, const QString& descriptionCaption)
{
    const TaskModel& t = gTask;
    const int m = t.Components.Count;
    ReactionSheet sheet;
    sheet.captions = {nameCaption, descriptionCaption};
    sheet.formats = {kTextFormat, kTextFormat};
    for (int j = 1; j <= m; ++j) {
        sheet.captions << QString::number(j) + QLatin1Char('-') + ValueAt(t.Components.Name, j)
                       << QString::number(j) + QLatin1Char('-') + T(833);
        sheet.formats << QString() << kTextFormat;
    }
    sheet.captions << QString::number(m + 1) + QLatin1Char('-') + T(923) + GetKindUnit(QuantityCode::RH, true)
                   << QString::number(m + 1) + QLatin1Char('-') + T(833);
    sheet.formats << QString() << kTextFormat;
    // Name and description, a pair per component and a pair for the heat: 3 components give 10
    // columns, component j at 2j and 2j + 1, the heat at 8 and 9. The captions and formats
    // appended above must keep this order.
    const int columns = 2 * m + 4;
    const ReactionList& r = t.Reactions;
    if (r.Count < 1) {
        sheet.table = EmptyStringTable(columns);
        return sheet;
    }
    sheet.table = StringTable(r.Count - 1, columns - 1);
    for (int i = 1; i <= r.Count; ++i) {
        StringTable& s = sheet.table;
        s(i - 1, 0) = ValueAt(r.Name, i);
        s(i - 1, 1) = ValueAt(r.Description, i);
        for (int j = 1; j <= m; ++j) {
            const double c = r.Coef.At(i, j);
            // A zero coefficient is left blank, while the heat below is printed even when it is
            // zero.
            s(i - 1, 2 * j) = IsNearZero(c) ? QString() : StrNumber(c);
            s(i - 1, 2 * j + 1) = AuxiliaryName(r.CoefVar.At(i, j));
        }
        s(i - 1, 2 * m + 2) = StrNumber(ValueAt(r.Heat, i));
        s(i - 1, 2 * m + 3) = AuxiliaryName(ValueAt(r.HeatVar, i));
    }
    return sheet;
}

}  // namespace voran
