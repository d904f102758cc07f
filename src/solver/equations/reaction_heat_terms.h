#pragma once
// The reaction terms of a heat node's energy row: the heats of the node's
// reactions times their extents, or, at a reaction node with an element
// balance whose heats come from the components database, the heats of
// formation carried in and out by its material streams. Each returns what it
// adds to the row's residual and, in the assembly pass, writes its
// derivatives into the current row.

namespace voran {

double AddReactionHeatTerms(int heatNode, bool assembly);
double AddFormationHeatTerms(int heatNode, int reactionNode, bool assembly);

}  // namespace voran
