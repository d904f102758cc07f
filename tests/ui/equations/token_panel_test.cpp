// The token panel of the user-equation editor: the insertion rule, the
// references its buttons build from scripted picks and dialogs, the picker's
// reference mode around the picks, the task kept through the sensitivity
// picks and the enabling by what the task holds.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/variants_db.h"
#include "core/messages/dialog_requests.h"
#include "core/platform/paths.h"
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "taskfile/ude_draft.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/selection/pick_list.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/token_panel.h"
#include "ui/equations/ude/user_equation_editor.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace voran;

// Follows a click on a panel button from the picks it asks for to the text in the editor.
// InsertToken is the last step and is tested first, on plain strings. The fixture then replaces
// the picker by a handler that takes its answers from a queue, so a case reads as a button, its
// answers and the resulting text. The request gSelection, the task gTask and the folders are
// globals, and many checks make sure that a button leaves them as it found them, also after a
// cancel or an error.
TEST(InsertToken, ReplacesThePlaceholderAndTheSelectionAndPlacesTheCaret)
{
    struct Case { const char* text; int start; int length; const char* token; const char* result; int caret; };
    // A text of just "0" is the placeholder and is replaced, while "10" is a real number and grows
    // to "100". After "SQR()" the caret stands at 4, between the parentheses. Replacing the B of
    // "A+B" with a token of 7 characters puts it at 2 + 7 = 9.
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
    // Compared with the code the panel asks for, so picks in the wrong order fail the test.
    const char* kind;
    const char* id;
    // Handed back as ItemIndex. The "PASS" list is answered by its row, so its ID in the cases is
    // just a text that is not empty.
    int row = 0;
    // The kind the picker answers with, when it is not the one asked for
    // (the sensitivity lists answer with the variable's own kind).
    const char* kindBack = nullptr;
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
        // Called after the counts are set and before the names are written, since it gives the
        // arrays their size.
        ResizeModelArrays();
        t.Streams.Name[1] = QStringLiteral("S1");
        t.Streams.Name[2] = QStringLiteral("Q1");
        // The second stream carries energy, so the task has one stream for material references and
        // one for heat flows.
        t.Energy[2] = 1;
        t.Components.Name[1] = QStringLiteral("W");
        t.Components.Name[2] = QStringLiteral("NACL");
        t.Components.DatabaseName[1] = QStringLiteral("Water");
        t.Components.DatabaseName[2] = QStringLiteral("Salinity");
        for (int i = 1; i <= 4; ++i)
            t.Temperatures.Name[i] = QStringLiteral("T%1").arg(i);
        t.Exchangers.Id[1] = QStringLiteral("E1");
        int index = 0;
        // The stored text refers to stream 1 by its number. When the equation is inserted through
        // "cmdUE" it comes back by name and in parentheses, as ([S<S1>]-2).
        AddUserEquation(QStringLiteral("BAL"), QString(), QStringLiteral("[S<1>]-2"), kEquationBalance, index);
        AddUserEquation(QStringLiteral("UDE2"), QString(), QStringLiteral("0"), kEquationBalance, index);
        gSelection = SelectionRequest {};
        test::recorder().clear();
        asked.clear();
        // Plays the picker: it notes the request, takes the next answer and writes it into
        // gSelection as the window would.
        test::recorder().onModal(QStringLiteral("frmSelec"), [this] {
            asked.append(QStringLiteral("%1/%2").arg(PickCodeText(gSelection.Code)).arg(gSelection.Option));
            // With no answers left the pick counts as cancelled, because gCancelled is not
            // cleared. A button that asks once too often therefore inserts nothing.
            if (answers.empty())
                return;
            const Answer a = answers.front();
            // Removed before the checks, so a scripted cancel also counts as used and the queue
            // can be tested for being empty.
            answers.pop_front();
            EXPECT_EQ(PickCodeText(gSelection.Code), QLatin1String(a.kind));
            if (!*a.id)
                return;
            gSelection.Id = QLatin1String(a.id);
            gSelection.ItemIndex = a.row;
            // Without a kind of its own the answer leaves ChosenKind untouched, which lets a test
            // see whether an older value is picked up.
            if (a.kindBack)
                gSelection.ChosenKind = ParseKind(QLatin1String(a.kindBack));
            gCancelled = false;
        });
    }
    void TearDown() override
    {
        test::recorder().modalHandlers.clear();
        if (form && form->isVisible()) {
            // Closing an editor with a changed text can ask a question, so the answer is scripted
            // before reject() is called.
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            form->reject();
        }
    }

    // The editor of a kind open on an equation whose text is the
    // placeholder "0": UDE2 of the model equations, or with `ownFunction` a
    // function F0 of the editor's kind added first.
    void Open(int kind = 1, bool ownFunction = false)
    {
        if (ownFunction) {
            int index = 0;
            AddUserEquation(QStringLiteral("F0"), QString(), QStringLiteral("0"),
                            kind == 0 ? kEquationPreprocessing : kEquationPostprocessing, index);
        }
        // The kind is set before the editor is made and loaded, because the editor takes it from
        // gEdit.
        gEdit.Kind = kind;
        form = std::make_unique<frmUDE>();
        form->load();
        form->show();
        // A failed assertion leaves only this helper and not the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->FillTextUDE(ownFunction ? QStringLiteral("F0") : QStringLiteral("UDE2"), 0);
    }
    QPlainTextEdit* Code() const { return form->findChild<QPlainTextEdit*>(QStringLiteral("txtCode")); }
    // Runs `after` behind every answer of the picker.
    void AfterEachPick(std::function<void()> after)
    {
        // Takes a copy of the present handler and wraps it. A second call wraps the first wrapper,
        // so the earlier action still runs, ahead of the new one.
        auto original = test::recorder().modalHandlers.at(QStringLiteral("frmSelec"));
        test::recorder().onModal(QStringLiteral("frmSelec"), [original, after] {
            original();
            // Runs after cancelled picks as well, since the original handler returns here in
            // either case.
            after();
        });
    }
    QString Click(const char* button, std::initializer_list<Answer> script)
    {
        // Replaces what an earlier click may have left in the queue, so the script belongs to this
        // button alone.
        answers.assign(script.begin(), script.end());
        QPushButton* b = form->tokenPanel()->button(QLatin1String(button));
        // A disabled button ignores the mouse click, and the unchanged text would then look like a
        // cancelled pick.
        EXPECT_TRUE(b->isEnabled()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        // Returns the whole text of the editor, not just the inserted part. After a click that
        // inserts nothing it is the text from before.
        return form->findChild<QPlainTextEdit*>(QStringLiteral("txtCode"))->toPlainText();
    }

    std::unique_ptr<frmUDE> form;
    std::deque<Answer> answers;
    // One entry for each pick, as code/option: "C/0" is a pick of "C" with the reference mode off.
    QStringList asked;
};

}  // namespace

