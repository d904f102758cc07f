#pragma once
// What the pinch dialog shows and does, without widgets: the two networks on
// offer with their figures, the check of the approach temperature and the
// start of the analysis on the chosen network.

#include "analysis/pinch/pinch_streams.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace voran {

struct PinchDialogState {
    bool exchangersEnabled = false;
    bool exchangersChecked = false;
    bool nodesEnabled = false;
    bool nodesChecked = false;
    QString minDtExchangers, sumQExchangers;  // "0.0" and "#,###0"
    QString minDtNodes, sumQNodes;
    bool startEnabled = false;
};

// A receiver of the results in place of the pinch workbook (tests record
// them); while it is empty the results go to the pinch workbook.
std::function<void(const pinch::PinchResult&)>& PinchWorkbookService();
// Hands the results of a run to the receiver or to the pinch workbook.
void DeliverPinchResults(const pinch::PinchResult& result);

class PinchDialogModel {
public:
    // Builds both stream tables from gTask.
    void Load();
    // The same on given tables.
    void Load(std::vector<pinch::StreamRow> exchangers, std::vector<pinch::StreamRow> nodes);

    const PinchDialogState& state() const { return state_; }
    bool nothingToChoose() const { return !state_.exchangersEnabled && !state_.nodesEnabled; }
    // "Exchangers/Heat nodes:", a line break, "there is nothing to choose from."
    static QString nothingToChooseText();

    // The approach temperature of a text: trimmed, a number, positive beyond
    // the zero tolerance; nothing otherwise.
    static std::optional<double> approachTemperature(const QString& text);

    // Runs the analysis on the chosen networks; nothing when no network is
    // chosen or the text is no valid approach temperature. The results go to
    // the writer when the analysis could run.
    std::optional<pinch::PinchResult> start(bool exchangers, bool nodes, const QString& dTminText,
                                            PinchResultWriter& writer) const;
    // The message a finished run leaves for the user (empty when none): a
    // network without hot or without cold streams, or units left out of the
    // curves.
    static QString resultMessage(const pinch::PinchResult& result);

private:
    std::vector<pinch::StreamRow> exchangers_, nodes_;
    PinchDialogState state_;
};

}  // namespace voran
