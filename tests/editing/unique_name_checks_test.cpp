// The uniqueness of the name on OK of the stream, node and heat exchanger
// editors: a name another item of the list has (any case), and ENVIRON for a
// node, give the message on a taken name without title; the item's own name
// passes.
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "editing/exchanger/exchanger_checks.h"
#include "editing/node/node_checks.h"
#include "editing/stream/stream_checks.h"
#include "support/numbered_texts.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace voran;

namespace {

void BuildNamedTask()
{
    test::UseNumberedTexts({424, 425, 426});
    test::StartEmptyTask();
    gTask.Streams.Count = 2;
    gTask.Nodes.Count = 2;
    gTask.Exchangers.Count = 2;
    ResizeModelArrays();
    gTask.Streams.Name[1] = QStringLiteral("S1");
    gTask.Streams.Name[2] = QStringLiteral("FEED");
    gTask.Nodes.Id[1] = QStringLiteral("N1");
    gTask.Nodes.Id[2] = QStringLiteral("MIX");
    gTask.Exchangers.Id[1] = QStringLiteral("E1");
    gTask.Exchangers.Id[2] = QStringLiteral("COOLER");
}

enum class Editor { Stream, Node, Exchanger };

// The message and title of the editor's check on the name, none when it passes.
std::optional<QString> TakenFault(Editor editor, const char* name, int own)
{
    const auto shown = [](const auto& fault, bool focusesTheName) -> std::optional<QString> {
        if (!fault)
            return std::nullopt;
        EXPECT_TRUE(fault->title.isEmpty());
        EXPECT_TRUE(focusesTheName);
        return fault->message;
    };
    switch (editor) {
    case Editor::Stream: {
        StreamEntries e;
        e.stream = own;
        e.rate = StringTable(0, 5);
        e.rate(0, 0) = QLatin1String(name);
        const std::optional<StreamFault> fault = CheckStreamNameUnique(e);
        return shown(fault, fault && fault->control == StreamControl::FlowName);
    }
    case Editor::Node: {
        NodeEntries e;
        e.id = QLatin1String(name);
        const std::optional<NodeFault> fault = CheckNodeIdUnique(e, own);
        return shown(fault, fault && fault->control == NodeControl::Id);
    }
    case Editor::Exchanger: {
        ExchangerEntries e;
        e.id = QLatin1String(name);
        const std::optional<ExchangerFault> fault = CheckExchangerIdUnique(e, own);
        return shown(fault, fault && fault->control == ExchangerControl::Id);
    }
    }
    return std::nullopt;
}

}  // namespace

TEST(UniqueNameChecks, ANameAnotherItemOfTheListHasIsTaken)
{
    struct Case {
        Editor editor;
        const char* name;
        int own;
        const char* taken;  // the name the message quotes; "" when the name is free
    };
    const Case cases[] = {
        {Editor::Stream, "FEED", 1, "FEED"},     {Editor::Stream, " feed ", 1, "feed"},
        {Editor::Stream, "FEED", 2, ""},         {Editor::Stream, "S3", 1, ""},
        {Editor::Stream, "S1", 0, "S1"},         {Editor::Node, "MIX", 1, "MIX"},
        {Editor::Node, "mix", 2, ""},            {Editor::Node, "N3", 1, ""},
        {Editor::Node, "Environ", 1, "Environ"}, {Editor::Node, " N1", 2, "N1"},
        {Editor::Exchanger, "COOLER", 1, "COOLER"}, {Editor::Exchanger, "cooler", 2, ""},
        {Editor::Exchanger, "E2", 1, ""},        {Editor::Exchanger, "e1 ", 0, "e1"},
    };
    BuildNamedTask();
    for (const Case& c : cases) {
        const std::optional<QString> message = TakenFault(c.editor, c.name, c.own);
        const std::string what = std::to_string(int(c.editor)) + " " + c.name + " " + std::to_string(c.own);
        if (!*c.taken) {
            EXPECT_FALSE(message) << what;
            continue;
        }
        ASSERT_TRUE(message) << what;
        EXPECT_EQ(*message, QStringLiteral("«425» '") + QLatin1String(c.taken) + QStringLiteral("' «426»\r\n«424»"))
            << what;
    }
}