TEST_F(TokenPanelTest, ButtonsInsertTheReferencesOfTheirPicks)
{
    // Some buttons choose their next question by the last answer. For "cmdSP" the answer "BRINE"
    // leads to a stream and then a temperature and gives SPB, while "H2O" goes straight to the
    // temperature and gives SP.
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
        // Back to the placeholder, which the next token replaces; otherwise each token would be
        // added to the one before.
        code->setPlainText(QStringLiteral("0"));
        EXPECT_EQ(Click(c.button, c.picks), QLatin1String(c.text)) << c.button;
        // An answer left in the queue means that the button asked for fewer picks than the case
        // expects.
        EXPECT_TRUE(answers.empty()) << c.button;
        // The option must be 0 again after each button, also after one whose second pick was
        // cancelled.
        EXPECT_EQ(gSelection.Option, 0) << c.button;
        // A reference a button inserts passes the text check on its own.
        if (code->toPlainText().contains(u'['))
            EXPECT_TRUE(form->CheckCodeText(code->toPlainText(), true)) << c.button;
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
    // Enabled by hand, since this test is about the option sent with the picks and not about when
    // the button can be used.
    form->tokenPanel()->button(QStringLiteral("cmdC"))->setEnabled(true);
    answers = {{"C", "W"}, {"MF+", "S1"}};
    QTest::mouseClick(form->tokenPanel()->button(QStringLiteral("cmdC")), Qt::LeftButton);
    // The component is picked without, the stream with the reference menu.
    EXPECT_EQ(asked, QStringList({"C/0", "MF+/-1"}));
    // In this mode the option rests at -1. The button lowers it to 0 for the first of its two
    // picks and has it back at -1 for the last pick and afterwards.
    EXPECT_EQ(gSelection.Option, -1);
}

