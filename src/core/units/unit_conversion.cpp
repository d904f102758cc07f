/*
 * Converts single values between two unit texts of one quantity: multiply by the factor of the
 * from-unit, divide by that of the to-unit. Simple quantities share one routine and differ only in
 * the factor function they hand to it, while areas, specific energies, heat capacities and
 * heat-transfer coefficients are taken apart and combined from the factors of their parts. Equal
 * units return before a factor is looked up, so even a text without a factor passes when both
 * sides match. Temperature and pressure also carry offsets and go through kelvin and pascal.
 */
#include "core/units/unit_conversion.h"

#include "core/platform/number_formats.h"
#include "core/units/recent_values.h"
#include "core/units/unit_catalogue.h"

namespace voran {
namespace {

QString normal(const QString& unit) { return unit.trimmed().toUpper(); }

// Both factors lead to the same internal unit, so their quotient converts: 2 T to KG is 2 x 1000 /
// 1 = 2000. When neither unit has a factor, the from-unit is the one reported.
UnitValue linear(const QString& from, const QString& to, double value, double (*factor)(const QString&)) {
    if (from == to) return UnitValue::of(value);
    // The balances convert every stream's flow between a few units: the
    // last pairs met are remembered with their factors, as written.
    struct Pair {
        // Part of the key because one memory per thread serves every quantity that comes through
        // here; without it a pair stored for one quantity could answer for another.
        double (*factor)(const QString&) = nullptr;
        QString from, to;
    };
    thread_local RecentValues<Pair, std::pair<double, double>, 4> known;
    // Compared as written, so a hit skips trimming and upper-casing. Multiplying and dividing in
    // the same order as the last line of the function keeps remembered and fresh results
    // identical.
    if (const auto* factors = known.findIf(
            [&](const Pair& p) { return p.factor == factor && p.from == from && p.to == to; }))
        return UnitValue::of(value * factors->first / factors->second);
    const QString f = normal(from);
    const QString t = normal(to);
    if (f == t) return UnitValue::of(value);
    const double ff = factor(f);
    if (!(ff > 0.0)) return UnitValue::unknown(f);
    const double tf = factor(t);
    if (!(tf > 0.0)) return UnitValue::unknown(t);
    // Reached only with two positive factors, so a remembered pair cannot cause a division by
    // zero; a failing unit is looked up again each time.
    known.remember({factor, from, to}, {ff, tf});
    return UnitValue::of(value * ff / tf);
}

// Empty parts are kept, so there is one part more than there are slashes. Callers check the number
// of parts before they index.
QStringList unitParts(const QString& unit) {
    QStringList parts = unit.split(QLatin1Char('/'));
    for (QString& part : parts) part = part.trimmed();
    return parts;
}

// The length unit of an area part: without "^" and without its power digit.
QString areaLength(QString part) {
    // The part must end in its power digit, because the last character is dropped unseen: "CM^2"
    // becomes "CM2", then "CM".
    part.remove(QLatin1Char('^'));
    part.chop(1);
    return part;
}

}  // namespace

UnitValue ConvertMass(const QString& from, const QString& to, double value) {
    return linear(from, to, value, amountFactor);
}
UnitValue ConvertVolume(const QString& from, const QString& to, double value) {
    return linear(from, to, value, volumeFactor);
}
UnitValue ConvertLength(const QString& from, const QString& to, double value) {
    return linear(from, to, value, lengthFactor);
}
UnitValue ConvertEnergy(const QString& from, const QString& to, double value) {
    return linear(from, to, value, energyFactor);
}
UnitValue ConvertConcentration(const QString& from, const QString& to, double value) {
    return linear(from, to, value, concentrationFractionFactor);
}
UnitValue ConvertDensity(const QString& from, const QString& to, double value) {
    return linear(from, to, value, densityFactor);
}
UnitValue ConvertDynamicViscosity(const QString& from, const QString& to, double value) {
    return linear(from, to, value, viscosityFactor);
}
UnitValue ConvertKinematicViscosity(const QString& from, const QString& to, double value) {
    return linear(from, to, value, kinematicViscosityFactor);
}
UnitValue ConvertMassRate(const QString& from, const QString& to, double value) {
    return linear(from, to, value, massRateFactor);
}
UnitValue ConvertHeatFlow(const QString& from, const QString& to, double value) {
    return linear(from, to, value, energyRateFactor);
}

UnitValue ConvertArea(const QString& from, const QString& to, double value) {
    QString f = normal(from);
    QString t = normal(to);
    if (f == t) return UnitValue::of(value);
    f.remove(QStringLiteral("^2"));
    t.remove(QStringLiteral("^2"));
    // Tested before the lengths are looked up, so zero, negative and NaN values come back even
    // when a unit has no factor.
    if (!(value > 0.0)) return UnitValue::of(value);
    // The length ratio is applied twice: 2 M^2 to CM^2 has the ratio 100 and gives 2 x 100 x 100 =
    // 20000.
    const UnitValue ratio = ConvertLength(f, t, 1.0);
    if (!ratio) return ratio;
    return UnitValue::of(value * ratio.value() * ratio.value());
}

UnitValue ConvertSpecificEnergy(const QString& from, const QString& to, double value) {
    const QString f = normal(from);
    const QString t = normal(to);
    if (f == t) return UnitValue::of(value);
    QString fromAmount, toAmount;
    const QString fromEnergy = SplitUnit(f, fromAmount);
    const QString toEnergy = SplitUnit(t, toAmount);
    const double ef = energyFactor(fromEnergy), mf = amountFactor(fromAmount);
    const double et = energyFactor(toEnergy), mt = amountFactor(toAmount);
    if (!(ef > 0.0 && mf > 0.0)) return UnitValue::unknown(f);
    if (!(et > 0.0 && mt > 0.0)) return UnitValue::unknown(t);
    // The amount stands in the denominator, so its factors act the other way round: 1 KJ/KG to J/T
    // is 1 x 1000 / 1 / 1 x 1000 = 1000000.
    return UnitValue::of(value * ef / mf / et * mt);
}

UnitValue ConvertCompoundUnit(const QString& from, const QString& to, double value) {
    const QString f = normal(from);
    const QString t = normal(to);
    if (f == t) return UnitValue::of(value);
    const QStringList fp = unitParts(f);
    const QStringList tp = unitParts(t);
    if (fp.size() != 3) return UnitValue::unknown(f);
    if (tp.size() != 3) return UnitValue::unknown(t);
    // The first two parts form a specific energy, whose factor is 0 if either of them is unknown.
    // The temperature part is not checked, since an unknown one counts as kelvin.
    const double sf = specificEnergyFactor(JoinUnits(fp[0], fp[1]));
    if (!(sf > 0.0)) return UnitValue::unknown(f);
    const double st = specificEnergyFactor(JoinUnits(tp[0], tp[1]));
    if (!(st > 0.0)) return UnitValue::unknown(t);
    // Per degree of the from-unit into per degree of the to-unit.
    return UnitValue::of(value * sf / st / ConvertTemperatureDifference(fp[2], tp[2], 1.0));
}

// Each early return leaves known_ false and the offending unit in unknown_, which apply() reports
// later. Checks run part by part, from-unit first, so a to-unit with a bad rate is named before a
// from-unit with a bad length.
CompoundUnitConversion::CompoundUnitConversion(const QString& from, const QString& to) {
    const QString f = ToJoulePerSecondUnit(from.trimmed());
    const QString t = ToJoulePerSecondUnit(to.trimmed());
    // Compared after the rewriting to joules per second, so a watt form and its J/S form count as
    // the same unit.
    same_ = f == t;
    if (same_) return;
    const QStringList fp = unitParts(f);
    const QStringList tp = unitParts(t);
    if (fp.size() != 4) { unknown_ = f; return; }
    if (tp.size() != 4) { unknown_ = t; return; }
    rf_ = energyRateFactor(JoinUnits(fp[0], fp[1]));
    if (!(rf_ > 0.0)) { unknown_ = f; return; }
    rt_ = energyRateFactor(JoinUnits(tp[0], tp[1]));
    if (!(rt_ > 0.0)) { unknown_ = t; return; }
    lf_ = lengthFactor(areaLength(fp[2]));
    if (!(lf_ > 0.0)) { unknown_ = f; return; }
    lt_ = lengthFactor(areaLength(tp[2]));
    if (!(lt_ > 0.0)) { unknown_ = t; return; }
    // Degrees of the to-unit in one degree of the from-unit, 1.8 from C to F. A coefficient is per
    // degree, so apply() divides by it.
    degrees_ = ConvertTemperatureDifference(fp[3], tp[3], 1.0);
    known_ = true;
}

UnitValue CompoundUnitConversion::apply(double value) const {
    // Must come before the known_ test, because the constructor leaves known_ false for equal
    // units.
    if (same_) return UnitValue::of(value);
    if (!known_) return UnitValue::unknown(unknown_);
    // Area is in the denominator, so the from-length divides twice and the to-length multiplies
    // twice: 1 J/S/M^2/K to J/S/CM^2/K gives 1 x 0.01 x 0.01 = 0.0001.
    const double perArea = value * rf_ / rt_ / (lf_ * lf_) * (lt_ * lt_);
    return UnitValue::of(perArea / degrees_);
}

UnitValue ConvertCompoundUnitValue(const QString& from, const QString& to, double value) {
    return CompoundUnitConversion(from, to).apply(value);
}

double ConvertCount(const QString& from, const QString& to, double value) {
    const QString f = normal(from);
    const QString t = normal(to);
    if (f == t) return value;
    const double ff = countFactor(f), tf = countFactor(t);
    // The fallback to 1 is applied to each side separately, which also keeps the divisor positive:
    // 2 of "1000" to an unknown text gives 2000.
    return value * (ff > 0.0 ? ff : 1.0) / (tf > 0.0 ? tf : 1.0);
}

double ConvertTemperature(const QString& from, const QString& to, double value) {
    if (from.toUpper() == to.toUpper()) return value;
    double offset, scale;
    const double kelvin = TemperatureToKelvin(from, value, offset, scale);
    // Undoes (t + offset) x scale for the to-unit, scale first and then offset: 212 F becomes
    // 373.15 K and then 100 C.
    return kelvin / temperatureScale(to) - temperatureOffset(to);
}

TemperatureDifferenceConversion::TemperatureDifferenceConversion(const QString& from, const QString& to)
    : same_(from.toUpper() == to.toUpper()) {
    if (!same_) {
        from_ = temperatureScale(from);
        to_ = temperatureScale(to);
    }
}

double ConvertTemperatureDifference(const QString& from, const QString& to, double value) {
    return TemperatureDifferenceConversion(from, to).apply(value);
}

double ConvertPressure(const QString& from, const QString& to, double value, const PressureReference& reference) {
    if (from.toUpper() == to.toUpper()) return value;
    double offset, factor;
    const double pascal = PressureToPascal(from, value, reference, offset, factor);
    // Called only for the offset and factor of the to-unit; its result is dropped. It overwrites
    // both variables, so the pascal value has to be computed first. With a barometric pressure of
    // 100 KPA, 1 BARG is 200000 Pa and gives 200 KPA.
    PressureToPascal(to, 0.0, reference, offset, factor);
    return pascal / factor - offset;
}

}  // namespace voran
