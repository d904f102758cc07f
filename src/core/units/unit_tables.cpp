#include "core/units/unit_tables.h"

#include <iterator>

namespace voran {
namespace {

constexpr UnitRow kMass[] = {
    {"KG", 1.0, "kilogram", true},
    {"T", 1000.0, "metric tonne", true},
    {"KT", 1000000.0, "metric kilotonne", true},
    {"MG", 1e-6, "milligram", true},
    {"G", 0.001, "gram", true},
    {"Q", 100.0, "metric cent", true},
    {"LB", 0.45359237, "pound", true},
    {"CWT", 50.8023, "long centweight", true},
    {"MLB", 453.59237, "thousand pounds", true},
    {"TON", 907.185, "short ton", true},
    {"TONL", 1016.05, "long ton", true},
    {"OZ", 0.0283495, "ounce", true},
};

constexpr UnitRow kMoles[] = {
    {"KMOL", 1.0, "kilomole", true},        {"KGMOLE", 1.0, "kilomole", true},
    {"MOL", 0.001, "mole", true},           {"GMOLE", 0.001, "mole", true},
    {"LBMOLE", 0.45359237, "pound mole", true},
};

constexpr UnitRow kVolume[] = {
    {"M^3", 1.0, "cubic meter", true},
    {"MM^3", 1e-9, "cubic milimeter", true},
    {"CM^3", 1e-6, "cubic centimeter", true},
    {"DM^3", 0.001, "cubic decimeter", true},
    {"FT^3", 0.02831702, "AM cubic foot", true},
    {"CFT", 0.02831702, "AM cubic foot", true},
    {"GAL", 0.003785412, "AM wet gallon", true},
    {"BBL", 0.158987304, "AM oil barrel", true},
    {"1000M^3", 1000.0, "thousand cubic meter", true},
    {"M3", 1.0, "cubic meter", false},
    {"CMM", 1e-9, "cubic milimeter", false},
    {"CCM", 1e-6, "cubic centimeter", false},
    {"CDM", 0.001, "cubic decimeter", false},
    {"1000M3", 1000.0, "thousand cubic meter", false},
    {"IN^3", 1.638716e-5, "AM cubic inch", false},
    {"CIN", 1.638716e-5, "AM cubic inch", false},
    {"YD^3", 0.764555, "AM cubic yard", false},
    {"CYD", 0.764555, "AM cubic yard", false},
};

constexpr UnitRow kCount[] = {
    {"1", 1.0, "pieces", true},
    {"1000", 1000.0, "thousands of pieces", true},
};

constexpr UnitRow kEnergy[] = {
    {"KJ", 1000.0, "kilojoule", true},
    {"J", 1.0, "joule", true},
    {"MJ", 1e6, "megajoule", true},
    {"GJ", 1e9, "gigajoule", true},
    {"KWH", 3.6e6, "kilowatt-hour", true},
    {"MWH", 3.6e9, "megawatt-hour", true},
    {"GWH", 3.6e12, "gigawatt-hour", true},
    {"CAL", 4.1868, "calorie", true},
    {"KCAL", 4186.8, "kilocalorie", true},
    {"MCAL", 4186800.0, "megacalorie", true},
    {"GCAL", 4.1868e9, "gigacalorie", true},
    {"KPM", 9.80665, "kilopond-meter", true},
    {"KGM", 9.80665, "kilopond-meter", true},
    {"BTU", 1055.1, "british thermal unit", true},
    {"FTLB", 1.3558, "foot-pound", true},
    {"LATM", 101.3278, "liter-atmosphera", false},
    {"GCM", 9.80665e-5, "gram-centimeter", false},
};

// The factors of specific energies are computed from their two parts; the
// rows give the list and the descriptions.
constexpr UnitRow kSpecificEnergy[] = {
    {"J/KG", 1.0, "joule / kilogram", true},
    {"KJ/KG", 1000.0, "kilojoule / kilogram", true},
    {"J/G", 1000.0, "joule / gram", true},
    {"CAL/G", 4186.8, "calorie / gram", true},
    {"KCAL/KG", 4186.8, "kilocalorie / kilogram", true},
    {"BTU/LB", 1055.1 / 0.45359237, "british thermal unit / pound", true},
};

constexpr UnitRow kTime[] = {
    {"S", 1.0, "second", true},
    {"SEC", 1.0, "second", true},
    {"MIN", 60.0, "minute", true},
    {"H", 3600.0, "hour", true},
    {"HR", 3600.0, "hour", true},
    {"D", 86400.0, "day", true},
    {"DAY", 86400.0, "day", true},
    {"WK", 604800.0, "week", true},
    {"TYDEN", 604800.0, "week", true},
    {"MON", 2628000.0, "month", true},
    {"MESIC", 2628000.0, "month", true},
    {"Q", 7884000.0, "quarter of year", true},
    {"KV", 7884000.0, "quarter of year", true},
    {"YR", 31536000.0, "year", true},
    {"ROK", 31536000.0, "year", true},
};

// Factor to a fraction; the per-cent factor is 100 times larger.
constexpr UnitRow kConcentration[] = {
    {"%", 0.01, "per cent", true},
    {"%/100", 1.0, "fraction", true},
    {"PPT", 0.001, "parts per thousand, g/kg", true},
    {"PPM", 1e-6, "parts per million, mg/kg", true},
};

constexpr UnitRow kTemperature[] = {
    {"C", 1.0, "degrees Celsius", true, 273.15},
    {"K", 1.0, "Kelvin scale", true, 0.0},
    {"F", 5.0 / 9.0, "degrees Fahrenheit", true, 459.67},
    {"R", 5.0 / 9.0, "Rankine scale", true, 0.0},
};

constexpr UnitRow kPressure[] = {
    {"KPA", 1000.0, "kilopascal, kPa", true},
    {"KPAG", 1000.0, "kilopascal gauge, kPa", true},
    {"MPA", 1e6, "megapascal, MPa", true},
    {"MPAG", 1e6, "megapascal gauge, MPa", true},
    {"MBAR", 100.0, "millibar, mbar", true},
    {"PA", 1.0, "pascal, Pa", true},
    {"PAG", 1.0, "pascal gauge, Pa", true},
    {"HPA", 100.0, "hectopascal, hPa", true},
    {"BAR", 1e5, "bar", true},
    {"BARG", 1e5, "bar gauge", true},
    {"ATM", 101325.0, "standard atmosphere", true},
    {"ATA", 98066.5, "atmosphere absolute, ata", true},
    {"KG/CM2", 98066.5, "technical atmosphere, ata", true},
    {"KG/CM2G", 98066.5, "technical atmosphere, gauge", true},
    {"BA", 0.1, "barye, dyn/cm2", true},
    {"D/CM2", 0.1, "dyne per square centimetre, dyn/cm2", true},
    {"PSIA", 6894.7, "pound-force per square inch, psi", true},
    {"PSI", 6894.7, "pound-force per square inch, psi", true},
    {"PSIG", 6894.7, "pound-force per square inch gauge, psi", true},
    {"PSF", 6894.7 / 144.0, "pound-force per square foot, psf", true},
    {"TORR", 133.322, "torr (mmHg), Torr", true},
    {"MMHG", 133.322, "mm of mercury at 0 deg C, mmHg", true},
    {"INHG", 133.322 * 25.4, "inch of mercury at 0 deg C, inHg", true},
    {"MMH2O", 9.80665, "mm of water column at 4 deg C, mmH2O", true},
    {"MH2O", 9806.65, "metre of water column at 4 deg C, mH2O", true},
    {"INH2O", 9.80665 * 25.4, "inch of water column at 4 deg C, inH2O", true},
    {"FTH2O", 9.80665 * 304.8, "foot of water column at 4 deg C, ftH2O", true},
};

constexpr UnitRow kLength[] = {
    {"M", 1.0, "meter", true},      {"MM", 0.001, "millimeter", true}, {"CM", 0.01, "centimeter", true},
    {"DM", 0.1, "decimeter", true}, {"IN", 0.0254, "inch", true},      {"FT", 0.3048, "foot", true},
    {"YD", 0.9144, "yard", true},
};

constexpr UnitRow kDensity[] = {
    {"KG/M^3", 1.0, "kilogram / cubic meter", true},
    {"G/CM^3", 1000.0, "gram / cubic centimeter", true},
    {"G/CCM", 1000.0, "gram / cubic centimeter", true},
    {"T/M^3", 1000.0, "tonne / cubic meter", true},
    {"LB/GAL", 119.83, "pound / AM wet gallon", true},
    {"LB/FT^3", 16.018, "pound / cubic foot", true},
    {"LB/CFT", 16.018, "pound / cubic foot", true},
    {"LB/BBL", 2.85301, "pound / AM oil barrel", true},
    {"KG/BBL", 6.28981, "kilogram / AM oil barrel", true},
    {"T/BBL", 1000.0 * 6.28981, "tonne / AM oil barrel", true},
    {"KG/M3", 1.0, "kilogram / cubic meter", false},
    {"G/CM3", 1000.0, "gram / cubic centimeter", false},
    {"T/M3", 1000.0, "tonne / cubic meter", false},
    {"LB/FT3", 16.018, "pound / cubic foot", false},
};

constexpr UnitRow kDynamicViscosity[] = {
    {"PAS", 1.0, "Pascal.second", true},
    {"KG/M/S", 1.0, "kilogram / (meter.second)", true},
    {"LB/FT/S", 1.0 / 0.67197, "pound / (foot.second)", true},
    {"LB/FT/SEC", 1.0 / 0.67197, "pound / (foot.second)", true},
    {"CP", 0.001, "centipoise", false},
};

constexpr UnitRow kKinematicViscosity[] = {
    {"M2/S", 1.0, "", false},
    {"M^2/S", 1.0, "", false},
    {"M2/SEC", 1.0, "", false},
    {"M^2/SEC", 1.0, "", false},
    {"M2/H", 1.0 / 3600.0, "", false},
    {"M^2/H", 1.0 / 3600.0, "", false},
    {"M2/HR", 1.0 / 3600.0, "", false},
    {"M^2/HR", 1.0 / 3600.0, "", false},
    {"CM2/S", 1e-4, "", false},
    {"CM^2/S", 1e-4, "", false},
    {"CM2/SEC", 1e-4, "", false},
    {"CM^2/SEC", 1e-4, "", false},
    {"ST", 1e-4, "", false},
    {"CST", 1e-6, "", false},
    {"FT2/S", 0.0929, "", false},
    {"FT^2/S", 0.0929, "", false},
    {"FT2/SEC", 0.0929, "", false},
    {"FT^2/SEC", 0.0929, "", false},
    {"FT2/H", 0.0929 / 3600.0, "", false},
    {"FT^2/H", 0.0929 / 3600.0, "", false},
    {"FT2/HR", 0.0929 / 3600.0, "", false},
    {"FT^2/HR", 0.0929 / 3600.0, "", false},
};

// The list holds the internal unit alone; the other rows carry descriptions
// of common forms (every energy / time / length^2 / temperature converts).
constexpr UnitRow kHtc[] = {
    {"J/S/M^2/K", 1.0, "Watt per sq-meter Kelvin", true},
    {"J/S/CM^2/K", 1e4, "Watt per sq-centimeter Kelvin", false},
    {"KJ/S/M^2/K", 1000.0, "Kilowatt per sq-meter Kelvin", false},
    {"CAL/S/CM^2/K", 4.1868e4, "Calorie per per second sq-centimeter Kelvin", false},
    {"KCAL/HR/M^2/K", 4186.8 / 3600.0, "Kiloalorie per per hour sq-meter Kelvin", false},
    {"KCAL/HR/FT^2/K", 4186.8 / 3600.0 / (0.3048 * 0.3048), "Kiloalorie per per hour sq-foot Kelvin", false},
    {"BTU/S/FT^2/R", 1055.1 / (0.3048 * 0.3048) * 1.8, "BTU per per second sq-foot Rankine", false},
    {"BTU/HR/FT^2/R", 1055.1 / 3600.0 / (0.3048 * 0.3048) * 1.8, "BTU per per hour sq-foot Rankine", false},
};

template <std::size_t N>
constexpr std::span<const UnitRow> rows(const UnitRow (&table)[N]) {
    return {table, N};
}

}  // namespace

std::span<const UnitRow> unitRows(UnitQuantity quantity) {
    switch (quantity) {
        case UnitQuantity::Mass: return rows(kMass);
        case UnitQuantity::Moles: return rows(kMoles);
        case UnitQuantity::Volume: return rows(kVolume);
        case UnitQuantity::Count: return rows(kCount);
        case UnitQuantity::Energy: return rows(kEnergy);
        case UnitQuantity::SpecificEnergy: return rows(kSpecificEnergy);
        case UnitQuantity::Time: return rows(kTime);
        case UnitQuantity::Concentration: return rows(kConcentration);
        case UnitQuantity::Temperature: return rows(kTemperature);
        case UnitQuantity::Pressure: return rows(kPressure);
        case UnitQuantity::Length: return rows(kLength);
        case UnitQuantity::Density: return rows(kDensity);
        case UnitQuantity::DynamicViscosity: return rows(kDynamicViscosity);
        case UnitQuantity::KinematicViscosity: return rows(kKinematicViscosity);
        case UnitQuantity::Htc: return rows(kHtc);
    }
    return {};
}

const UnitRow* findUnitRow(UnitQuantity quantity, const QString& unit) {
    for (const UnitRow& row : unitRows(quantity)) {
        if (unit == QLatin1String(row.text)) return &row;
    }
    return nullptr;
}

double tableFactor(UnitQuantity quantity, const QString& unit) {
    const UnitRow* row = findUnitRow(quantity, unit);
    return row ? row->factor : 0.0;
}

bool quantityOfListCode(const QString& code, UnitQuantity& quantity) {
    static const struct {
        const char* code;
        UnitQuantity quantity;
    } kCodes[] = {
        {"M", UnitQuantity::Mass},
        {"ML", UnitQuantity::Moles},
        {"VL", UnitQuantity::Volume},
        {"CT", UnitQuantity::Count},
        {"H", UnitQuantity::Energy},
        {"E", UnitQuantity::Energy},
        {"SE", UnitQuantity::SpecificEnergy},
        {"TM", UnitQuantity::Time},
        {"C", UnitQuantity::Concentration},
        {"X", UnitQuantity::Concentration},
        {"T", UnitQuantity::Temperature},
        {"P", UnitQuantity::Pressure},
        {"L", UnitQuantity::Length},
        {"D", UnitQuantity::Density},
        {"DV", UnitQuantity::DynamicViscosity},
        {"HTC", UnitQuantity::Htc},
    };
    const QString key = code.trimmed().toUpper();
    for (const auto& entry : kCodes) {
        if (key == QLatin1String(entry.code)) {
            quantity = entry.quantity;
            return true;
        }
    }
    return false;
}

}  // namespace voran
