#pragma once
// Element balances of a reaction node with invariant balance: one row per
// element of the element matrix, the element's mass flow in minus out. The
// element flow of a component in a stream is F x c x b x share, share the
// element's mass share in the component and b 1 in a mass-balanced task and
// the component's molar mass in a mole-balanced one; other bases, energy
// streams and a missing element matrix give 0.

namespace voran {

class FamilyRows;
void EqElementBalances(int node, FamilyRows& rows, bool& dependentStream);

// measured selects measured values, else reconciled ones.
double GetComponentElementFlow(int stream, int component, int element, bool measured);
double GetStreamElementFlow(int stream, int element, bool measured);
// The auxiliary variable that gives the content of an element in a
// component (its element composition is the task's own); 0 when none.
int GetElementAuxiliary(int element, int component);

}  // namespace voran
