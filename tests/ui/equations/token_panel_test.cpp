// The token panel of the user-equation editor: the insertion rule, the
// references its buttons build from scripted picks, the picker's reference
// mode around the picks and the enabling by what the task holds.
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "taskfile/dialog_requests.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/frm_ude.h"
#include "ui/equations/ude/token_panel.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <memory>

using namespace voran;

TEST(InsertToken, ReplacesThePlaceholderAndTheSelectionAndPlacesTheCaret)
{
    struct Case { const char* text; int start; int length; const char* token; const char* result; int caret; };
    const Case cases[] = {
        {"0", 1, 0, "5", "5", 1},
        {"", 0, 0, "SQR()", "SQR()", 4},
        {"A+B", 2, 1, "[S<F1>]", "A+[S<F1>]", 9},
        {"A+B", 3, 0, "*", "A+B*", 4},
        {"10", 2, 0, "0", "100", 3},
    };
    for (const Case& c : cases) {
        const TextInsertion r = InsertToken(QLatin1String(c.text), c.start, c.length, QLatin1String(c.token));
        EXPECT_EQ(r.text, QLatin1String(c.result)) << c.text << " " << c.token;
        EXPECT_EQ(r.caret, c.caret) << c.text << " " << c.token;
    }
}

namespace {

// One scripted answer of the picker: the kind it must be asked for, the ID
// and row it answers with; an empty ID cancels.
struct Answer {
    const char* kind;
    const char* id;
    int row = 0;
};

class TokenPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::UseNumberedTexts({});
        test::StartEmptyTask();
        TaskModel& t = gTask;
        t.Streams.Count = 2;
        t.Components.Count = 2;
        t.Temperatures.Count = 4;
        t.Exchangers.Count = 1;
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("S1");
        t.Streams.Name[2] = QStringLiteral("Q1");
        t.Energy[2] = 1;
        t.Components.Name[1] = QStringLiteral("W");
        t.Components.Name[2] = QStringLiteral("NACL");
        t.Components.DatabaseName[1] = QStringLiteral("Water");
        t.Components.DatabaseName[2] = QStringLiteral("Salinity");
        for (int i = 1; i <= 4; ++i)
            t.Temperatures.Name[i] = QStringLiteral("T%1").arg(i);
        t.Exchangers.Id[1] = QStringLiteral("E1");
        int index = 0;
        AddUserEquation(QStringLiteral("BAL"), QString(), QStringLiteral("[S<1>]-2"), kEquationBalance, index);
        AddUserEquation(QStringLiteral("UDE2"), QString(), QStringLiteral("0"), kEquationBalance, index);
        gSelection = SelectionRequest {};
        test::recorder().clear();
        asked.clear();
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            asked.append(QStringLiteral("%1/%2").arg(gSelection.Kind).arg(gSelection.Option));
            if (answers.empty())
                return;
            const Answer a = answers.front();
            answers.pop_front();
            if (!*a.id)
                return;
            gSelection.Id = QLatin1String(a.id);
            gSelection.ItemIndex = a.row;
            gCancelled = false;
        });
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        if (form && form->isVisible()) {
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            form->reject();
        }
    }

    // The model editor open on UDE2, whose text is the placeholder "0".
    void Open(int kind = 1)
    {
        gEdit.Kind = kind;
        form = std::make_unique<frmUDE>();
        form->load();
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->FillTextUDE(QStringLiteral("UDE2"), 0);
    }
    QString Click(const char* button, std::initializer_list<Answer> script)
    {
        answers.assign(script.begin(), script.end());
        QPushButton* b = form->tokenPanel()->button(QLatin1String(button));
        EXPECT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        return form->findChild<QPlainTextEdit*>(QStringLiteral("txtCode"))->toPlainText();
    }

    std::unique_ptr<frmUDE> form;
    std::deque<Answer> answers;
    QStringList asked;
};

}  // namespace

