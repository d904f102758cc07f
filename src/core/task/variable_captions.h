#pragma once
// Texts about task variables that the listings, grids and captions share:
// the unit that an auxiliary variable's description names, and the caption
// of a stream's concentration basis.

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

// For kind "V" and a name (trimmed) that ends in "]": unit receives the text
// between the last "[" and that "]", and name the trimmed text before the
// "[". Otherwise name is only trimmed and unit is empty.
void SplitAuxiliaryTag(Kind kind, QString& name, QString& unit);

// The unit of the auxiliary variable of that name: the unit in brackets at
// the end of its description, with its brackets ("[%]"); else defaultUnit,
// and when that is empty the unit of kind V in brackets (" [1]"). "" for an
// unknown name. withoutBrackets gives the text between the brackets.
QString GetAuxiliaryVariableUnit(const QString& name, const QString& defaultUnit, bool withoutBrackets = false);
// The same under the name that the core, the property and report code use.
inline QString GetAuxiliaryVariableTag(const QString& name, const QString& defaultUnit, bool withoutBrackets = false)
{
    return GetAuxiliaryVariableUnit(name, defaultUnit, withoutBrackets);
}

// The caption of a stream's concentration basis: "" for stream 0 and for a
// task with one component; language text 1690 for an energy stream;
// otherwise "Stream NAME :  Concentrations", followed for a stream that takes
// its composition from another by "  (Composition - MASTER)".
QString GetConcentrationBasisText(int stream);

}  // namespace voran
