// The multiple-item picker: measured items only, sorted, with the kind's
// caption; the answer of the ticked items per kind; the tags of a source with
// their units and values; the empty list, OK with nothing ticked and Cancel.
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "selection/selection_fixture.h"
#include "support/test_env.h"
#include "ui/equations/multi_item_picker.h"
#include "ui/equations/selection/selection_lists.h"
#include "ui/equations/selection/selection_request.h"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// Tests the window, its list lines and the text it hands back, each against the shared request
// gSelection. Ask() plants an old text in the request, load() builds the lines, and OK replaces
// that text with the references of the ticked lines, or empties it and cancels. Tags take a
// different path from variables: they come from the callbacks in selectionSources(), and ticking a
// line asks these for the unit and the current value. The tests install their own callbacks, so
// TearDown resets them.
class FrmSelec2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::BuildSelectionFixture();
        gSelection = SelectionRequest {};
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override { selectionSources() = SelectionSources {}; }

    static void Ask(const QString& kind, const QString& id = QString())
    {
        // "old" is a text left over from an earlier pick. Tests that expect an empty answer rely
        // on it to show that the text was really cleared.
        gSelection = SelectionRequest {ParsePickCode(kind), id, QStringLiteral("old"), 0, 0};
    }

    static QStringList Lines(const frmSelec2& form)
    {
        QStringList lines;
        for (int i = 0; i < form.list()->count(); ++i)
            lines.append(form.list()->item(i)->text());
        return lines;
    }

    static void Tick(frmSelec2& form, int line, bool on = true)
    {
        // Changing the check state fires the list's change signal just as a click would, so tag
        // lines are refreshed here too.
        form.list()->item(line)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }

    static void TickAllAndTake(frmSelec2& form)
    {
        for (int i = 0; i < form.list()->count(); ++i)
            Tick(form, i);
        // Presses the real button instead of calling its handler, so the connection between the
        // two is tested as well.
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdOK")), Qt::LeftButton);
    }
};

}  // namespace

TEST_F(FrmSelec2Test, OnlyMeasuredVariablesAreListedAndTickedOnesAnswered)
{
    gTask.Temperatures.Type[2] = QStringLiteral("M");  // IDT3
    gTask.Temperatures.Description[2] = QStringLiteral("Flue gas");
    Ask(QStringLiteral("T"));
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    // The lines checked next pad names to 14 characters: "IDT3" has 4, plus 10. T1 has no
    // description, so its line ends after the type, without the semicolon.
    EXPECT_EQ(form.windowTitle(), GetText(244));
    // Names padded to the longest plus ten, then the type and description.
    EXPECT_EQ(Lines(form), QStringList({QStringLiteral("IDT3").leftJustified(14) + "  M ;   Flue gas",
                                        QStringLiteral("T1").leftJustified(14) + "  M"}));
    TickAllAndTake(form);
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Text, "[T<IDT3>];[T<T1>]");
}

TEST_F(FrmSelec2Test, StreamsAreAnsweredAsStreamReferences)
{
    Ask(QStringLiteral("MF"));
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.windowTitle(), GetText(1575));
    ASSERT_EQ(form.list()->count(), 1);
    TickAllAndTake(form);
    EXPECT_EQ(gSelection.Text, "[S<S1>]");
}

TEST_F(FrmSelec2Test, TheAnswerOfEachKind)
{
    // "a" repeats "A" and the empty entry is skipped. The first spelling and the order of the list
    // are kept, which gives A, b, C.
    const QStringList items = {"A", "", "b", "a", "C"};
    EXPECT_EQ(MultiSelectionAnswer(PickCode::HF, "", items, {}), "[S<A>];[S<b>];[S<C>]");
    EXPECT_EQ(MultiSelectionAnswer(PickCode::EPS, "", items, {}), "[EPS<A>];[EPS<b>];[EPS<C>]");
    // These items are joined as they stand, without brackets or a kind in front, but repeats in
    // another case are still dropped.
    EXPECT_EQ(MultiSelectionAnswer(PickCode::TCH, "", {"T T1", "t t1", "P P2"}, {}), "T T1;P P2");
    // Tags and units are reduced separately: TI1 is named twice and "c" repeats "C", so two tags
    // stand beside a single unit.
    EXPECT_EQ(MultiSelectionAnswer(PickCode::MTAG, "PI1", {"TI1", "TI2", "TI1"}, {"C", "", "c"}),
              "[PI1]:[TI1;TI2]:[C]");
    // Without a tag the answer is empty, not a source name followed by empty brackets.
    EXPECT_EQ(MultiSelectionAnswer(PickCode::MTAG, "PI1", {}, {}), "");
}

