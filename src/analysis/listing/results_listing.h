#pragma once
// The results listing of a run, the task's ".RES" file. The run creates it
// with WriteResultsFileHeader before the first iteration, the iteration loop
// appends one line per iteration, and after a successful run
// WriteResultsListing appends the summary, the run characteristics, the
// warnings, the stream and variable tables and the timing. Values are
// converted from internal units into the task's units by the listing itself.

#include "core/messages/messages.h"
#include "solver/solver.h"

#include <QList>
#include <QString>

namespace voran {

// Creates files.ResultListing (replacing it) with the title block, the balance
// header, the heading of the iteration table and the START line with the
// current QualityEquations of gSolver. Nothing (true) when the trimmed name
// is empty; false when the file could not be created or written.
bool WriteResultsFileHeader(const RunFileNames& files);

// Appends the listing of the solved run to path (empty: gRunFiles.ResultListing).
// A failure inside the listing ends it with language text 1163; false then,
// and when the file could not be opened.
bool WriteResultsListing(const QString& path = QString());

// One characteristic of the run: its label and value; a blank label is an
// empty line.
struct RunCharacteristic {
    enum Style { Blank, Count, Real, Qmin };
    QString Label;
    double Value = 0;
    Style Kind = Blank;
};

// Counts and precision characteristics of the run (gSolver), in their order.
QList<RunCharacteristic> RunCharacteristics();
void WriteRunCharacteristics(ListingFile& file);
// Solve duration (gSolveTimer) and the listing's date and time; sets
// gSolveTimer.ListingTime.
void WriteRunTiming(ListingFile& file);

}  // namespace voran
