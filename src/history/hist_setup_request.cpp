#include "history/hist_setup_request.h"

namespace voran {

HistSetupRequest gHistRequest;
HistSetupRequest gHistReportLast;
HistSetupRequest gHistTrendLast;

namespace {

HistSetupRequest* RememberedOfMode(int mode)
{
    if (mode == 2)
        return &gHistReportLast;
    if (mode == 3)
        return &gHistTrendLast;
    return nullptr;
}

}  // namespace

void MergeRememberedHistRequest()
{
    HistSetupRequest* last = RememberedOfMode(gHistRequest.Mode);
    if (!last)
        return;
    last->Mode = gHistRequest.Mode;
    last->Since = gHistRequest.Since;
    last->Till = gHistRequest.Till;
    last->StatusLimit = gHistRequest.StatusLimit;
    gHistRequest = *last;
}

void RememberHistRequest()
{
    if (HistSetupRequest* last = RememberedOfMode(gHistRequest.Mode))
        *last = gHistRequest;
}

void ForgetRememberedHistRequests()
{
    gHistReportLast = HistSetupRequest {};
    gHistTrendLast = HistSetupRequest {};
}

}  // namespace voran
