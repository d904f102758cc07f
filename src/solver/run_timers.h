#pragma once
// Timers of a calculation: gRunTimer times a whole run (the Monte Carlo
// window reads it), gSolveTimer the solve inside it (its start is the origin
// of the time limit).

#include <QDateTime>

#include <chrono>

namespace voran {

struct RunTimer {
    std::chrono::steady_clock::time_point StartCounter;
    std::chrono::steady_clock::time_point EndCounter;
    QDateTime StartTime;
    QDateTime EndTime;
    QDateTime ListingTime;  // when the results listing of the run was finished

    void start();
    void stop();
    // Seconds between the two counters.
    double elapsedSeconds() const;
};

extern RunTimer gRunTimer;
extern RunTimer gSolveTimer;

}  // namespace voran
