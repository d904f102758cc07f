#pragma once
// The property calls that the equation editor's enthalpy, entropy and density
// dialogs build: the chosen method decides the call kind and which of the
// stream, temperature, pressure and wetness fields it needs, and the filled
// fields give the call text in display form ("[F<H2O(T,P):T1:P1::>]").

#include "ui/equations/selection/pick_codes.h"

#include <QString>

namespace voran {

enum class PropertyCallKind { Enthalpy, Entropy, Density };

// What a chosen method asks for.
struct PropertyCallMethod {
    QString text;       // the method as chosen ("H2O(T,P)", or a heat function's name)
    QString name;       // the part before "("
    QString arguments;  // the letters between "(" and ")"
    int position = 0;   // in its method list; 0 when not found (or a heat function)
    QString callKind;   // "EM", "F", "F2", "WD" + position, "D", "WE" + position, "NWE"
    bool stream = false;
    bool temperature = false;
    bool pressure = false;
    bool wetness = false;
    bool optionalWetness = false;  // H2O(T,P): the wetness may stay empty
};

// The method list's picker kind of a dialog: "EM", "F4" or "PM".
PickCode PropertyCallPickKind(PropertyCallKind kind);

// Classifies a chosen method; an empty text gives an empty call kind.
PropertyCallMethod ClassifyPropertyMethod(PropertyCallKind kind, const QString& methodText);

// The fields of a dialog; those the method does not use are ignored.
struct PropertyCallFields {
    QString stream;
    QString temperature;
    QString pressure;
    QString wetness;
};

// Which field is missing, in the order of the checks: 0 none, else the
// language text that says so (255 method, 59 stream, 256 temperature, 257
// pressure, 254 wetness).
int MissingPropertyCallField(const PropertyCallMethod& method, const PropertyCallFields& fields);

// The call text; empty when the method has no call kind.
QString BuildPropertyCall(PropertyCallKind kind, const PropertyCallMethod& method, const PropertyCallFields& fields);

}  // namespace voran
