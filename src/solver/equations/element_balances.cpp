#include "solver/equations/element_balances.h"

#include "core/task/task.h"
#include "core/util/util.h"
#include "properties/properties.h"
#include "solver/component_preparation.h"
#include "solver/equation_system.h"
#include "solver/equations/family_rows.h"

#include <cmath>
#include <vector>

namespace voran {

namespace {

// The element's mass per unit of the component's concentration times flow:
// b x share (b 1 by mass, the molar mass by moles; 0 in other bases).
double elementShare(int component, int element)
{
    const TaskModel& t = gTask;
    const ElementMatrix& m = gElements;
    if (m.ElementCount <= 0 || element < 1 || element > m.ElementCount)
        return 0.0;
    double b = 0.0;
    if (t.BalanceBasis == 0) {
        b = 1.0;
    } else if (t.BalanceBasis == 1) {
        if (!(ValueAt(t.Components.MolarMass, 1) > 0))
            EnsureTaskMolarMasses();
        b = ValueAt(t.Components.MolarMass, component);
    }
    const double product = b * m.MassFractions.At(element, component);
    return IsNearZero(product) ? 0.0 : product;
}

double streamFlow(int stream, bool measured)
{
    const VariableList& s = gTask.Streams;
    return ValueAt(measured ? s.MeasuredValue : s.CalculatedValue, stream);
}

double concentration(int master, int component, bool measured)
{
    const ComponentList& c = gTask.Components;
    return (measured ? c.ConcMeasured : c.ConcCalculated).At(master, component);
}

// Step of an auxiliary variable's finite difference: never 0, so that a
// content of 0 still gets its derivative.
double auxiliaryStep(double w)
{
    return IsNearZero(w) ? 1e-6 : w / 200.0;
}

// The derivative of the component's element flow by the auxiliary variable
// that gives the element's content: the matrix is rebuilt from the moved
// value, and put back as it was.
void elementAuxiliaryTerm(FamilyRows& rows, double sign, int stream, int element, int component, double ej)
{
    TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    if (t.Auxiliaries.Count <= 0 || ValueAt(c.Name, component).isEmpty() ||
        ValueAt(gElements.Symbols, element).isEmpty())
        return;
    const int master = ValueAt(t.Master, stream);
    if (IsNearZero(streamFlow(stream, false)) || IsNearZero(concentration(master, component, false)))
        return;
    const int v = GetElementAuxiliary(element, component);
    if (v <= 0 || v >= t.Auxiliaries.CalculatedValue.size())
        return;
    const QString type = ValueAt(t.Auxiliaries.Type, v);
    const int serial = SerialAt(gSolver.AuxiliaryIndex, v);
    if (serial <= 0)
        return;
    const double w = t.Auxiliaries.CalculatedValue[v];
    const double h = auxiliaryStep(w);
    const ElementMatrix kept = gElements;
    t.Auxiliaries.CalculatedValue[v] = w + h;
    gElements.ElementCount = 0;
    double moved = ej;
    if (BuildElementMatrix() == ElementMatrixCode::Ok)
        moved = GetComponentElementFlow(stream, component, element, false);
    t.Auxiliaries.CalculatedValue[v] = w;
    gElements = kept;
    rows.derivative(type, serial, sign * (moved - ej) / h);
}

}  // namespace

double GetComponentElementFlow(int stream, int component, int element, bool measured)
{
    const TaskModel& t = gTask;
    if (ValueAt(t.Energy, stream) != 0)
        return 0.0;
    const double share = elementShare(component, element);
    if (share == 0.0)
        return 0.0;
    return streamFlow(stream, measured) * concentration(ValueAt(t.Master, stream), component, measured) * share;
}

double GetStreamElementFlow(int stream, int element, bool measured)
{
    double sum = 0.0;
    for (int j = 1; j <= gTask.Components.Count; ++j)
        sum += GetComponentElementFlow(stream, j, element, measured);
    return sum;
}

int GetElementAuxiliary(int element, int component)
{
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    if (t.Auxiliaries.Count <= 0 || ValueAt(c.DatabaseType, component) <= 0 || ValueAt(c.CompositionCount, component) <= 0)
        return 0;
    if (IsNearZero(gElements.MassFractions.At(element, component)))
        return 0;
    return gElements.FractionVariables.At(element, component);
}

void EqElementBalances(int node, FamilyRows& rows, bool& dependentStream)
{
    if (gElements.ElementCount <= 0)
        BuildElementMatrix();
    const TaskModel& t = gTask;
    const ComponentList& c = t.Components;
    const std::vector<NodeMaterialStream> streams = NodeMaterialStreams(node);
    for (int e = 1; e <= gElements.ElementCount; ++e) {
        rows.open();
        double residual = 0.0;
        for (const NodeMaterialStream& s : streams) {
            residual += s.sign * GetStreamElementFlow(s.stream, e, false);
            if (!rows.assembly())
                continue;
            if (s.master != s.stream)
                dependentStream = true;
            const double flow = streamFlow(s.stream, false);
            // The element flows are linear in the flow and in each
            // concentration: their derivatives are the factors themselves.
            double perUnitFlow = 0.0;
            for (int j = 1; j <= c.Count; ++j)
                perUnitFlow += concentration(s.master, j, false) * elementShare(j, e);
            rows.derivative(ValueAt(t.Streams.Type, s.stream), SerialAt(gSolver.FlowIndex, s.stream), s.sign * perUnitFlow);
            if (IsNearZero(flow))
                continue;
            for (int j = 1; j <= c.Count; ++j) {
                const double share = elementShare(j, e);
                if (share == 0.0)
                    continue;
                rows.derivative(c.ConcType.At(s.master, j), ConcSerial(s.master, j), s.sign * flow * share);
                const double ej = GetComponentElementFlow(s.stream, j, e, false);
                if (!IsNearZero(ej))
                    elementAuxiliaryTerm(rows, s.sign, s.stream, e, j, ej);
            }
        }
        rows.close(residual);
    }
}

}  // namespace voran
