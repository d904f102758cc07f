#pragma once
// SIGINT and SIGTERM during a batch run. The handler only records the signal;
// the period loop ends after the period it is in, so that the logs of every
// finished period are whole, and the process ends with 128 + the signal.

namespace voran {

// Records SIGINT and SIGTERM while it lives; the handlers that were installed
// before are put back afterwards. Guards nest: an inner one changes nothing.
class BatchSignalGuard {
public:
    BatchSignalGuard();
    ~BatchSignalGuard();
    BatchSignalGuard(const BatchSignalGuard&) = delete;
    BatchSignalGuard& operator=(const BatchSignalGuard&) = delete;
};

// The signal that asked the run to stop; 0 while none did.
int PendingStopSignal();

// For tests of the interruption: when the environment variable
// VORAN_TEST_SIGNAL_AFTER_PERIOD holds "n:s", signal s is raised in the
// process right after period n (from 1) of the run has ended.
void RaiseTestSignalAfterPeriod(int period);

}  // namespace voran
