#pragma once
// Pumping: the values of a list of tags of one registered data source are
// copied to tags of one export target for every balancing period of a date
// range, read as the last value of each period or its average, optionally
// converted into the target's units. The list is a pumping definition file
// (pump_definitions.h); the log of the run lies beside it under the same
// base name with the extension ".ERR" (the previous non-empty log is kept as
// ".BAK"). No task is opened; the sources are read and the target written
// through the readers and writers of the import and the export (the last
// values of a MySQL source a pair's periods at once, period_range_reads.h).

#include <QString>

namespace voran {

// What a pumping run is asked to do (the PUMP command line).
struct PumpRun {
    QString StartText;       // start of the range: the time of the first period
    QString EndText;         // end of the range: the time of the last period
    int PeriodMinutes = 0;   // length of a period; 0 for 60
    QString SourceId;        // a registered data source
    QString TargetId;        // a registered export target
    QString DefinitionFile;  // the list of pairs
    bool Average = false;    // the average of each period, else its last value
    bool Convert = false;    // check the units of each pair and convert the values
};

// The counters of a run.
struct PumpCounters {
    long long Values = 0;    // one per pair and period tried
    long long Exported = 0;  // written to the target
    long long Excluded = 0;  // not read, missing or not a number
    long long Failed = 0;    // not written
};

enum class PumpEnd {
    NotStarted,   // no dates, or the definition file is missing: nothing was logged beside it
    Refused,      // one "ERR: " line in the log and no summary
    Interrupted,  // an unexpected error ended the copying; no summary
    Completed,    // the summary was written
};

struct PumpOutcome {
    PumpEnd End = PumpEnd::NotStarted;
    PumpCounters Counters;
    int RefusedLines = 0;  // lines of the definition file that named no pair it could copy
    QString LogPath;  // the ".ERR" file; empty when the run did not start
    QString Reason;   // why the run did not start, was refused or interrupted
};

// Runs the pumping. Everything that concerns the pairs goes to the log beside
// the definition file; a run that does not start, and the details of a failed
// connection, go to the current run log. Needs the program configuration
// loaded (the cipher key of stored passwords); loads the register of sources
// and targets when the tables are empty, sets the folders from the program
// root and the task's balancing period.
PumpOutcome RunPumping(const PumpRun& run);

// The log of a definition file: its folder, its base name and ".ERR".
QString PumpLogPath(const QString& definitionFile);

// The time at which the source is read for the period that starts at w
// (minutes p): the period's end, or its centre for a source that stamps its
// values at the centre of their period (STAMP 1), so that every read covers
// the period from w to w + p.
double PumpReadTime(int stamp, double w, int periodMinutes);

}  // namespace voran
