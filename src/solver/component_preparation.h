#pragma once
// What the preparation of a run needs of the component, element and
// normalization rows: which nodes write which rows, how many there are, and
// the serial numbers of the concentrations and reaction extents. Works on
// gTask and gSolver.

#include "properties/properties.h"
#include <QString>

#include <vector>

namespace voran {

// A material stream of a node: its number, +1 entering or -1 leaving, and the
// stream that holds its composition.
struct NodeMaterialStream {
    int stream = 0;
    double sign = 1.0;
    int master = 0;
};
// The node's material streams in the order of its stream list (the second
// form into `out`, whose storage a caller keeps over many nodes).
std::vector<NodeMaterialStream> NodeMaterialStreams(int node);
void NodeMaterialStreams(int node, std::vector<NodeMaterialStream>& out);
// The distinct composition masters of those streams, in the same order.
std::vector<int> CompositionMasters(const std::vector<NodeMaterialStream>& streams);

// The node's material streams split into composition groups: every stream
// has a partner of the same composition master on the other side, as at a
// splitter whose outlets take the inlet's composition. groups = the number of
// distinct composition masters among its material streams.
bool IsCompositionGroupNode(int node, int& groups);
// Some material stream of the node has, at its master, a concentration of
// component k that is not fixed or not zero.
bool NodeHasComponentBalance(int node, int k);
// The same over the node's material streams, already listed.
bool NodeHasComponentBalance(const std::vector<NodeMaterialStream>& streams, int k);
// A material stream that is its own master with a concentration not fixed.
bool NeedsNormalizationRow(int stream);
// The node is balanced and has a material stream.
bool IsBalancedMaterialNode(int node);

// Marks the composition-group nodes (Nodes.Streams(node, 0) = 2, else 0) and
// counts the rows of the component, element and normalization families;
// builds the element matrix for a reaction node with element balance. False
// when that matrix cannot be built (its node would have no rows at all);
// failure then holds the reason in the system's words.
bool CountComponentRows(int& rows, QString& failure);

// Serial numbers of the concentrations of a multi-component own-master
// stream (gSolver.ConcIndex must be sized): a measured concentration with
// tolerance or value 0 is fixed first.
void NumberStreamConcentrations(int stream, int& x, int& y);
// Sizes ReactionExtent and ExtentIndex and numbers the extents of every
// reaction of every reaction node as unmeasured variables (with component
// balancing on and reactions in the task).
void NumberReactionExtents(int& y);

// The serial number at position i of an index array (0 beyond it), and that
// of the concentration of a component at a master stream.
int SerialAt(const std::vector<int>& index, int i);
int ConcSerial(int master, int component);

// GetStoichCoefficient, the stoichiometric coefficient of a component in a
// reaction, is offered by properties/streams/reaction_heats.h.

}  // namespace voran
