#pragma once
// The checks of the stream editor's OK on the record of its entries. Each
// returns the first fault (its message, the title of the message and the
// control the form focuses); the form shows it. Between the name and the rest
// the form checks the name's uniqueness and the flow row as a variable, after
// the rest the concentration rows (the checks of the editor grids).

#include "editing/stream/stream_entries.h"

#include <QString>

#include <optional>

namespace voran {

// The control a fault points at; the index is the row of the model box, the
// option of a density or viscosity box, or the column of a grid.
enum class StreamControl {
    FlowName,
    Diameter,
    Master,
    ModelRow,
    DensityOption,
    ViscosityOption,
    PipeCell,
    PumpCell,
    ConcCell,
};

struct StreamFault {
    QString message;
    QString title;
    StreamControl control = StreamControl::FlowName;
    int index = 0;
};

// A name must be given.
std::optional<StreamFault> CheckStreamName(const StreamEntries& entries);

struct StreamCheck {
    // The density and viscosity boxes as the checks set them (a pipe without
    // reduction or model needs both; a material stream's density box without
    // an option is cleared); the form sets them before it shows anything.
    std::optional<bool> density;
    std::optional<bool> viscosity;
    QString warning;  // shown before the fault: a stock stream without a source of its value
    std::optional<StreamFault> fault;
    // No fault, and the concentration rows go on to the checks as variables
    // (a stream with a composition of its own in a task with components).
    bool concRows = false;
};

// The checks after the name and the flow row: the diameter of a material
// stream (nothing more of an energy stream), the master, the model and the
// state it is evaluated at, the density and viscosity options, pipe and
// pumps, and that some concentration is given.
StreamCheck CheckStreamEntries(const StreamEntries& entries);

}  // namespace voran
