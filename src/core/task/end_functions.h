#pragma once
// The enthalpy function of a stream end (an exchanger terminal or a stream of
// a heat node) in both of its forms: the signed code stored in the task (-k
// the built-in method k of gMethodsF2, k > 0 the task's heat function k, 0
// none) and the name the editors show; and which state variables an end with
// that function must have. Codes read from a task file may point past the
// lists of this program: they read as no name.

#include <QString>

namespace voran {

// True when the name has the form of a built-in method name: text, "(",
// text, ")" at the end (for example "H2O(P,X)").
bool IsBuiltInMethodName(const QString& name);

// The name of a signed code; empty for 0 and for a code outside the lists.
QString EndFunctionName(int code);
// The signed code of a name (looked up without regard to case; a name of the
// method form among the built-in methods, any other among the heat
// functions); 0 for an empty name or one not found.
int EndFunctionCode(const QString& name);

// The state variables an end must have besides its function.
struct EndNeeds {
    bool temperature = false;
    bool pressure = false;
    bool wetness = false;
    bool operator==(const EndNeeds&) const = default;
};
// A built-in method needs what its flags say (a method name not in the
// catalogue needs nothing more); a heat function, or no function, needs a
// temperature only.
EndNeeds NeedsOfEndFunction(const QString& name);

}  // namespace voran
