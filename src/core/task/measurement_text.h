#pragma once
// Typed value texts: type letter, ":", value, (":" error only for type "M"),
// "[" unit "]", e.g. "M:12.5:.3[T/H]" or "N:0[C]". Numbers are written as the
// task file writes doubles; read numbers accept "." and ",".

#include "core/task/kind_codes.h"

#include <QString>

namespace voran {

struct TaskModel;

QString BuildValueText(const QString& type, double value, double error, const QString& unit);

// What a value text holds, before any unit conversion.
struct ParsedValueText {
    QString type;   // the first letter, upper case (a blank when none)
    double value = 0;
    double error = 0;  // only for type "M"
    QString unit;   // upper case
};

// Splits a value text. False when it holds no ":" or its value (or, for type
// "M", its error) is no number.
bool SplitValueText(const QString& text, ParsedValueText& parsed);

// Parses the value text of item `item` of a kind (S, C, T, P, X, EPS, V) and
// converts value and error (when not negative) from the text's unit into the
// task's unit of the item. All or nothing: type, value and error change only
// when the whole text parses and its unit converts; the result says whether
// they did. For C the item is the stream whose concentration row is read and
// `component` the component. The unit found is given back in any case that
// gets that far.
bool ParseMeasurementText(Kind kind, int item, const QString& text, QString& type, double& value, double& error,
                          QString& unit);
// The same in the units of `task` (the one above: the program's task).
bool ParseMeasurementText(const TaskModel& task, Kind kind, int item, const QString& text, QString& type,
                          double& value, double& error, QString& unit);

// The start value of an unmeasured item: only for type "N" and a value near
// zero: S, MF, M, HF 0; C and X 0.5 in %/100 converted into `unit` (or the
// task's concentration unit when unit is empty); EPS 1 MM converted into unit
// (or the task's length unit); V 1; other kinds unchanged.
void DefaultUnmeasuredValue(Kind kind, const QString& type, const QString& unit, double& value);
void DefaultUnmeasuredValue(const TaskModel& task, Kind kind, const QString& type, const QString& unit, double& value);

// Turns a measured item into an unmeasured one: type "N", error 0, and a value
// near zero becomes the kind's start value. Type "Z" stays; for C nothing
// happens unless the stream is its own master.
void MarkAsUnmeasured(Kind kind, int first, int second);
void MarkAsUnmeasured(TaskModel& task, Kind kind, int first, int second);

// Parses the value text of every stream (into Type, MeasuredValue, MaxError),
// after each stream with its own composition its concentrations, then every
// item of the T, P, X, EPS and V lists. A text that does not parse or convert
// leaves its item as it was. True.
bool ApplyMeasurementTexts();
// Rebuilds the same value texts from type, measured value and error in the
// current unit of each item. True.
bool RefreshMeasurementTexts();
// Rewrites, in the same order, the value texts whose unit differs (ignoring
// case) from the item's current unit, converting their numbers; the items'
// own values stay. Texts that do not parse stay as they are. False at the
// first text whose unit cannot be converted; texts before it stay rewritten.
bool UpdateMeasurementTextUnits();

// The text of x in about `digits` characters (see the patterns below).
QString FormatSignificant(double x, int digits);

}  // namespace voran
