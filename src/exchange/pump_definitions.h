#pragma once
// The pumping definition file: one pair of tags a line, "source part;
// target part", each part a tag optionally followed by its unit in square
// brackets. The unit check of a pair and the conversion of a copied value
// from the source unit into the target unit.

#include "core/units/units.h"

#include <QString>

namespace voran {

// One pair of a definition file. Units are trimmed and upper-cased; the
// quantity codes (GetUnitQuantity) are set by the unit check with conversion.
struct PumpPair {
    QString SourceTag;
    QString TargetTag;
    QString SourceUnit;
    QString TargetUnit;
    QString SourceQuantity;
    QString TargetQuantity;
};

enum class PumpLineKind {
    Skipped,      // an empty line, or one whose source part is empty
    Pair,         // a pair to copy
    NoSourceTag,  // the source part holds a unit but no tag
};

// Parses one line: the fields split at ";" and trimmed, the first two used.
// An empty target part stands for the source part; an empty target tag for
// the source tag, an empty target unit for the source unit. Tags keep their
// case.
PumpLineKind ParsePumpDefinitionLine(const QString& line, PumpPair& pair);

// The tag and unit of one part: the unit is the trimmed text between the
// first "[" and the next "]", upper-cased, the tag the trimmed text before
// the "["; a part without such a pair of brackets is all tag.
void SplitPumpPart(const QString& part, QString& tag, QString& unit);

// The quantity code of a unit (MF, HF, T, P, X, M, ML, VL, CT, L, D, DV, H,
// SE, C, HTC); "?" when no quantity knows the unit.
QString GetUnitQuantity(const QString& unit);

// The unit check of a pair. With `convert` a pair without units, or whose
// different units belong to different or unknown quantities, is refused;
// its quantity codes are set. Without `convert` different units are a
// warning and the value is copied unchanged. Returns the log line with its
// prefix ("ERR: " for a refusal, "WRN: " for a warning), empty when there is
// nothing to say; `keep` is false for a refused pair.
QString CheckPumpPairUnits(PumpPair& pair, bool convert, bool& keep);

// The value in the source unit converted into the target unit by the
// source's quantity code; equal units, and quantities without a converter,
// leave it unchanged. A unit without a factor fails.
UnitValue ConvertPumpedValue(const PumpPair& pair, double value);

}  // namespace voran