TEST_F(TokenPanelTest, ReferenceButtonsFollowWhatTheTaskHolds)
{
    Open(0);
    // Looks the button up at each call through `form`, so it also works after the second Open()
    // has made a new editor.
    auto enabled = [this](const char* name) { return form->tokenPanel()->button(QLatin1String(name))->isEnabled(); };
    EXPECT_TRUE(enabled("cmdMF"));
    EXPECT_TRUE(enabled("cmdC"));
    EXPECT_FALSE(enabled("cmdP"));
    EXPECT_FALSE(enabled("cmdUE"));   // no pre-processing function yet
    EXPECT_FALSE(enabled("cmdQ"));    // exchanger references are for model equations
    EXPECT_FALSE(enabled("cmdLMTD"));
    EXPECT_TRUE(enabled("cmdBest"));
    EXPECT_FALSE(enabled("cmdPS"));
    // The first editor is closed before Open() replaces it, so it is not destroyed while still
    // shown.
    form->reject();
    Open(1);
    // BAL is a model equation that can be referred to here, whereas the pre-processing editor
    // above had no function to offer.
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
    // Letters become capitals, the comma becomes a point and "!" is refused, which accounts for
    // the single beep.
    QTest::keyClicks(code, QStringLiteral("a1,5+b%!"));
    EXPECT_EQ(code->toPlainText(), "A1.5+B%");
    EXPECT_EQ(test::recorder().beeps, 1);
    // The clipboard keys pass: a copied text comes back as it was.
    code->selectAll();
    QTest::keyClick(code, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A1.5+B%");
    QGuiApplication::clipboard()->setText(QStringLiteral("[T<T1>]"));
    QTest::keyClick(code, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(code->toPlainText(), "[T<T1>]");
    // The count is unchanged, so neither the copy nor the paste was treated as a wrong character.
    EXPECT_EQ(test::recorder().beeps, 1);
}

TEST_F(TokenPanelTest, PropertyAndTableButtonsInsertTheirReferences)
{
    struct Case {
        const char* button;
        std::initializer_list<Answer> picks;
        const char* text;
    };
    // The last case cancels the second pick of "cmdMDV". The table chosen in the first pick must
    // not leave a half-built reference behind.
    const Case cases[] = {
        {"cmdMWC", {{"C", "NACL"}}, "[MWC<NACL>]"},
        {"cmdMW", {{"MF+", "S1"}}, "[MW<S1>]"},
        {"cmdMDV", {{"VISC", "V3"}, {"T", "T4"}}, "[~V3<T4>]"},
        {"cmdST", {{"WB", "BRINE"}, {"BF", "S1"}, {"P", "P1"}}, "[STB<S1:P1>]"},
        {"cmdMDV", {{"VISC", "V3"}, {"T", ""}}, "0"},
    };
    // The button "cmdST" is disabled in a task without pressures, so one is added before Open()
    // sets the states.
    gTask.Pressures.Count = 1;
    ResizeModelArrays();
    gTask.Pressures.Name[1] = QStringLiteral("P1");
    Open();
    // The molar masses need the chemical database, which this task lacks.
    EXPECT_FALSE(form->tokenPanel()->button(QStringLiteral("cmdMWC"))->isEnabled());
    // Enabled by hand, so that the reference it builds can be tested without that database.
    form->tokenPanel()->button(QStringLiteral("cmdMWC"))->setEnabled(true);
    for (const Case& c : cases) {
        Code()->setPlainText(QStringLiteral("0"));
        EXPECT_EQ(Click(c.button, c.picks), QLatin1String(c.text)) << c.button;
        EXPECT_TRUE(answers.empty()) << c.button;
        EXPECT_EQ(gSelection.Option, 0) << c.button;
    }
}

TEST_F(TokenPanelTest, AnAuxiliaryTableIsReadAtAVariableOfTheQuantityOfItsXUnit)
{
    const QString keptData = gFolders.Data;
    // A fresh folder keeps the test's table apart from real data and from earlier runs; the old
    // path is restored at the end.
    gFolders.Data = test::freshFolder(QStringLiteral("aux_tables"));
    {
        Db db;
        ASSERT_TRUE(OpenStrapsTable(db));
        QSqlQuery q(db.connection());
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO AUX (ID, XUNIT, YUNIT) VALUES ('A1', 'C', 'KG/M3')")));
        // Closed at the end of the block, so the table is written and free before the panel reads
        // it.
        CloseObject(db);
    }
    Open();
    // The X unit of A1 is C, a temperature unit, so the second question is for a temperature.
    EXPECT_EQ(Click("cmdAT", {{"AUX", "A1"}, {"T", "T2"}}), "[#A1<T2>]");
    // A table without units asks for nothing more and inserts nothing.
    Code()->setPlainText(QStringLiteral("0"));
    EXPECT_EQ(Click("cmdAT", {{"AUX", "A9"}}), "0");
    // Two picks for A1 and one for A9. There is no row for A9, hence no unit that could lead to a
    // second question.
    EXPECT_EQ(asked.size(), 3);
    gFolders.Data = keptData;
}

TEST_F(TokenPanelTest, PropertyDialogsHandBackTheirReferenceOnce)
{
    Open();
    int shown = 0;
    // The handler refers to this variable, so emptying it below changes what the dialog hands back
    // the next time.
    QString answer = QStringLiteral("[EM<S1:1>]");
    test::recorder().onModal(QStringLiteral("frmEnth"), [&] {
        ++shown;
        // The request travels in the draft: Name[0] says which property is wanted, and the
        // finished reference is expected in Code[0].
        EXPECT_EQ(gUdeDraft.Name[0], "EM");
        EXPECT_EQ(gSelection.Option, 0);
        EXPECT_TRUE(gUdeDraft.Code[0].isEmpty());
        gUdeDraft.Code[0] = answer;
    });
    EXPECT_EQ(Click("cmdF", {}), "[EM<S1:1>]");
    // Emptied once the reference is taken, so a later dialog closed without a text cannot insert
    // the old one again.
    EXPECT_TRUE(gUdeDraft.Code[0].isEmpty());
    // A dialog closed without a text inserts nothing.
    answer.clear();
    EXPECT_EQ(Click("cmdF", {}), "[EM<S1:1>]");
    EXPECT_EQ(shown, 2);
    // A dialog that is not there says so.
    test::recorder().shown.clear();
    // No handler is scripted for the dialog of this button, which makes it the missing one.
    EXPECT_EQ(Click("cmdS", {}), "[EM<S1:1>]");
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(test::recorder().shown[0].text.contains(QLatin1String("not available")));
}

TEST_F(TokenPanelTest, AveragingTakesTheVariablesChosenInTheMultiSelectionList)
{
    Open(0, true);
    // Kept for comparison, because the button uses gSelection for two lists in a row and has to
    // restore the whole request.
    const SelectionRequest before = gSelection;
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] {
        // The kind chosen in the first list becomes the code of the second, with the text empty at
        // the start.
        EXPECT_EQ(PickCodeText(gSelection.Code), "T");
        EXPECT_TRUE(gSelection.Text.isEmpty());
        gSelection.Text = QStringLiteral("[T<T1>];[T<T3>]");
        gCancelled = false;
    });
    EXPECT_EQ(Click("cmdBest", {{"AVGVAR", "T"}}), "[AVG([T<T1>];[T<T3>])]");
    EXPECT_TRUE(gSelection == before);
    // Cancelled in the list: nothing.
    test::recorder().onModal(QStringLiteral("frmSelec2"), [] { gSelection.Text = QStringLiteral("[T<T1>]"); });
    Code()->setPlainText(QStringLiteral("0"));
    // The scripted list writes a text but does not clear gCancelled, so the text must be ignored.
    EXPECT_EQ(Click("cmdBest", {{"AVGVAR", "T"}}), "0");
    EXPECT_TRUE(gSelection == before);
}

