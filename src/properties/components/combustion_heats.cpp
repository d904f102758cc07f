#include "properties/components/combustion_heats.h"

#include "core/appinfo/appinfo.h"
#include "core/db/db.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/components/element_matrix_build.h"
#include "properties/components/formation_heats.h"

namespace voran {

namespace {

// Indexes of gElementSymbols (and of the combustion products).
enum ElementIndex : int {
    kOxygen = 0,
    kCarbon = 1,
    kHydrogen = 2,
    kNitrogen = 3,
    kSulfur = 4,
    kChlorine = 5,
    kFluorine = 6,
    kBromine = 7,
    kIodine = 8,
    kAsh = 9,
    kArgon = 10,
};

int ElementIndexOf(const QString& symbol)
{
    const QString key = symbol.trimmed();
    for (int k = 0; k < gElementSymbols.size(); ++k)
        if (gElementSymbols.at(k).compare(key, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Products and their heat of formation of one composition, read by `read`.
template <typename Read>
bool ProductsOf(int id, Read read, double& P, CombustionProducts& products, CombustionCode& code)
{
    P = 0;
    products = {};
    QList<CompositionRow> elements;
    if (!read(id, elements)) {
        code = CombustionCode::CompositionUnreadable;
        return false;
    }
    if (!AreAllElementsKnown(elements)) {
        code = CombustionCode::UnknownElement;
        return false;
    }
    products = BuildCombustionProducts(id, elements);
    P = SumProductFormationHeats(products);
    code = CombustionCode::Ok;
    return true;
}

// The heat of formation that gives the heating value with the products of
// `products` (per kmol of a compound, per 100 kg above type 0).
template <typename Products>
bool FormationHeatFromProducts(Products products, double molarMass, int id, HeatingValueKind kind,
                               double heatingValue, double& formationHeat, CombustionCode& code)
{
    formationHeat = kMissingValue;
    double P = 0;
    CombustionProducts amounts {};
    if (!products(id, P, amounts, code))
        return false;
    double S = kind == HeatingValueKind::Lower ? P : P + GetWaterCondensationCorrection(amounts);
    QString name;
    const int type = GetComponentTypeById(id, name);
    const double M = molarMass == -1 ? GetCompositionMolarMass(name, type) : molarMass;
    if (!(M > 0)) {
        code = CombustionCode::MolarMassMissing;
        return false;
    }
    if (type > kComponentCompound)
        S *= M / 100;
    formationHeat = S + heatingValue * M;
    code = CombustionCode::Ok;
    return true;
}

}  // namespace

CombustionProducts BuildCombustionProducts(int id, const QList<CompositionRow>& elements)
{
    CombustionProducts p {};
    if (elements.isEmpty())
        return p;
    QString name;
    const bool byMass = GetComponentTypeById(id, name) > kComponentCompound;
    for (const CompositionRow& element : elements) {
        // Mass percents become kmol per 100 kg; an element without an atomic
        // weight cannot be counted.
        const double n = !byMass ? element.fraction
                                 : (element.molarMass > 0 ? element.fraction / element.molarMass : 0.0);
        const int k = ElementIndexOf(element.name);
        switch (k) {
        case kOxygen:
            p[kOxygen] -= 0.5 * n;
            break;
        case kCarbon:
        case kSulfur:
            p[k] += n;
            p[kOxygen] += n;
            break;
        case kHydrogen:
            p[kHydrogen] += 0.5 * n;
            p[kOxygen] += 0.25 * n;
            break;
        case kNitrogen:
        case kChlorine:
        case kFluorine:
        case kBromine:
        case kIodine:
            p[k] += 0.5 * n;
            break;
        default:  // ash and argon form nothing that counts
            break;
        }
    }
    p[kAsh] = 0;
    p[kArgon] = 0;
    return p;
}

double SumProductFormationHeats(const CombustionProducts& products)
{
    double sum = 0;
    for (int k = kCarbon; k <= kAsh && k < gGasNames.size(); ++k) {
        if (products[k] == 0)
            continue;
        const double heat = GetFormationHeatByName(gGasNames.at(k));
        if (!IsMissingValue(heat))
            sum += products[k] * heat;
    }
    return sum;
}

double GetWaterCondensationCorrection(const CombustionProducts& products)
{
    const qsizetype steam = gGasNames.indexOf(QStringLiteral("Steam"));
    const double n = steam >= 0 && steam < qsizetype(products.size()) ? products[steam] : 0.0;
    if (!(n > 0))
        return 0;
    const double vapour = GetFormationHeatByName(QStringLiteral("Steam"));
    const double liquid = GetFormationHeatByName(QStringLiteral("Water"));
    if (IsMissingValue(vapour) || IsMissingValue(liquid))
        return 0;
    return (liquid - vapour) * n;
}

bool AreAllElementsKnown(const QList<CompositionRow>& elements)
{
    if (elements.isEmpty())
        return false;
    for (const CompositionRow& element : elements)
        if (ElementIndexOf(element.name) < 0)
            return false;
    return true;
}

bool GetDatabaseElementComposition(int id, QList<CompositionRow>& elements)
{
    elements.clear();
    if (id == 0)
        return true;
    if (!OpenComponentsDatabase())
        return false;
    QString name;
    GetComponentTypeById(id, name);
    const ColumnTable rows = RetrieveColValues_JET(gChemDb.database, SqlSelectElementComposition(name), false);
    if (rows.size() < 4)
        return true;  // no rows
    for (qsizetype r = 0; r < rows.at(0).size(); ++r) {
        CompositionRow element;
        element.name = rows.at(1).value(r).trimmed();
        if (!TryParseNumber(rows.at(2).value(r), element.fraction)
            || !TryParseNumber(rows.at(3).value(r), element.molarMass)) {
            elements.clear();
            return false;
        }
        elements.append(element);
    }
    return true;
}

bool GetTaskElementComposition(int id, QList<CompositionRow>& elements)
{
    elements.clear();
    if (BuildElementMatrix() != ElementMatrixCode::Ok)
        return false;
    QString name;
    GetComponentTypeById(id, name);
    const int component = FindTaskComponent(name);
    if (component == 0)
        return false;
    const ElementMatrix& m = gElements;
    const bool byMass = ValueAt(gTask.Components.DatabaseType, component) > kComponentCompound;
    for (int e = 1; e <= m.ElementCount; ++e) {
        const double amount = byMass ? 100 * m.MassFractions.At(e, component) : m.Atoms.At(e, component);
        if (amount > 0)
            elements.append({m.Symbols.value(e), amount, m.AtomicWeights.value(e)});
    }
    return true;
}

bool GetProductsFormationHeat(int id, double& P, CombustionProducts& products, CombustionCode& code)
{
    return ProductsOf(id, GetDatabaseElementComposition, P, products, code);
}

bool GetProductsFormationHeatTask(int id, double& P, CombustionProducts& products, CombustionCode& code)
{
    return ProductsOf(id, GetTaskElementComposition, P, products, code);
}

bool GetCombustionHeats(int id, double& formationHeat, double& lower, double& higher, CombustionCode& code)
{
    formationHeat = lower = higher = kMissingValue;
    double P = 0;
    CombustionProducts products {};
    if (!GetProductsFormationHeat(id, P, products, code))
        return false;
    double PH = P + GetWaterCondensationCorrection(products);
    QString name;
    const int type = GetComponentTypeById(id, name);
    const double M = GetComponentMW(name, type, id);
    if (!(M > 0)) {
        code = CombustionCode::MolarMassMissing;
        return false;
    }
    if (type > kComponentCompound) {
        P *= M / 100;
        PH *= M / 100;
    }
    formationHeat = GetFormationHeatById(id);
    if (IsMissingValue(formationHeat)) {
        code = CombustionCode::FormationHeatMissing;
        return false;
    }
    lower = (formationHeat - P) / M;
    higher = (formationHeat - PH) / M;
    code = CombustionCode::Ok;
    return true;
}

bool GetFormationHeatFromCombustion(double molarMass, int id, HeatingValueKind kind, double heatingValue,
                                    double& formationHeat, CombustionCode& code)
{
    return FormationHeatFromProducts(GetProductsFormationHeat, molarMass, id, kind, heatingValue, formationHeat,
                                     code);
}

bool GetFormationHeatFromHeatingValue(int id, HeatingValueKind kind, double heatingValue, double& formationHeat,
                                      CombustionCode& code)
{
    return FormationHeatFromProducts(GetProductsFormationHeatTask, -1, id, kind, heatingValue, formationHeat, code);
}

}  // namespace voran
