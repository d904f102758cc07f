#pragma once
// The request of the history set-up dialog: what its callers ask of it and
// what the user chose there, handed to the history reader, the history
// workbooks and the trends; the last choice of the workbook and trend modes,
// so that the dialog brings it back; and the opening of the dialog in a mode.

namespace voran {

struct HistSetupRequest {
    int Mode = 0;            // 0 store the solution, 1 remove stored periods, 2 workbook, 3 trends
    int QuantityKind = 0;    // trends: history quantity kind plus one (1..16; 12 a variable group); 0 none yet
    int ItemIndex = 0;       // 1-based position in the item list; 0 none (and for a variable group)
    int SubItemIndex = 0;    // 1-based position in the second list; 0 none
    int GroupIndex = 0;      // the chosen variable group of the task's groups; 0 none
    int ValueKind = 0;       // 0 measured, 1 reconciled, 2 both
    double Since = 0;        // first day of the range
    double Till = 0;         // last day of the range
    double StatusLimit = 0;  // periods whose QMIN exceeds it are left out; 0 no filter

    bool operator==(const HistSetupRequest&) const = default;
};

extern HistSetupRequest gHistRequest;
extern HistSetupRequest gHistReportLast;  // last choice of mode 2
extern HistSetupRequest gHistTrendLast;   // last choice of mode 3

// On opening the dialog in mode 2 or 3: the caller's mode, dates and filter
// go into the remembered record of that mode, which then becomes the request,
// so that the user's last kind, item, group and value choice come back. No
// change in modes 0 and 1.
void MergeRememberedHistRequest();
// After a workbook or a trend view: the request is remembered for its mode.
void RememberHistRequest();
// A task is opened: the remembered choices are dropped.
void ForgetRememberedHistRequests();

// Checks the task's history and shows the history set-up dialog with
// gHistRequest in a mode: 0 store, 1 remove periods, 2 workbook, 3 trends.
// Modes 1 to 3 need a stored period, mode 0 a history that opens or can be
// created; a refusal is shown. True when the dialog was shown and not
// cancelled.
bool ShowHistoryDialog(int mode);

}  // namespace voran