TEST_F(TokenPanelTest, ButtonsInsertTheReferencesOfTheirPicks)
{
    struct Case {
        const char* button;
        std::initializer_list<Answer> picks;
        const char* text;
    };
    const Case cases[] = {
        {"cmd5", {}, "5"},
        {"cmdSQRT", {}, "SQR()"},
        {"cmdMF", {{"MF+M", "S1"}}, "[S<S1>]"},
        {"cmdHF", {{"HF", "Q1"}}, "[S<Q1>]"},
        {"cmdC", {{"C", "W"}, {"MF+", "S1"}}, "[C<S1:W>]"},
        {"cmdT", {{"T", "T3"}}, "[T<T3>]"},
        {"cmdQ", {{"Q", "E1"}}, "[Q<E1>]"},
        {"cmdUE", {{"UE", "BAL"}}, "([S<S1>]-2)"},
        {"cmdLMTD", {{"PASS", "x", 3}, {"TH1", "T1"}, {"TH2", "T2"}, {"TC1", "T3"}, {"TC2", "T4"}},
         "[LMTD2<T1:T2:T3:T4:2>]"},
        {"cmdSP", {{"WB", "BRINE"}, {"BF", "S1"}, {"T", "T2"}}, "[SPB<S1:T2>]"},
        {"cmdSP", {{"WB", "H2O"}, {"T", "T2"}}, "[SP<T2>]"},
        {"cmdMD", {{"DENS", "D7"}, {"T", "T1"}}, "[&D7<T1>]"},
        {"cmdMF2", {{"MF+", "S1"}}, "{[S<S1>].LT.0}*[S<S1>]"},
        // A cancelled pick inserts nothing.
        {"cmdC", {{"C", "W"}, {"MF+", ""}}, "0"},
        {"cmdLMTD", {{"PASS", "x", 1}, {"TH1", ""}}, "0"},
    };
    Open();
    auto* code = form->findChild<QPlainTextEdit*>(QStringLiteral("txtCode"));
    for (const Case& c : cases) {
        code->setPlainText(QStringLiteral("0"));
        EXPECT_EQ(Click(c.button, c.picks), QLatin1String(c.text)) << c.button;
        EXPECT_TRUE(answers.empty()) << c.button;
        EXPECT_EQ(gSelection.Option, 0) << c.button;
    }
}

TEST_F(TokenPanelTest, ReportTemplateModeKeepsTheReferenceModeForSinglePicksOnly)
{
    int index = 0;
    AddUserEquation(QStringLiteral("UDF1"), QString(), QStringLiteral("0"), kEquationPostprocessing, index);
    gEdit.Kind = 3;
    form = std::make_unique<frmUDE>();
    form->load();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->tokenPanel()->button(QStringLiteral("cmdC"))->setEnabled(true);
    answers = {{"C", "W"}, {"MF+", "S1"}};
    QTest::mouseClick(form->tokenPanel()->button(QStringLiteral("cmdC")), Qt::LeftButton);
    // The component is picked without, the stream with the reference menu.
    EXPECT_EQ(asked, QStringList({"C/0", "MF+/-1"}));
    EXPECT_EQ(gSelection.Option, -1);
}

TEST_F(TokenPanelTest, ReferenceButtonsFollowWhatTheTaskHolds)
{
    Open(0);
    auto enabled = [this](const char* name) { return form->tokenPanel()->button(QLatin1String(name))->isEnabled(); };
    EXPECT_TRUE(enabled("cmdMF"));
    EXPECT_TRUE(enabled("cmdC"));
    EXPECT_FALSE(enabled("cmdP"));
    EXPECT_FALSE(enabled("cmdUE"));   // no pre-processing function yet
    EXPECT_FALSE(enabled("cmdQ"));    // exchanger references are for model equations
    EXPECT_FALSE(enabled("cmdLMTD"));
    EXPECT_TRUE(enabled("cmdBest"));
    EXPECT_FALSE(enabled("cmdPS"));
    form->reject();
    Open(1);
    EXPECT_TRUE(enabled("cmdUE"));
    EXPECT_TRUE(enabled("cmdQ"));
    EXPECT_TRUE(enabled("cmdLMTD"));
    EXPECT_FALSE(enabled("cmdBest"));
}

TEST_F(TokenPanelTest, TheTextTakesEquationCharactersOnly)
{
    Open();
    auto* code = form->findChild<QPlainTextEdit*>(QStringLiteral("txtCode"));
    code->clear();
    code->setFocus();
    QTest::keyClicks(code, QStringLiteral("a1,5+b%!"));
    EXPECT_EQ(code->toPlainText(), "A1.5+B%");
    EXPECT_EQ(test::recorder().beeps, 1);
}
