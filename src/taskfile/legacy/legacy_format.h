#pragma once
// What the readers of the older task-file formats share: the format group
// being read and the record readers of the sections whose layout changed
// from group to group. Each format is its differences from the next newer
// one, so every test below reads "group g or newer".

#include "taskfile/task_file_items.h"

namespace voran {

struct LegacyFormat {
    int group = 0;    // lowest version of the format group (7000 .. 10300)
    int version = 0;  // version number of the file's first line

    bool from(int g) const { return group >= g; }
    // Sections start with a header line.
    bool headers() const { return group >= 8202; }
};

// A list count within the limit where the format takes a negative count as
// 0; a count above the limit refuses the read as ReadListCount does.
bool ReadLegacyCountFromZero(TaskFileItemReader& r, int limit, int& count);

bool ReadLegacyUnits(TaskFileItemReader& r, int unitCount);
bool ReadLegacyComponents(TaskFileItemReader& r, const LegacyFormat& f);
// Component records of group 7000, whose count came with the first counts.
bool ReadLegacyComponentRecords(TaskFileItemReader& r, const LegacyFormat& f);
bool ReadLegacyStreams(TaskFileItemReader& r, const LegacyFormat& f);
// Stream records 1..Streams.Count of the groups 7000 to 7200.
bool ReadLegacyStreamRecords7200(TaskFileItemReader& r, const LegacyFormat& f);
bool ReadLegacyNodes(TaskFileItemReader& r, const LegacyFormat& f);
// Node records 0..Nodes.Count.
bool ReadLegacyNodeRecords(TaskFileItemReader& r, const LegacyFormat& f);
// [REACTIONS] of the groups 10000 and newer: reactions only.
bool ReadLegacyReactions(TaskFileItemReader& r);
// The reaction part of the groups 8202 and older: reactions and reactors.
bool ReadLegacyReactionPart(TaskFileItemReader& r, const LegacyFormat& f);
bool ReadLegacyVariableList(TaskFileItemReader& r, const LegacyFormat& f, VariableList& v, QList<int>& preproc);
// Variable records 1..v.Count.
bool ReadLegacyVariableRecords(TaskFileItemReader& r, const LegacyFormat& f, VariableList& v,
                               QList<int>& preproc);
bool ReadLegacyFunctions(TaskFileItemReader& r);
bool ReadLegacyExchangers(TaskFileItemReader& r, const LegacyFormat& f);
bool ReadLegacyEquations(TaskFileItemReader& r, const LegacyFormat& f);
// Equation records 1..Equations.Count without their kind.
bool ReadLegacyEquationRecords(TaskFileItemReader& r);
// The drawing sizes FNODE, FSTRM, FCOM and (7400 and newer) STHICK; a value
// below 1 takes the configured one.
bool ReadLegacySizes(TaskFileItemReader& r, const LegacyFormat& f);

}  // namespace voran
