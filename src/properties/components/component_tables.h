#pragma once
// The component property tables that the component methods (ideal gas, SRK,
// petroleum fractions, hydrocarbons, natural gas, vapour-liquid equilibrium)
// read while they compute: one row per task component, filled together on
// first need from the components database and the petroleum property
// library, and emptied by the equation-system reset. A task component that
// is a mixture has a table of its parts beside each main table; its main row
// holds pseudo values mixed from the parts.
//
// Every array is indexed 1..n; element 0 is unused.

#include <QList>
#include <QString>

namespace voran {

// Shared constants of the component methods.
inline constexpr double kComponentGasConstant = 8314.5;    // J/(kmol K)
inline constexpr double kComponentReferenceT = 273.15;     // K, enthalpy 0 of the ideal gas

struct ComponentCriticalTable {
    int ValidCount = 0;    // rows that passed the completeness test; > 0: loaded
    int MixtureCount = 0;  // mixture components processed by the last load
    bool NoData = false;   // a load found no valid row: not loaded again until the reset
    QList<double> Tc;      // K
    QList<double> Pc;      // Pa
    QList<double> Vc;      // m3/kmol
    QList<double> Zc;
    QList<double> Omega;
    QList<double> MolarMass;  // kg/kmol
    QList<QString> Name;      // database name of the component or of the part
    QList<double> Fraction;   // -1 in a main table; the part's or the stream's fraction
    QList<int> DatabaseId;
    QList<int> DatabaseType;

    int count() const { return Tc.isEmpty() ? 0 : int(Tc.size()) - 1; }
    bool operator==(const ComponentCriticalTable&) const = default;
};

// Ideal-gas enthalpy H(T) = A + B T + C T^2 + D T^3 + E T^4 + F T^5 in J/kmol
// with T in K; G is the constant of the matching entropy polynomial.
struct ComponentIdealGasTable {
    int ValidCount = 0;
    int MixtureCount = 0;
    bool NoData = false;   // a load found no valid row: not loaded again until the reset
    QList<double> A, B, C, D, E, F, G;
    QList<double> MolarMass;  // kg/kmol
    QList<double> Tmin, Tmax;  // K, 0 = no bound
    QList<QString> Name;
    QList<double> Fraction;
    QList<int> DatabaseId;
    QList<int> DatabaseType;

    int count() const { return A.isEmpty() ? 0 : int(A.size()) - 1; }
    bool operator==(const ComponentIdealGasTable&) const = default;
};

struct PetroleumFractionTable {
    int ValidCount = 0;
    int MixtureCount = 0;
    bool NoData = false;   // a load found no valid row: not loaded again until the reset
    QList<QString> Name;
    QList<double> SpecificGravity;
    QList<double> MeABP;                 // K
    QList<double> KV100;                 // m2/s
    QList<double> KV210;                 // m2/s
    QList<double> LiquidDensity;         // kg/m3 at 60 F
    QList<double> CharacteristicVolume;  // m3/kmol
    QList<double> RackettZ;
    QList<double> SrkOmega;

    int count() const { return Name.isEmpty() ? 0 : int(Name.size()) - 1; }
    bool operator==(const PetroleumFractionTable&) const = default;
};

// The main tables and, per task component, the tables of a mixture's parts.
extern ComponentCriticalTable gCritical;
extern ComponentIdealGasTable gIdealGas;
extern PetroleumFractionTable gPetroFractions;
extern QList<ComponentCriticalTable> gCriticalMixtures;   // 1..components
extern QList<ComponentIdealGasTable> gIdealGasMixtures;
extern QList<PetroleumFractionTable> gPetroFractionMixtures;

// Re-dimension every array to 1..n, zeroed, both counts 0, no "no data" mark.
void ResizeCriticalConstantTable(int n, ComponentCriticalTable& table);
void ResizeIdealGasTable(int n, ComponentIdealGasTable& table);
void ResizePetroleumFractionTable(int n, PetroleumFractionTable& table);

// Empties the three main tables (n = 0) and the mixtures' tables; the
// equation-system reset calls it.
void ClearComponentTables();

// Completeness tests of a row: a name, a database identifier, a positive
// molar mass and some constant that is not zero (critical, ideal gas); a
// name and some value that is not zero (petroleum fraction).
bool IsCriticalRowComplete(const ComponentCriticalTable& table, int row);
bool IsIdealGasRowComplete(const ComponentIdealGasTable& table, int row);
bool IsPetroleumRowComplete(const PetroleumFractionTable& table, int row);

}  // namespace voran
