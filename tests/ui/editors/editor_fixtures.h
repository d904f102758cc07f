#pragma once
// Tasks and helpers for the task editors' tests and pictures (no test
// framework inside, so that the window pictures use them too).

#include "support/numbered_texts.h"
#include "ui/editors/editor_dialog.h"

#include <QApplication>
#include <QString>
#include <QTimer>

#include <functional>
#include <initializer_list>

namespace voran::test {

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
// A heat exchanger and a steam turbine for the equation wizards, in T/H, C,
// kPa, GJ and M: the heat nodes HX1 (hot: H1 in with T1, H2 out with T2) and
// HX2 (cold: C1 in with T3, C2 out with T4) joined by the energy stream Q1
// (measured 1500), the heat node TURB (ST1 in by H2O(T,P) with T5, P1 and
// X1; ST2 out by H2O(P,X) with T6, P2 and X2; LIQ out by the heat function
// F1 with T6) and the node N9 without heat node (W1 in, W2 out); the
// auxiliaries HTC1, HTCB, ETA1, STOD1 and AUXV.
void BuildWizardTask();
// A task in T/H, M3, %, M and kPa on mass balance with the components
// ALPHA (Alphane, molar mass 10) and BETA (Betane, 30), the nodes N1..N3,
// the temperatures T1 and T2, the roughness EPS1, the wetness X1 and the
// auxiliary RHO (2000, a density), and the streams
//   S1 material N1 -> N2, measured 100 +- 2, ALPHA 60 +- 1, BETA fixed 40;
//   S2 hydraulic N2 -> N3, measured 100 +- 2, density RHO, pipe 50 m of
//      0.2 m with EPS1, T1 and T2, two pumps with a = 5;
//   S3 energy N3 -> N1; S4 stock from the environment into N1;
//   S5 material N1 -> N3 taking its composition from S1.
void BuildStreamTask();
// The chemical components database of that task in `dataFolder`: the
// elements A (10), B (30), H (1) and O (16); the compounds Alphane (A),
// Betane (B), Water (H2O), Deltane (A2) and Gammane (no formula); the
// mixtures Duo (Alphane and Betane 0.5 each), Wet (Alphane and Water), Trio
// (Alphane and Deltane) and Massless (Gammane). False when it could not be written.
bool WriteStreamComponentsDatabase(const QString& dataFolder);
// Runs the editor; `drive` acts on it once it shows. A safety net hides an
// editor that a failing test left open.
EditorOutcome RunEditor(EditorDialog& editor, std::function<void()> drive);
// Runs the opener of a modal form as the program calls it; `drive` acts on
// the form of type Form once it shows. A safety net hides a form that a
// failing test left open.
template <class Form>
void RunOpener(const std::function<void()>& opener, std::function<void(Form&)> drive)
{
    QTimer::singleShot(0, [drive] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        if (!form)
            return;
        QTimer::singleShot(5000, form, [form] { form->hide(); });
        drive(*form);
    });
    opener();
}

}  // namespace voran::test
