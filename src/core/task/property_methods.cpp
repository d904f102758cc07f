#include "core/task/property_methods.h"

#include "core/config/app_state.h"

namespace voran {

PropertyMethodCatalogue gWaterMethods;
PropertyMethodCatalogue gMethodsF2;
PropertyMethodCatalogue gMethodsF3;
PropertyMethodCatalogue gMethodsF4;

namespace {

// A method row: name, flags T, P, X, two-phase X, and its description as up
// to three language texts joined by the given separators.
struct MethodRow {
    const char* name;
    int t, p, x, twoPhase;
    int text1;
    const char* join1 = nullptr;
    int text2 = 0;
    const char* join2 = nullptr;
    int text3 = 0;
};

const MethodRow kWater[] = {
    {"H2O(P,X)", 0, 1, 1, 0, 508},  {"H2O(T,X)", 1, 0, 1, 0, 509},  {"H2O(T,P)", 1, 1, 0, 1, 507},
    {"H2OL(T,P)", 1, 1, 0, 0, 1235}, {"H2OV(T,P)", 1, 1, 0, 0, 1236},
};

const MethodRow kEnthalpy[] = {
    {"PF(T,P)", 1, 1, 0, 0, 2223}, {"HC(T,P)", 1, 1, 0, 0, 2224},  {"IG(T)", 1, 0, 0, 0, 2225},
    {"SRK(T,P)", 1, 1, 0, 0, 2226}, {"BRINE(T)", 1, 0, 0, 0, 2293},
};

const MethodRow kDensity[] = {
    {"PF-S(T,P)", 1, 1, 0, 0, 1753, " - ", 1754},
    {"PF-C(T,P)", 1, 1, 0, 0, 1753, " - ", 1755},
    {"HC-S(T,P)", 1, 1, 0, 0, 1756, " - ", 1754},
    {"HC-C(T,P)", 1, 1, 0, 0, 1756, " - ", 1755},
    {"HC-V(T,P)", 1, 1, 0, 0, 1756, " - ", 1757},
    {"HC-G(T,P)", 1, 1, 0, 0, 1756, " - ", 1758},
    {"NP-G(T,P)", 1, 1, 0, 0, 1756, "/", 1761, " - ", 1758},
    {"SRK/API(T,P)", 1, 1, 0, 0, 504},
    {"NG(T,P)", 1, 1, 0, 0, 503},
    {"IG(T,P)", 1, 1, 0, 0, 2225},
    {"BRINE(T)", 1, 0, 0, 0, 2293},
};

QString describe(const MethodRow& row, MethodTextLookup getText)
{
    if (!getText || gAppState.unattended()) return QString();
    QString text = getText(row.text1);
    if (row.join1) text += QString::fromLatin1(row.join1) + getText(row.text2);
    if (row.join2) text += QString::fromLatin1(row.join2) + getText(row.text3);
    return text;
}

template <size_t N>
void append(PropertyMethodCatalogue& list, const MethodRow (&rows)[N], MethodTextLookup getText)
{
    if (list.Count == 0) {
        list.Names = {QString()};
        list.Descriptions = {QString()};
        list.Parameters = {std::array<double, 5>{}};
    }
    for (const MethodRow& row : rows) {
        ++list.Count;
        list.Names.append(QString::fromLatin1(row.name));
        list.Descriptions.append(describe(row, getText));
        list.Parameters.append({double(-list.Count), double(row.t), double(row.p), double(row.x), double(row.twoPhase)});
    }
}

}  // namespace

void InitPropertyMethods(MethodTextLookup getText)
{
    gWaterMethods = PropertyMethodCatalogue{};
    append(gWaterMethods, kWater, getText);

    gMethodsF2 = gWaterMethods;
    append(gMethodsF2, kEnthalpy, getText);

    // Entropy exists only for the water methods, IG(T,P) and BRINE(T,P); the
    // emptied positions stay so that codes keep their positions.
    gMethodsF4 = gMethodsF2;
    for (int k : {6, 7, 9}) gMethodsF4.Names[k].clear();
    gMethodsF4.Names[8] = QStringLiteral("IG(T,P)");
    gMethodsF4.Names[10] = QStringLiteral("BRINE(T,P)");
    gMethodsF4.Parameters[8][kNeedsPressure] = 1;
    gMethodsF4.Parameters[10][kNeedsPressure] = 1;

    gMethodsF3 = gWaterMethods;
    append(gMethodsF3, kDensity, getText);
}

void EnsurePropertyMethods()
{
    if (gWaterMethods.Count == 0) InitPropertyMethods();
}

int MapEnthalpyToDensityModel(int enthalpyMethod)
{
    if (enthalpyMethod == 0) return 0;
    if (enthalpyMethod >= -5) return enthalpyMethod;
    if (enthalpyMethod == -6) return -7;   // PF(T,P) -> PF-C(T,P)
    if (enthalpyMethod == -7) return -12;  // HC(T,P) -> NP-G(T,P)
    return -13;                            // IG(T), SRK(T,P), BRINE(T) -> SRK/API(T,P)
}

}  // namespace voran
