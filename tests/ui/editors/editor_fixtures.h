#pragma once
// Tasks and helpers for the task editors' tests and pictures (no test
// framework inside, so that the window pictures use them too).

#include "ui/editors/editor_dialog.h"

#include <QString>

#include <functional>
#include <initializer_list>

namespace voran::test {

// Language texts of the given numbers read «n»; every other text is empty.
void UseNumberedTexts(std::initializer_list<int> numbers);
// Streams S1..S3, temperatures T1..T4, pressures P1 and P2, the wetness X1,
// the heat function F1 and the exchangers E1 (hot S1 with F1, cold S2 with
// liquid water, results held) and E2.
void BuildExchangerTask();
// A task on mass balance in T/H with kPa, degrees Celsius and the other
// default units, an atmospheric pressure of 101.325 kPa, hourly periods from
// starting hour 6 and a last period ending 01.02.2024 12:00; results held.
void BuildUnitsTask();
// Runs the editor; `drive` acts on it once it shows. A safety net hides an
// editor that a failing test left open.
EditorOutcome RunEditor(EditorDialog& editor, std::function<void()> drive);

}  // namespace voran::test
