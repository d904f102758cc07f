/*
 * Builds the status bar texts from numbered message texts and the fields of the open task. The
 * Describe functions join a label, the item's name and its optional description.
 * CommandPromptText() maps a mode and an action to a prompt without touching any state, and
 * ShowCommandPrompt() applies it to the current globals, so it has to be called after gGuiMode and
 * gGuiAction are set.
 */
#include "ui/main/flowsheet/item_texts.h"

#include "core/messages/messages.h"
#include "core/task/task.h"
#include "ui/main/gui_state.h"

namespace voran {

namespace {

// " (" + text + ")", or nothing for an empty text.
QString InBrackets(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral(" (") + text + QLatin1Char(')');
}

// The prompt text numbers of the item modes by action; 0 leaves the prompt.
struct PromptRow {
    int action;
    int nodes;
    int streams;
    int exchangers;
    int comments;
};

// The first row with the action decides. In stream mode ActNew gives text 341, while ActReverse in
// node mode finds a row holding 0 and so leaves the prompt alone.
constexpr PromptRow kPrompts[] = {
    {ActNew, 313, 341, 328, 385},
    {ActNewDraw, 322, 338, 329, 0},
    {ActRouteSelect, 0, 347, 0, 0},
    {ActRouteStart, 0, 348, 0, 0},
    {ActRouteStart + 1, 0, 344, 0, 0},
    {ActReverse, 0, 350, 0, 0},
    {ActMove, 334, 335, 333, 393},
    {ActMoveDrag, 356, 0, 355, 0},
    {ActResize, 358, 0, 357, 0},
    {ActRename, 327, 342, 330, 0},
    {ActDelete, 336, 351, 332, 396},
    {ActParameters, 343, 352, 331, 513},
    {ActViewParameters, 343, 352, 331, 513},
    {ActBalance, 1974, 0, 1978, 0},
    {ActImports, 1975, 1982, 1979, 0},
    {ActExports, 1976, 1983, 1980, 0},
    {ActTrends, 1977, 1984, 1981, 0},
};

}  // namespace

QString DescribeComment(int comment)
{
    const QString text = ValueAt(gTask.Comments.Text, comment);
    return GetText(124) + QLatin1Char(' ') + (text.isEmpty() ? QString() : QStringLiteral(" [") + text + QLatin1Char(']'));
}

QString DescribeNode(int node)
{
    return GetText(50) + QLatin1Char(' ') + ValueAt(gTask.Nodes.Id, node) + InBrackets(ValueAt(gTask.Nodes.FullName, node));
}

QString DescribeExchanger(int exchanger)
{
    return GetText(542) + QLatin1Char(' ') + ValueAt(gTask.Exchangers.Id, exchanger) +
           InBrackets(ValueAt(gTask.Exchangers.Description, exchanger));
}

// Only direction 1 keeps the stored order. A stream from A to B with direction -1 reads "[B ->
// A]".
QString DescribeStream(int stream)
{
    int a = ValueAt(gTask.FromNode, stream);
    int b = ValueAt(gTask.ToNode, stream);
    // A stream whose arrow sits at the start of its route (direction -1)
    // names its to-node first.
    if (ValueAt(gLayout.StreamDirection, stream) != 1)
        std::swap(a, b);
    return GetText(132) + QLatin1Char(' ') + ValueAt(gTask.Streams.Name, stream) +
           InBrackets(ValueAt(gTask.Streams.Description, stream)) + QStringLiteral(" [") +
           ValueAt(gTask.Nodes.Id, a) + QStringLiteral(" -> ") + ValueAt(gTask.Nodes.Id, b) + QStringLiteral("] - ") +
           GetVariableUnit(Kind::S, stream);
}

std::optional<QString> CommandPromptText(int mode, int action)
{
    switch (mode) {
    case GuiModeNone:
        // A blank is a real prompt and wipes the former one, unlike an empty optional, which keeps
        // it.
        return QStringLiteral(" ");
    case GuiModeViewOnly:
        return GetText(353);
    case GuiModeVariant:
        return GetText(2076) + QStringLiteral(": ") + GetText(2075);
    // Only these four modes depend on the action; the others return a fixed text above or below.
    case GuiModeNodes:
    case GuiModeStreams:
    case GuiModeExchangers:
    case GuiModeComments:
        break;
    default:
        return GetText(386);
    }
    for (const PromptRow& row : kPrompts) {
        if (row.action != action)
            continue;
        // The switch has let only the four item modes through, so the last column is reached for
        // comments alone.
        const int text = mode == GuiModeNodes        ? row.nodes
                         : mode == GuiModeStreams    ? row.streams
                         : mode == GuiModeExchangers ? row.exchangers
                                                     : row.comments;
        if (text > 0)
            return GetText(text);
        break;
    }
    return std::nullopt;
}

void ShowCommandPrompt()
{
    // Without a value the status bar is not written at all, so the earlier prompt stays.
    if (const std::optional<QString> text = CommandPromptText(gGuiMode, gGuiAction))
        ShowStatusText(MainStatusWindow(), *text, 1);
}

}  // namespace voran
