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
// Nodes N1 "Mixer", N2 "Reactor" and N3 "Spare" (no streams); material
// streams S1 (into N1), S2 (N1 to N2), S3 (out of N2) and the energy stream
// Q1 (into N1); temperatures T1..T3, pressures P1 and P2, the wetness X1,
// the heat function F1, components A, B, C and reactions R1..R3. N1 is a
// heat node (S1 by F1 with T1, S2 by H2OL(T,P) with T2 and P1) and a
// reaction node (entry 1: R3); N2 is a reaction node (entry 2: R1, R2, R3).
// The user equation U1 uses the extent of R3 at N2 ("[NR<2:3>]").
void BuildNodeTask();
// Runs the editor; `drive` acts on it once it shows. A safety net hides an
// editor that a failing test left open.
EditorOutcome RunEditor(EditorDialog& editor, std::function<void()> drive);

}  // namespace voran::test
