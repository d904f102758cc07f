#pragma once
// Measurement definitions: the one line of text stored beside a task variable
// that tells the import where its value comes from.
//
//   source ":" tag "[" unit "]" threshold letter "[" reference "]"
//
// e.g. PI1:PIC101.PV[KPA], LAB:XW12[%WT]0.5L, OPC2:F_FEED[*]0.1[S<FEED>].
// The source ID names a registered data source ("?" = defined but not read),
// the tag may hold ":" but not "[", the unit is the one the source delivers
// (empty or "*": the variable's task unit), the threshold cuts values below
// it, a letter after it asks for the last value instead of the average, and
// the reference is one variable token whose state can force the value to 0.
// Blanks around each part are dropped. The task stores the reference with
// item numbers ([S<3>]); the parser hands it out with names ([S<FEED>]).

#include "equations/language/equation_forms.h"

#include <QList>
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

// The parts of a definition text, its reference in name form. Never fails:
// a text that is no definition gives empty parts.
MeasurementSpec ParseMeasurementSpec(const QString& text, const QString& defaultUnit,
                                     UnitBracket bracket = UnitBracket::Required);

// The definition text of the parts: "" when the trimmed source or tag is
// empty; the threshold and the flag ("L" when flag is not empty) are written
// only after a unit. The reference, with its brackets and in name form, is
// stored with item numbers; a name the task does not hold stays as written
// and is reported through `unknown`, so that an editor can refuse it.
QString BuildMeasurementSpec(const QString& source, const QString& tag, const QString& unit,
                             const QString& threshold, const QString& flag, const QString& reference,
                             QList<UnknownTokenItem>* unknown = nullptr);

// The reference of a stored definition as the task holds it (item numbers,
// with its brackets); "" when the text is no definition or has none.
QString StoredDefinitionReference(const QString& definition);

// The stored definition (trimmed) with its reference replaced by
// `reference` (with brackets); everything else stays as written. A text
// without a reference is returned trimmed.
QString ReplaceDefinitionReference(const QString& definition, const QString& reference);

}  // namespace voran