// The multi-selection list has no list of concentrations: the averaging
// offers the kinds of the task's variables without them.
TEST_F(TokenPanelTest, AveragingOffersOnlyKindsTheMultiSelectionListCanList)
{
    Open(0, true);
    // Makes sure that a missing "C" below is due to the rule and not to a task without components.
    ASSERT_GT(gTask.Components.Count, 0);
    QStringList offered;
    // Builds the real list from the button's request and gives no answer. The click therefore
    // inserts nothing, and the test can look at what was offered.
    test::recorder().onModal(QStringLiteral("frmSelec"), [&offered] {
        const PickList list = BuildPickList(gSelection);
        // The bound is the last valid row, hence "<=", and the table is not touched when the list
        // is empty.
        for (int r = 0; !list.empty && r <= list.table.Upper1(); ++r)
            offered.append(list.table(r, 0));
    });
    EXPECT_EQ(Click("cmdBest", {}), "0");
    EXPECT_EQ(offered, QStringList({"MF", "T"}));
}

TEST_F(TokenPanelTest, SensitivityNamesBothVariablesAndLeavesTheTaskAsItWas)
{
    Open(2, true);
    // Copied after Open(), which adds F0 to the task; a copy made earlier would differ for that
    // reason alone.
    const TaskModel before = gTask;
    // Filling the lists may change the task (a variant loaded for them).
    AfterEachPick([] { gTask.Temperatures.Name[1] = QStringLiteral("CHANGED"); });
    // Each variable fills three fields: its kind, its name and a second part. "S1:W" of kind C
    // gives C:S1:W, and T1 has no second part, so its last field stays empty.
    EXPECT_EQ(Click("cmdPS", {{"PSN", "S1:W", 0, "C"}, {"PSM", "T1", 0, "T"}}), "[PSEN<C:S1:W:T:T1:>]");
    // The handler renamed a temperature during both picks, so equality means that the button put
    // its own copy of the task back.
    EXPECT_TRUE(gTask == before);
    EXPECT_TRUE(form->CheckCodeText(Code()->toPlainText(), true));
    EXPECT_EQ(gSelection.Option, 0);
    EXPECT_EQ(asked, QStringList({"PSN/0", "PSM/0"}));
    // An error in a pick: the task and the reference mode come back, nothing is inserted.
    AfterEachPick([] { throw std::runtime_error("list failed"); });
    Code()->setPlainText(QStringLiteral("0"));
    test::recorder().shown.clear();
    // The error comes after the first answer was given, so the button has to restore the task on
    // this path too. It is reported in one message.
    EXPECT_EQ(Click("cmdPS", {{"PSN", "S1:W", 0, "C"}}), "0");
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gSelection.Option, 0);
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    // Back to an empty model, so no copy of the task stays behind in this global.
    EXPECT_TRUE(gTaskBeforeCalc == TaskModel {});
}

