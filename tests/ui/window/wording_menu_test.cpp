// Nodes > Wording and Exchangers > Wording open the text revision editor for
// all nodes or all exchangers, Streams > Wording the variable list of the
// streams; an accepted revision marks the task modified.
#include "main_window_fixture.h"

#include "core/messages/dialog_requests.h"

using namespace voran;
using voran::test::MainWindowTest;
using voran::test::recorder;

TEST_F(MainWindowTest, WordingOpensTheTextRevisionOfNodesOrExchangers)
{
    logIn("KELPO", "7");
    openExample();
    QStringList kinds;
    bool accept = false;
    recorder().onModal(QStringLiteral("frmEdit2"), [&] {
        kinds.append(gEdit.GridKind);
        if (accept)
            gTask.Nodes.FullName[1] = QStringLiteral("revised");
        gCancelled = !accept;
    });
    gAppState.TaskModified = false;
    window->MenuItemClicked(QStringLiteral("mnuExchangers"), 13);
    EXPECT_FALSE(gAppState.TaskModified);
    accept = true;
    window->MenuItemClicked(QStringLiteral("mnuNodes"), 16);
    EXPECT_EQ(kinds, QStringList({"E", "N"}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_TRUE(recorder().shown.empty());
}

// Streams > Wording revises the streams in their variable list with their
// measured values; a cancelled list leaves the task unmarked.
TEST_F(MainWindowTest, StreamsWordingOpensTheVariableListOfTheStreams)
{
    logIn("KELPO", "7");
    openExample();
    QStringList kinds;
    bool accept = false;
    recorder().onModal(QStringLiteral("frmList"), [&] {
        kinds.append(gEdit.GridKind);
        if (accept)
            gTask.Streams.Description[1] = QStringLiteral("revised");
        gCancelled = !accept;
    });
    gAppState.TaskModified = false;
    window->MenuItemClicked(QStringLiteral("mnuStreams"), 14);
    EXPECT_FALSE(gAppState.TaskModified);
    accept = true;
    window->MenuItemClicked(QStringLiteral("mnuStreams"), 14);
    EXPECT_EQ(kinds, QStringList({"S", "S"}));
    EXPECT_TRUE(gAppState.TaskModified);
    EXPECT_TRUE(recorder().shown.empty());
}
