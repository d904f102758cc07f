#pragma once
// The system data listing, the task's ".DTA" file: the whole input of the
// task in fixed-width tables for review and printing. It shows the values as
// the task record holds them (task units; measured values with their type and
// maximum error) and no calculated value: a summary of the task's size, then
// components, nodes, streams, reactions, measured values, pipes and pumps,
// energy streams, heat functions, variable lists, exchangers, heat nodes,
// user equations, measurement definitions and export tags.

#include "solver/solver.h"

#include <QList>
#include <QString>

namespace voran {

// Writes the listing of gTask to path (an existing file is replaced). False
// after an error: the message "DTA_Save" titled with language text 422 (a
// run-log line in automatic and library mode), the lines written so far stay.
// Reads the task, the solver switches and the export targets; changes none of
// them (only the stream order gStreamOrder is rebuilt).
bool DTA_Save(const QString& path);

// The path of the listing of the open task: its name with ".DTA" in its folder.
QString SystemDataListingPath();

// The name orders of the five variable lists (temperatures, pressures,
// wetnesses, roughnesses, auxiliaries) in which their tables list them; the
// measurement definitions follow the same orders.
struct VariableNameOrders {
    QList<int> Lists[5];
};

// Sections that the listing writes through its own writers.
void WriteExchangerDefinitions(ListingFile& file);
void WriteHeatNodeDefinitions(ListingFile& file);
void WriteHeatNodeStreamDifferences(ListingFile& file);
void WriteUserEquationDefinitions(ListingFile& file);
void WriteMeasurementDefinitions(ListingFile& file, const VariableNameOrders& orders);
void WriteExportTagList(ListingFile& file);

}  // namespace voran
