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

template <class Fault>
::testing::AssertionResult TakenIs(const std::optional<Fault>& fault, const char* taken)
{
    if (!*taken)
        return fault ? ::testing::AssertionFailure() << "a fault: " << fault->message.toStdString()
                     : ::testing::AssertionSuccess();
    if (!fault)
        return ::testing::AssertionFailure() << "no fault";
    const QString message = QStringLiteral("«425» '") + QLatin1String(taken) + QStringLiteral("' «426»\r\n«424»");
    if (fault->message != message || !fault->title.isEmpty())
        return ::testing::AssertionFailure() << fault->message.toStdString() << " | " << fault->title.toStdString();
    return ::testing::AssertionSuccess();
}

struct Case {
    const char* name;
    int own;
    const char* taken;  // the name the message quotes; "" when the name is free
};

}  // namespace

TEST(UniqueNameChecks, AStreamNameOfAnotherStreamIsTaken)
{
    const Case cases[] = {
        {"FEED", 1, "FEED"}, {" feed ", 1, "feed"}, {"FEED", 2, ""}, {"S3", 1, ""}, {"S1", 0, "S1"},
    };
    BuildNamedTask();
    for (const Case& c : cases) {
        StreamEntries e;
        e.stream = c.own;
        e.rate = StringTable(0, 5);
        e.rate(0, 0) = QLatin1String(c.name);
        const std::optional<StreamFault> fault = CheckStreamNameUnique(e);
        EXPECT_TRUE(TakenIs(fault, c.taken)) << c.name << " " << c.own;
        if (fault)
            EXPECT_EQ(fault->control, StreamControl::FlowName);
    }
}

TEST(UniqueNameChecks, ANodeIdOfAnotherNodeOrEnvironIsTaken)
{
    const Case cases[] = {
        {"MIX", 1, "MIX"}, {"mix", 2, ""}, {"N3", 1, ""}, {"Environ", 1, "Environ"}, {" N1", 2, "N1"},
    };
    BuildNamedTask();
    for (const Case& c : cases) {
        NodeEntries e;
        e.id = QLatin1String(c.name);
        const std::optional<NodeFault> fault = CheckNodeIdUnique(e, c.own);
        EXPECT_TRUE(TakenIs(fault, c.taken)) << c.name << " " << c.own;
        if (fault)
            EXPECT_EQ(fault->control, NodeControl::Id);
    }
}

TEST(UniqueNameChecks, AnExchangerIdOfAnotherExchangerIsTaken)
{
    const Case cases[] = {
        {"COOLER", 1, "COOLER"}, {"cooler", 2, ""}, {"E2", 1, ""}, {"e1 ", 0, "e1"},
    };
    BuildNamedTask();
    for (const Case& c : cases) {
        ExchangerEntries e;
        e.id = QLatin1String(c.name);
        const std::optional<ExchangerFault> fault = CheckExchangerIdUnique(e, c.own);
        EXPECT_TRUE(TakenIs(fault, c.taken)) << c.name << " " << c.own;
        if (fault)
            EXPECT_EQ(fault->control, ExchangerControl::Id);
    }
}
