#pragma once
// The built-in property methods: four lists of method names, flags and
// description texts, and the mapping from an enthalpy method to its density
// method. The code of the method at position k of a list is -k; 0 means no
// method; a positive code in the enthalpy context is a user heat function.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace voran {

// Columns of PropertyMethodCatalogue::Parameters.
enum PropertyMethodColumn : int {
    kMethodCode = 0,
    kNeedsTemperature = 1,
    kNeedsPressure = 2,
    kNeedsWetness = 3,
    kKeepsTwoPhaseWetness = 4,  // only H2O(T,P)
};

struct PropertyMethodCatalogue {
    int Count = 0;
    // Positions 1..Count; index 0 holds nothing.
    QStringList Names;
    QStringList Descriptions;  // empty in automatic and library mode
    QList<std::array<double, 5>> Parameters;
};

extern PropertyMethodCatalogue gWaterMethods;  // the five water and steam methods
extern PropertyMethodCatalogue gMethodsF2;     // enthalpy and heat capacity
extern PropertyMethodCatalogue gMethodsF3;     // density and viscosity; the stream-model list
extern PropertyMethodCatalogue gMethodsF4;     // entropy

// Looks up a language text by number.
using MethodTextLookup = QString (*)(int number);

// Builds the four lists. The descriptions are fetched through `getText`
// unless the program runs in automatic or library mode; without a lookup
// they stay empty.
void InitPropertyMethods(MethodTextLookup getText = nullptr);
// Builds the lists when gWaterMethods is still empty; every list reader calls it first.
void EnsurePropertyMethods();

// The density method that belongs to an enthalpy method.
int MapEnthalpyToDensityModel(int enthalpyMethod);

}  // namespace voran
