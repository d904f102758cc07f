#pragma once
// The parts of a measurement definition as the task stores it, the text
// beside a task variable that tells the import where its value comes from:
//
//   source ":" tag "[" unit "]" threshold letter "[" reference "]"
//
// Here the reference keeps its item numbers ([S<3>]); the equations layer
// reads and writes it with names.

#include <QString>

namespace voran {

// The parts of a definition, all text; every part is empty when the text is
// no definition.
struct MeasurementSpec {
    QString Source;     // upper case
    QString Tag;        // as written
    QString Unit;       // upper case; the default unit for "", "*" or no bracket
    QString Threshold;  // as written ("2,5"); empty unless it reads as a number
    QString Flag;       // "L" for the last value, else ""
    QString Reference;  // one token with its brackets, or ""

    bool IsEmpty() const { return Source.isEmpty(); }
    bool operator==(const MeasurementSpec&) const = default;
};

// Whether a definition must carry its unit bracket. The import and most
// callers require it, so that a text without "[" is no definition; old
// definitions ("PI:FT1") are read with the bracket optional.
enum class UnitBracket { Required, Optional };

// The parts of a stored definition, its reference with item numbers. Never
// fails: a text that is no definition gives empty parts.
MeasurementSpec ParseStoredMeasurementSpec(const QString& text, const QString& defaultUnit,
                                           UnitBracket bracket = UnitBracket::Required);

// The reference of a stored definition as the task holds it (item numbers,
// with its brackets); "" when the text is no definition or has none.
QString StoredDefinitionReference(const QString& definition);

// The stored definition (trimmed) with its reference replaced by
// `reference` (with brackets); everything else stays as written. A text
// without a reference is returned trimmed.
QString ReplaceDefinitionReference(const QString& definition, const QString& reference);

}  // namespace voran
