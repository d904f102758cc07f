#pragma once
// Alignment of a batch date range to the task's balancing period.

namespace voran {

// The range of a batch run, aligned for a period length and starting hour.
struct BatchDateRange {
    double start = 0;
    double end = 0;
    bool dailyStepping = false;  // a short-period task stepped day by day
    bool endBeforeStart = false; // the aligned end lies before the aligned start
};

// Moves start and end onto period boundaries for a step in minutes. A daily
// task is aligned to its starting hour (start at its day's starting hour, end
// at its own day's starting hour). A task with a period below two hours and no
// stock streams stepped by 1440 minutes steps day by day at the whole hour of
// the requested start. Any other range is returned unchanged.
BatchDateRange AlignBatchDateRange(int stepMinutes, double start, double end, int periodMinutes,
                                   double startingHour, int stockStreams);

// The same for the current task; an aligned end before the start beeps.
void AlignBatchDates(int stepMinutes, double& start, double& end, bool& dailyStepping);

}  // namespace voran
