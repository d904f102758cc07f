#include "startup/run_signals.h"

#include <QByteArray>
#include <QList>

#include <csignal>

namespace voran {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void recordStopSignal(int signal)
{
    gStopSignal = signal;
}

struct sigaction gPreviousInt;
struct sigaction gPreviousTerm;
// Guards nest: the outermost one installs the handler and puts the old one back.
int gGuardDepth = 0;

}  // namespace

BatchSignalGuard::BatchSignalGuard()
{
    if (gGuardDepth++ > 0)
        return;
    gStopSignal = 0;
    struct sigaction action {};
    action.sa_handler = recordStopSignal;
    sigemptyset(&action.sa_mask);
    // A blocking call that the signal interrupts is taken up again.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

BatchSignalGuard::~BatchSignalGuard()
{
    if (--gGuardDepth > 0)
        return;
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
}

int PendingStopSignal()
{
    return int(gStopSignal);
}

void RaiseTestSignalAfterPeriod(int period)
{
    const QList<QByteArray> parts = qgetenv("VORAN_TEST_SIGNAL_AFTER_PERIOD").split(':');
    if (parts.size() != 2)
        return;
    bool periodOk = false, signalOk = false;
    const int after = parts.at(0).toInt(&periodOk);
    const int signal = parts.at(1).toInt(&signalOk);
    if (periodOk && signalOk && after == period && signal > 0)
        std::raise(signal);
}

}  // namespace voran
