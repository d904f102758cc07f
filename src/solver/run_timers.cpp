#include "solver/run_timers.h"

namespace voran {

RunTimer gRunTimer;
RunTimer gSolveTimer;

void RunTimer::start()
{
    StartCounter = EndCounter = std::chrono::steady_clock::now();
    StartTime = EndTime = QDateTime::currentDateTime();
}

void RunTimer::stop()
{
    EndCounter = std::chrono::steady_clock::now();
    EndTime = QDateTime::currentDateTime();
}

double RunTimer::elapsedSeconds() const
{
    return std::chrono::duration<double>(EndCounter - StartCounter).count();
}

}  // namespace voran
