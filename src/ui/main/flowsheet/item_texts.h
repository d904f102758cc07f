#pragma once
// The texts of the status bar over the flowsheet: what the item under the
// pointer is (panel 2) and what the next click will do (panel 1).

#include <QString>

#include <optional>

namespace voran {

// Descriptions of the items of the open task (gTask).
QString DescribeComment(int comment);
QString DescribeNode(int node);
QString DescribeExchanger(int exchanger);
// The stream with its end nodes in the direction of its flow on the drawing
// and its unit.
QString DescribeStream(int stream);

// The prompt of an interaction mode and pending action; nothing where the
// pair leaves the prompt as it is (the later segments of a route, for one).
std::optional<QString> CommandPromptText(int mode, int action);
// Writes the prompt of gGuiMode and gGuiAction into panel 1 of the main
// window's status bar.
void ShowCommandPrompt();

}  // namespace voran