// The sensitivity lists answer with the chosen variable's kind, which names
// the reference in place of the list's code; every other list is named by
// its own code.
TEST_F(TokenPanelTest, AChosenVariablesKindNamesItsReference)
{
    struct Case {
        const char* list;
        const char* kindBack;  // the kind the list answers with
        const char* token;
    };
    // Both stream kinds give the letter S. The rows without a kind fall back on the code of the
    // list, so "PSM" names itself and "MF+" gives S.
    const Case cases[] = {
        {"PSN", "MF", "[S<ID>]"}, {"PSN", "HF", "[S<ID>]"},   {"PSM", "M", "[M<ID>]"},    {"PSN", "C", "[C<ID>]"},
        {"PSM", "NR", "[NR<ID>]"}, {"PSN", "T", "[T<ID>]"},   {"PSM", "P", "[P<ID>]"},    {"PSN", "X", "[X<ID>]"},
        {"PSM", "EPS", "[EPS<ID>]"}, {"PSN", "V", "[V<ID>]"}, {"PSM", nullptr, "[PSM<ID>]"}, {"T", nullptr, "[T<ID>]"},
        {"MF+", nullptr, "[S<ID>]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        // The scripted picker does not touch this field when a case has no kind, so PickToken must
        // not take RN for a fresh answer.
        gSelection.ChosenKind = Kind::RN;  // a kind left from an earlier answer
        answers.assign({{c.list, "ID", 0, c.kindBack}});
        QString token;
        int index = 0;
        // Called directly, without an editor, since the token depends on the pick alone.
        ASSERT_TRUE(PickToken(ParsePickCode(QLatin1String(c.list)), token, index, 0));
        EXPECT_EQ(token, QLatin1String(c.token));
    }
}

TEST_F(TokenPanelTest, SensitivityOffersTheStoredVariantsFirst)
{
    const TaskFileSpec saved = gTaskFile;
    // Both parts of the task file's name are set before VariantsFilePath() is asked for the path
    // below.
    gTaskFile.Folder = test::freshFolder(QStringLiteral("ps_variants"));
    gTaskFile.Name = QStringLiteral("PLANT");
    {
        Db db = Db::openFile(paths::databaseFile(VariantsFilePath()), true);
        ASSERT_TRUE(db.isOpen());
        QSqlQuery q(db.connection());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE VARIANTS (VID INTEGER, VDESC TEXT, VPARAM INTEGER)")));
        // One stored variant is enough for the button to ask for the variant before the two
        // variables.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO VARIANTS VALUES (1, 'Summer load', 0)")));
        db.close();
    }
    Open(2, true);
    const TaskModel before = gTask;
    // The base task keeps the lists as they are.
    EXPECT_EQ(Click("cmdPS", {{"VARI0", "0"}, {"PSN", "T2", 0, "T"}, {"PSM", "S1", 0, "MF"}}), "[PSEN<T:T2::S:S1:>]");
    EXPECT_TRUE(form->CheckCodeText(Code()->toPlainText(), true));
    // A variant that cannot be loaded (no header of that number) ends the
    // button with the task as it was.
    Code()->setPlainText(QStringLiteral("0"));
    test::recorder().shown.clear();
    // The table holds variant 1 only, so number 2 cannot be found and no further pick is asked
    // for.
    EXPECT_EQ(Click("cmdPS", {{"VARI0", "2"}}), "0");
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gSelection.Option, 0);
    // The variants file is closed while gTaskFile still names its folder, and the old name is
    // restored after that.
    CloseVariantsDb();
    gTaskFile = saved;
}

