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

#include "core/task/task.h"
#include "equations/language/equation_forms.h"

#include <QList>
#include <QString>

namespace voran {

// The parts of a definition text, its reference in name form (the names of
// the task, gTask without one). Never fails: a text that is no definition
// gives empty parts.
MeasurementSpec ParseMeasurementSpec(const QString& text, const QString& defaultUnit,
                                     UnitBracket bracket = UnitBracket::Required);
MeasurementSpec ParseMeasurementSpec(const TaskModel& task, const QString& text, const QString& defaultUnit,
                                     UnitBracket bracket = UnitBracket::Required);

// The definition text of the parts: "" when the trimmed source or tag is
// empty; the threshold and the flag ("L" when flag is not empty) are written
// only after a unit. The reference, with its brackets and in name form, is
// stored with item numbers; a name the task does not hold stays as written
// and is reported through `unknown`, so that an editor can refuse it.
QString BuildMeasurementSpec(const QString& source, const QString& tag, const QString& unit,
                             const QString& threshold, const QString& flag, const QString& reference,
                             QList<UnknownTokenItem>* unknown = nullptr);

}  // namespace voran
