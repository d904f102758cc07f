#pragma once
// Component rows of the balanced nodes (EqMulti) and the normalization rows
// of the streams with their own composition (EqNorm), with the mode and
// counter of every equation family (solver/equations/family_rows.h).
//
// EqMulti writes, for every balanced node with a material stream, one of:
// a total mass balance per composition group at a composition-group node
// (EqCompositionGroups); element balances at a reaction node with invariant
// balance (EqElementBalances, element_balances.h); or one balance per
// component present at the node, with the extents of the node's reactions at
// a reaction node (EqComponentBalances). Rows are inlets minus outlets (and
// minus nu times the extent of each reaction).
// Both take the node's material streams, listed by NodeMaterialStreams into
// storage that EqMulti keeps over the nodes; a residual pass computes the
// residuals alone.
// dependentStream is set when a row of the assembly pass holds a stream whose
// composition is its master's; the entries of such a row are summed per
// variable as they are written, so no second pass is needed.
// EqNorm: one row per own-master material stream with a concentration that
// is not fixed: the sum of its concentrations minus 1. Only with
// normalization on.
// Results 0.

#include "solver/component_preparation.h"

#include <vector>

namespace voran {

int EqMulti(int mode, bool& dependentStream, int& counter);
int EqNorm(int mode, int& counter);

// While an assembly pass (`assembly` true) of these families lasts, the
// Jacobian columns of the streams' flows and concentrations are read once
// from their types and serial numbers and kept. EqMulti and EqNorm keep them
// for their own pass; a pass around both (one assembly) keeps them for both.
class ComponentColumnsOfPass {
public:
    explicit ComponentColumnsOfPass(bool assembly);
    ~ComponentColumnsOfPass();
    ComponentColumnsOfPass(const ComponentColumnsOfPass&) = delete;
    ComponentColumnsOfPass& operator=(const ComponentColumnsOfPass&) = delete;

private:
    bool assembly_;
};

class FamilyRows;
void EqCompositionGroups(const std::vector<NodeMaterialStream>& streams, FamilyRows& rows);
void EqComponentBalances(int node, const std::vector<NodeMaterialStream>& streams, FamilyRows& rows,
                         bool& dependentStream);

}  // namespace voran