TEST_F(TokenPanelTest, EnablingFollowsTheCountsOfTheTask)
{
    struct Case {
        const char* what;
        std::function<void(TaskModel&)> change;
        std::initializer_list<const char*> on;
        std::initializer_list<const char*> off;
    };
    // S1 is the one material stream, so marking it as an energy stream too leaves none and turns
    // off the flow and concentration buttons. With a single temperature "cmdLMTD" goes off, while
    // buttons that need just one temperature stay on.
    const Case cases[] = {
        {"as built", [](TaskModel&) {},
         {"cmdMF", "cmdHF", "cmdC", "cmdMF2", "cmdC2", "cmdLMTD", "cmdSP", "cmdMD", "cmdF", "cmdS", "cmdD"},
         {"cmdP", "cmdST", "cmdRE", "cmdPS", "cmdBest", "cmdBest2", "cmdStrp", "cmdV"}},
        {"energy streams only", [](TaskModel& t) { t.Energy[1] = 1; }, {"cmdHF", "cmdMW"},
         {"cmdMF", "cmdC", "cmdMF2", "cmdC2"}},
        {"one component", [](TaskModel& t) { t.Components.Count = 1; }, {"cmdMF", "cmdMF2"}, {"cmdC", "cmdC2"}},
        {"one temperature", [](TaskModel& t) { t.Temperatures.Count = 1; }, {"cmdSP", "cmdMD", "cmdS"}, {"cmdLMTD"}},
        {"no temperatures", [](TaskModel& t) { t.Temperatures.Count = 0; }, {"cmdF"},
         {"cmdT", "cmdSP", "cmdMD", "cmdMDV", "cmdS", "cmdD"}},
        {"no exchangers", [](TaskModel& t) { t.Exchangers.Count = 0; }, {"cmdAT"}, {"cmdQ", "cmdHTC"}},
    };
    Open();
    const TaskModel kept = gTask;
    for (const Case& c : cases) {
        // Each case starts from the kept task, so the changes do not add up from case to case.
        gTask = kept;
        c.change(gTask);
        // The task is changed behind the panel's back, so the states have to be worked out again
        // by hand.
        form->tokenPanel()->UpdateStates();
        for (const char* name : c.on)
            EXPECT_TRUE(form->tokenPanel()->button(QLatin1String(name))->isEnabled()) << c.what << " " << name;
        for (const char* name : c.off)
            EXPECT_FALSE(form->tokenPanel()->button(QLatin1String(name))->isEnabled()) << c.what << " " << name;
    }
    gTask = kept;
}
