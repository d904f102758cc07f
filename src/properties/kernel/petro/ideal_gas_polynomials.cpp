#include "properties/kernel/petro/ideal_gas_polynomials.h"

#include "properties/kernel/petro/ideal_gas_sources.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

#include <algorithm>
#include <cmath>

namespace voran::petro {
namespace {

// The enthalpy and entropy constants moved so that the polynomial gives the
// source's values at 298.15 K exactly: enthalpy 0 and the published standard
// entropy.
PassutDanner AnchoredAtReference(PassutDanner p, const IdealGasSource& source)
{
    constexpr double kReferenceT = 298.15; // K
    const IdealGasPoint reference = source(kReferenceT);
    p.A += reference.h - PolynomialEnthalpy(p, kReferenceT);
    p.G += reference.s - PolynomialEntropy(p, kReferenceT);
    return p;
}

std::vector<IdealGasRow> buildRows()
{
    std::vector<IdealGasRow> rows;
    rows.push_back({ "Steam", FitPassutDanner(SteamIdealGas, kSteamFitMin, kSteamFitMax) });
    for (const ShomateRecord& record : ShomateRecords()) {
        const CompoundRecord* compound = FindCompound(record.key);
        if (!compound || record.segments.empty()) {
            continue;
        }
        const double molarMass = compound->molarMass;
        const IdealGasSource source = [&record, molarMass](double T) { return ShomateIdealGas(record, molarMass, T); };
        rows.push_back({ record.key, FitPassutDanner(source, record.fitMin, record.fitMax) });
    }
    for (const PolingRecord& record : PolingRecords()) {
        if (const CompoundRecord* compound = FindCompound(record.key)) {
            rows.push_back({ record.key, PolingPolynomial(record, compound->molarMass) });
        }
    }
    for (const NasaRecord& record : NasaRecords()) {
        const CompoundRecord* compound = FindCompound(record.key);
        const bool known = std::any_of(rows.begin(), rows.end(), [&record](const IdealGasRow& row) { return row.key == record.key; });
        if (!compound || known || !std::isfinite(record.tMid)) {
            continue;
        }
        const double molarMass = compound->molarMass;
        const IdealGasSource source = [&record, molarMass](double T) { return NasaIdealGas(record, molarMass, T); };
        rows.push_back({ record.key, AnchoredAtReference(FitPassutDanner(source, record.fitMin, record.fitMax), source) });
    }
    return rows;
}

// The polynomial in English units: T in R, per lb, BTU.
PassutDanner toEnglish(const PassutDanner& si)
{
    const double r = kRankinePerKelvin;
    const double h = kJoulePerKgPerBtuPerLb;
    PassutDanner e;
    e.A = si.A / h;
    e.B = si.B / (h * r);
    e.C = si.C / (h * r * r);
    e.D = si.D / (h * r * r * r);
    e.E = si.E / (h * r * r * r * r);
    e.F = si.F / (h * r * r * r * r * r);
    // B ln(T_K) = B ln(T_R) - B ln(1.8).
    e.G = (si.G - si.B * std::log(r)) / kJoulePerKgKPerBtuPerLbR;
    e.Tmin = si.Tmin * r;
    e.Tmax = si.Tmax * r;
    return e;
}

} // namespace

const std::vector<IdealGasRow>& IdealGasRows()
{
    static const std::vector<IdealGasRow> rows = buildRows();
    return rows;
}

int TAB7A1_2(int units, std::string_view name, double& A, double& B, double& C, double& D, double& E, double& F,
    double& G, double& Tmin, double& Tmax)
{
    if (!IsKnownUnitSystem(units)) {
        return kUnknownUnits;
    }
    const CompoundRecord* compound = FindCompound(name);
    if (!compound) {
        return kUnknownName;
    }
    for (const IdealGasRow& row : IdealGasRows()) {
        if (row.key != compound->names.front()) {
            continue;
        }
        const PassutDanner p = units == kSIUnits ? row.polynomial : toEnglish(row.polynomial);
        A = p.A;
        B = p.B;
        C = p.C;
        D = p.D;
        E = p.E;
        F = p.F;
        G = p.G;
        Tmin = p.Tmin;
        Tmax = p.Tmax;
        return kOk;
    }
    return kUnknownName;
}

} // namespace voran::petro