TEST_F(FrmSelec2Test, TickedTagsShowTheirUnitAndValueNow)
{
    // Records each request for a value, in order, so the test can tell when the source is read and
    // when it is not.
    QStringList asked;
    selectionSources().cachedTags = [](const QString& source) {
        return source == QLatin1String("PI1") ? QStringList({"TI1", "TI2", "TI1"}) : QStringList();
    };
    // The raw units differ from those shown: "DEG C" appears as "C" and "k" as "K".
    selectionSources().tagUnit = [](const QString&, const QString& tag) {
        return tag == QLatin1String("TI2") ? QStringLiteral("DEG C") : QStringLiteral("k");
    };
    // TI2 has no value at present. Its line then ends after the unit and one space, and the tag
    // can still be chosen.
    selectionSources().tagValue = [&asked](const QString& source, const QString& tag) -> std::optional<double> {
        asked.append(source + u':' + tag);
        if (tag == QLatin1String("TI2"))
            return std::nullopt;
        return 12.34567;
    };
    Ask(QStringLiteral("MTAG"), QStringLiteral("PI1"));
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.windowTitle(), GetText(1157) + " \"PI1\": " + GetText(1337));
    // The source's order is kept.
    const QString tag1 = QStringLiteral("TI1").leftJustified(13);
    EXPECT_EQ(Lines(form), QStringList({tag1 + "  ", QStringLiteral("TI2").leftJustified(13) + "  ", tag1 + "  "}));
    // The first tick fetches unit and value; 12.34567 is shown as 12.346.
    Tick(form, 0);
    EXPECT_EQ(form.list()->item(0)->text(), tag1 + "  K 12.346");
    // Unticking leaves the bare tag name, without padding, and asks the source for nothing.
    Tick(form, 0, false);
    EXPECT_EQ(form.list()->item(0)->text(), "TI1");
    TickAllAndTake(form);
    // The first entry is from the single tick above. The other three come from ticking all lines,
    // where TI1 is asked for twice because it is listed twice.
    EXPECT_EQ(asked, QStringList({"PI1:TI1", "PI1:TI1", "PI1:TI2", "PI1:TI1"}));
    EXPECT_EQ(form.list()->item(1)->text(), QStringLiteral("TI2").leftJustified(13) + "  C ");
    EXPECT_FALSE(gCancelled);
    // The repeated TI1 is dropped from the answer, though not from the list. The units follow in
    // the order in which they first occur.
    EXPECT_EQ(gSelection.Text, "[PI1]:[TI1;TI2]:[K;C]");
}

TEST_F(FrmSelec2Test, AnEmptyListIsReportedAndCancels)
{
    // Four kinds with nothing to list, among them "MTAG", for which no source callbacks are
    // installed in this test. Each must give the same message and leave no answer.
    for (const char* kind : {"P", "MTAG", "TCH", "ZZ"}) {
        test::recorder().clear();
        Ask(QLatin1String(kind), QStringLiteral("PI1"));
        frmSelec2 form;
        EXPECT_FALSE(form.load()) << kind;
        EXPECT_TRUE(gCancelled);
        EXPECT_TRUE(gSelection.Text.isEmpty());
        ASSERT_EQ(test::recorder().shown.size(), 1u) << kind;
        EXPECT_EQ(test::recorder().shown[0].text, GetText(1174));
        // The message carries the window's caption with a colon, so load() has to set the caption
        // before it reports the empty list.
        EXPECT_EQ(test::recorder().shown[0].title, form.windowTitle() + ':');
    }
}

TEST_F(FrmSelec2Test, NothingTickedAndCancelGiveNoAnswer)
{
    Ask(QStringLiteral("T"));
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    form.cmdOK_Click();
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gSelection.Text.isEmpty());
    // Asked again because the first round emptied the text; this puts "old" back for the check
    // after the cancel.
    Ask(QStringLiteral("T"));
    frmSelec2 second;
    ASSERT_TRUE(second.load());
    // A ticked line makes the cancel meaningful: the tick must not turn into an answer when the
    // window is rejected.
    Tick(second, 0);
    second.reject();
    EXPECT_TRUE(gCancelled);
    EXPECT_TRUE(gSelection.Text.isEmpty());
}

TEST_F(FrmSelec2Test, ALongListStaysOnTheScreen)
{
    VariableList& t = gTask.Temperatures;
    t.Count = 500;
    // The three columns are indexed together from 1, so each gets 501 places for 500 entries.
    for (QList<QString>* column : {&t.Name, &t.Description, &t.Type})
        *column = QList<QString>(501);
    for (int i = 1; i <= 500; ++i) {
        t.Name[i] = QStringLiteral("T%1").arg(i, 3, 10, QLatin1Char('0'));
        // Without the type "M" an entry does not count as measured and would be missing from the
        // list.
        t.Type[i] = QStringLiteral("M");
    }
    Ask(QStringLiteral("T"));
    frmSelec2 form;
    ASSERT_TRUE(form.load());
    EXPECT_EQ(form.list()->count(), 500);
    EXPECT_LT(form.height(), QGuiApplication::primaryScreen()->availableGeometry().height());
}
