#pragma once
// The configured maxima of the drawing tables follow the tasks that are read.

namespace voran {

// Raises INCIDMAX to the largest number of streams of a node of gTask and
// FRACTMAX to the largest number of segments of a stream of gLayout when they
// lie above the configured maxima, in gCfg and in the program configuration
// and its file (when a configuration folder is set; a key that cannot be
// written sounds the signal), and grows the node and stream point tables to
// the new maxima. True when a maximum was raised.
bool UpdateConfigMaxima();

}  // namespace voran
