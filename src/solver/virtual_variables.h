#pragma once
// The generated auxiliary variables of a run: a stream whose flow, or an
// own-master stream whose composition, is given in another basis than the
// task's balance basis keeps its measurement in a generated auxiliary
// variable ("[S<" stream ">]" for the flow, "[C<" stream ":" component ">]"
// for a concentration, description: the stream's or component's name and
// "-virtual"), appended behind the auxiliary list's count; the flow or the
// concentration in the balance basis becomes an unmeasured variable that a
// generated model equation links to it. GeneratedEquationCount of the task
// counts them. Nothing for a task balanced by count.

#include <QString>

namespace voran {

void AddVirtualVariables();
// The refusal of the first flow or composition in another basis that no
// generated equation is written for (a task balanced by volume or normal
// volume, a flow given by count, dry-gas volume fractions): the stream, its
// basis and the balance basis; empty when there is none.
QString UnsupportedBasisConversion();
// At the last component of a stream: its composition as start values in the
// balance basis (mole fractions with the water of a humid gas, as mass
// fractions in a mass-balanced task) and the types of its concentrations.
void PrepareVirtualComposition(int stream, int component, int lastAuxiliary);

}  // namespace voran
