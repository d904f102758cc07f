// The user-equation editor through its window: adding numbered equations,
// the rename question, names of other kinds, the text check, renaming on
// leaving an entry, deleting with the where-used refusal, reordering the
// post-processing functions with their assignments, Undo and Cancel, the
// report-template mode and the group renaming.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/task/task_edits.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/user_equation_editor.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using namespace voran;

namespace {

// Equations of the fixture: PRE1 (pre-processing), BAL (model), POSTA and
// POSTB (post-processing), TURB1&E, TURB1&T, TURB1&X, TURB1&Q (post).
void FixtureTask(bool withEquations = true)
{
    // Starting from an empty task lets a test call this again after SetUp: FixtureTask(false) then
    // leaves the streams and auxiliaries but no equations.
    test::StartEmptyTask();
    TaskModel& t = gTask;
    t.Streams.Count = 2;
    t.Auxiliaries.Count = 2;
    ResizeModelArrays();
    t.Streams.Name[1] = QStringLiteral("FEED");
    t.Streams.Name[2] = QStringLiteral("PROD");
    t.Auxiliaries.Name[1] = QStringLiteral("V1");
    t.Auxiliaries.Name[2] = QStringLiteral("V2");
    if (!withEquations)
        return;
    // The order fixes the equation numbers that the tests rely on: PRE1 is 1, BAL is 2, POSTA is 3
    // and POSTB is 4. An entry inserted before these would shift the assignments and the indices
    // checked below.
    const std::tuple<const char*, const char*, int> equations[] = {
        {"PRE1", "[S<1>]*2", kEquationPreprocessing}, {"BAL", "[S<1>]-[S<2>]", kEquationBalance},
        {"POSTA", "[S<1>]", kEquationPostprocessing},   {"POSTB", "[S<2>]", kEquationPostprocessing},
    };
    for (const auto& [name, code, kind] : equations) {
        int index = 0;
        AddUserEquation(QLatin1String(name), QString(), QLatin1String(code), kind, index);
    }
}

// Called after FixtureTask, this appends the four members as equations 5 to 8, behind POSTA and
// POSTB in the post-processing list.
void AddTurbineGroup()
{
    for (const char* name : {"TURB1&E", "TURB1&T", "TURB1&X", "TURB1&Q"}) {
        int index = 0;
        AddUserEquation(QLatin1String(name), QString(), QStringLiteral("1"), kEquationPostprocessing, index);
    }
}

// The tests drive the form with mouse and key events and then compare the controls, the messages
// held by the recorder and gTask. Answers to questions are scripted before the click that raises
// them.
class FrmUdeTest : public ::testing::Test {
protected:
    // The editor works on global state, so the task, the modified flag, the GUI mode, the edit
    // context and the selection are all reset for each test. The flag is cleared after the
    // fixture's equations are in place.
    void SetUp() override
    {
        test::UseNumberedTexts({225, 229, 230, 232, 233, 239, 284, 287, 581, 865, 892, 894, 938, 1101, 1653, 1654,
                                1743, 1897, 1906, 1907, 2135, 2278});
        FixtureTask();
        gAppState.TaskModified = false;
        gGuiMode = GuiModeFull;
        gEdit = EditContext {};
        gSelection = SelectionRequest {};
        test::recorder().clear();
    }
    // A form still open may hold changes, and closing it then asks a question, so a Yes is
    // scripted before reject(). The form is destroyed before the language texts are reset.
    void TearDown() override
    {
        if (form && form->isVisible()) {
            test::recorder().scriptAnswer(MsgAnswer::Yes);
            form->reject();
        }
        form.reset();
        ResetLanguageTexts();
    }

    // Opens the editor of a kind, shown and activated as a user sees it.
    frmUDE& Open(int kind)
    {
        // The kind has to be set before the form is built and loaded. 0 lists the pre-processing
        // functions, 1 the model equations and 2 the post-processing functions; 3 is the
        // report-template mode, which shows the post-processing functions too.
        gEdit.Kind = kind;
        form = std::make_unique<frmUDE>();
        form->load();
        form->show();
        // The mouse clicks and the isVisible() checks need a window that is really on screen.
        // Clearing the recorder afterwards leaves the tests with just the messages and beeps of
        // their own steps.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        test::recorder().clear();
        return *form;
    }
    // Looks the control up by its object name and type. findChild gives null if either does not
    // match, and the helpers below use the result unchecked, so a control renamed in the form must
    // be renamed here as well.
    template <class W>
    W* Control(const char* name) const
    {
        return form->findChild<W*>(QLatin1String(name));
    }
    QListWidget* List() const { return Control<QListWidget>("lstEquation"); }
    QLineEdit* Name() const { return Control<QLineEdit>("txtName"); }
    QPlainTextEdit* Code() const { return Control<QPlainTextEdit>("txtCode"); }
    QPushButton* Button(const char* name) const { return Control<QPushButton>(name); }
    void Click(const char* name) const { QTest::mouseClick(Button(name), Qt::LeftButton); }
    QStringList Items() const
    {
        QStringList items;
        for (int r = 0; r < List()->count(); ++r)
            items.append(List()->item(r)->text());
        return items;
    }
    // Clicks the item as a user would, which makes the form leave the current entry first; the
    // form may refuse that and stay where it was. visualItemRect is in viewport coordinates, so
    // the click goes to the viewport and not to the list.
    void Select(const QString& name) const
    {
        const QList<QListWidgetItem*> found = List()->findItems(name, Qt::MatchExactly);
        // A failed ASSERT returns from this helper alone; the calling test runs on.
        ASSERT_EQ(found.size(), 1);
        const QRect r = List()->visualItemRect(found.first());
        QTest::mouseClick(List()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Everything is selected first, so the typed characters replace the old name instead of being
    // added to it.
    void TypeName(const QString& text) const
    {
        Name()->selectAll();
        QTest::keyClicks(Name(), text);
    }
    void TypeCode(const QString& text) const
    {
        Code()->selectAll();
        QTest::keyClicks(Code(), text);
    }
    // The post-processing editor with the group TURB1&E, &T, &X and &Q, its
    // entry TURB1&E renamed TURB2&E ("&" cannot be typed: the user types
    // over the part before it).
    void RenameTurbineEntry()
    {
        AddTurbineGroup();
        Open(2);
        Select(QStringLiteral("TURB1&E"));
        // The first five characters are "TURB1", so typing replaces them and "&E" stays. At this
        // point the new name is in the entry alone; the test decides how it reaches the equation.
        Name()->setSelection(0, 5);
        QTest::keyClicks(Name(), QStringLiteral("TURB2"));
        ASSERT_EQ(Name()->text(), "TURB2&E");
    }
    // Equations are numbered from 1, which leaves 0 free to mean that no equation has this name.
    // The comparison is case-sensitive.
    static int Find(const char* name)
    {
        for (int i = 1; i <= gTask.Equations.Count; ++i)
            if (gTask.Equations.Name[i] == QLatin1String(name))
                return i;
        return 0;
    }
    // Collects the texts in the order shown since the recorder was last cleared, so tests that use
    // last() need not clear it between steps.
    static QStringList ShownTexts()
    {
        QStringList texts;
        for (const MessageRequest& m : test::recorder().shown)
            texts.append(m.text);
        return texts;
    }

    std::unique_ptr<frmUDE> form;
};

}  // namespace

TEST_F(FrmUdeTest, OpensTheListOfItsKindWithTheFirstEquationInTheEntry)
{
    // rhs is just the start of the label after the text: " = 0" for a model equation, an arrow for
    // a function. check tells whether the in-use box is visible.
    struct Case { int kind; QStringList items; const char* rhs; bool check; };
    const Case cases[] = {
        {0, {"PRE1"}, " -> ", true},
        {1, {"BAL"}, " = 0", true},
        {2, {"POSTA", "POSTB"}, " -> ", false},
    };
    for (const Case& c : cases) {
        Open(c.kind);
        EXPECT_EQ(Items(), c.items) << c.kind;
        EXPECT_EQ(Name()->text(), c.items.first());
        EXPECT_TRUE(Control<QLabel>("lblRHS2")->text().startsWith(QLatin1String(c.rhs)));
        EXPECT_EQ(Control<QCheckBox>("chkInUse")->isVisible(), c.check);
        // Reordering is offered for the post-processing functions alone.
        EXPECT_EQ(Button("cmdUp")->isVisible(), c.kind == 2);
        form->reject();
    }
    // The entry shows the text with the items' names.
    Open(1);
    // Stored as [S<1>]-[S<2>]: the numbers are turned into the stream names for display.
    EXPECT_EQ(Code()->toPlainText(), "[S<FEED>]-[S<PROD>]");
    EXPECT_TRUE(Control<QCheckBox>("chkInUse")->isChecked());
    // The status bar: the default hint, the task and the user.
    const QString task = Control<QLabel>("Panels_2")->text(), user = Control<QLabel>("Panels_3")->text();
    EXPECT_FALSE(task.isEmpty());
    EXPECT_FALSE(user.isEmpty());
}

TEST_F(FrmUdeTest, AddOnAnEmptyListNumbersTheNewEquationsAndSavesTheEntry)
{
    struct Case { int kind; const char* first; const char* second; int stored; };
    const Case cases[] = {
        {1, "UDE1", "UDE2", kEquationBalance},
        {0, "UDF1", "UDF2", kEquationPreprocessing},
        {2, "UDF1", "UDF2", kEquationPostprocessing},
    };
    for (const Case& c : cases) {
        // Each kind starts again from a task without equations, so the numbering begins at 1 every
        // time: UDE1 for a model equation, UDF1 for a function.
        FixtureTask(false);
        Open(c.kind);
        EXPECT_EQ(List()->count(), 0);
        Click("cmdAdd");
        EXPECT_EQ(Items(), QStringList({c.first})) << c.kind;
        EXPECT_EQ(Name()->text(), c.first);
        EXPECT_EQ(Code()->toPlainText(), "0");
        ASSERT_EQ(gTask.Equations.Count, 1);
        EXPECT_EQ(gTask.Equations.Kind[1], c.stored);
        // The entry is changed, then Add keeps it and adds the next one.
        TypeCode(QStringLiteral("[S<FEED>]*2"));
        Click("cmdAdd");
        EXPECT_EQ(Items(), QStringList({c.first, c.second}));
        EXPECT_EQ(Name()->text(), c.second);
        // The second Add has stored the edited entry before making the new equation, with the name
        // FEED turned back into stream number 1. The new equation gets the text "0".
        EXPECT_EQ(gTask.Equations.Code[1], "[S<1>]*2");
        EXPECT_EQ(gTask.Equations.Code[2], "0");
        EXPECT_TRUE(test::recorder().shown.empty());
        // The equations just added count as changes, so closing asks, and the scripted Yes lets
        // the next case start with this form closed.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form->reject();
    }
}

// The entry at opening is POSTA, so typing POSTN and pressing Add could mean a rename or a new
// equation, and the form asks. On Yes the equation keeps its number 3 under the new name and UDF1
// is added at the end.
TEST_F(FrmUdeTest, AddAfterTypingAFreeNameAsksAndRenamesBeforeAddingABlankEquation)
{
    Open(2);
    TypeName(QStringLiteral("POSTN"));
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click("cmdAdd");
    ASSERT_EQ(ShownTexts(), QStringList({"«284» POSTA\n«225» POSTN\n\n«1743»"}));
    EXPECT_EQ(gTask.Equations.Name[3], "POSTN");
    EXPECT_EQ(Items(), QStringList({"POSTN", "POSTB", "UDF1"}));
    EXPECT_EQ(Name()->text(), "UDF1");
    EXPECT_EQ(gTask.Equations.Code[Find("UDF1")], "0");

    // No puts the old name back and adds nothing.
    Select(QStringLiteral("POSTB"));
    TypeName(QStringLiteral("OTHER"));
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::No);
    Click("cmdAdd");
    EXPECT_EQ(Name()->text(), "POSTB");
    // Five are the four of the fixture and UDF1 from the first half; the refused Add has made no
    // sixth.
    EXPECT_EQ(gTask.Equations.Count, 5);
}

// BAL is a model equation and so not in the list shown here, but names must be unique across the
// kinds. Selecting another entry, Add and OK each run into the same refusal.
TEST_F(FrmUdeTest, ANameOfAnotherKindIsRefusedOnEveryPath)
{
    const TaskModel before = gTask;
    Open(2);
    const std::function<void()> paths[] = {
        [&] { Select(QStringLiteral("POSTB")); },
        [&] { Click("cmdAdd"); },
        [&] { Click("cmdOK"); },
    };
    for (const auto& leave : paths) {
        test::recorder().clear();
        TypeName(QStringLiteral("BAL"));
        leave();
        ASSERT_EQ(test::recorder().shown.size(), 1u);
        EXPECT_EQ(test::recorder().shown[0].text, "«233»");
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(List()->currentItem()->text(), "POSTA");
        // Comparing the whole task shows that a refused step changes nothing in it. The form stays
        // on POSTA, so the next path starts from the same entry.
        EXPECT_TRUE(gTask == before);
    }
}

TEST_F(FrmUdeTest, TheTextCheckRefusesACommaFirstAndNamesItDoesNotKnow)
{
    Open(2);
    // A null message means that just the heading «1654» is compared and the detail after it is
    // left open. The last case is the text that passes, and it is the one shown with the
    // information icon.
    struct Case { const char* text; const char* message; };
    const Case cases[] = {
        {"A1,5", "«1654»: \n«239»"},
        {"[S<FEED>]*(2", nullptr},
        {"[S<NOPE>]*2", nullptr},
        {"[S<PROD>]*2", "«1653»"},
    };
    for (const Case& c : cases) {
        test::recorder().clear();
        // As pasted: typing turns a comma into a point.
        Code()->setPlainText(QLatin1String(c.text));
        Click("cmdCheck");
        ASSERT_EQ(test::recorder().shown.size(), 1u) << c.text;
        const MessageRequest& m = test::recorder().shown[0];
        if (c.message)
            EXPECT_EQ(m.text, QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("«1654»: \n"))) << m.text.toStdString();
        EXPECT_EQ(m.icon, std::strcmp(c.text, "[S<PROD>]*2") == 0 ? MsgIcon::Information : MsgIcon::Critical);
    }
    // A refused text is never stored: leaving the entry is refused.
    TypeCode(QStringLiteral("[S<NOPE>]*2"));
    test::recorder().clear();
    // The click on POSTB is refused because of the unknown stream NOPE: the list stays on POSTA,
    // equation 3 keeps its stored text and the form beeps once.
    Select(QStringLiteral("POSTB"));
    EXPECT_EQ(List()->currentItem()->text(), "POSTA");
    EXPECT_EQ(gTask.Equations.Code[3], "[S<1>]");
    EXPECT_EQ(test::recorder().beeps, 1);
}

// Unlike Add, leaving the entry with a free new name asks nothing. Name, text and description go
// to the same equation 3, so its number and with it any assignment by number stay valid.
TEST_F(FrmUdeTest, LeavingARenamedEntryRenamesItsEquationAndWritesItBack)
{
    Open(2);
    TypeName(QStringLiteral("POSTX"));
    TypeCode(QStringLiteral("[S<PROD>]*3"));
    Control<QLineEdit>("txtDesc")->setText(QStringLiteral("three times"));
    Select(QStringLiteral("POSTB"));
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_EQ(Items(), QStringList({"POSTX", "POSTB"}));
    EXPECT_EQ(gTask.Equations.Name[3], "POSTX");
    EXPECT_EQ(gTask.Equations.Code[3], "[S<2>]*3");
    EXPECT_EQ(gTask.Equations.Description[3], "three times");
    EXPECT_EQ(Name()->text(), "POSTB");
    EXPECT_EQ(Code()->toPlainText(), "[S<PROD>]");
}

// Assignments refer to functions by number, so deleting one has two rules to keep: a function in
// use must stay, and a number above the deleted one must go down by one.
TEST_F(FrmUdeTest, DeleteRefusesAnAssignedFunctionAndLowersLaterAssignments)
{
    gTask.AuxiliaryPreproc[1] = 3;  // V1 <- POSTA
    gTask.AuxiliaryPreproc[2] = 4;  // V2 <- POSTB
    int index = 0;
    AddUserEquation(QStringLiteral("POSTC"), QString(), QStringLiteral("1"), kEquationPostprocessing, index);
    Open(2);
    Click("cmdDelete");
    ASSERT_EQ(ShownTexts(), QStringList({"«1101» 'POSTA': «2135» \"V1\"\n«865»"}));
    EXPECT_EQ(gTask.Equations.Count, 5);
    EXPECT_EQ(Control<QLabel>("lblUsed")->text(), "«2135» \"V1\"");

    // V2 moves from POSTB (4) to POSTC (5), which frees POSTB for deletion and leaves an
    // assignment behind it to be lowered.
    gTask.AuxiliaryPreproc[2] = 5;  // V2 <- POSTC, after the deleted one
    Select(QStringLiteral("POSTB"));
    test::recorder().clear();
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click("cmdDelete");
    ASSERT_EQ(ShownTexts(), QStringList({"«581»POSTB' ?"}));
    EXPECT_EQ(test::recorder().shown[0].title, "«1897»:");
    EXPECT_EQ(gTask.Equations.Count, 4);
    // With equation 4 gone, POSTC moves from 5 to 4, and the assignment of V2 follows from 5 to 4.
    // Left at 5 it would point past the last of the four equations.
    EXPECT_EQ(gTask.AuxiliaryPreproc[2], 4);
    EXPECT_EQ(gTask.Equations.Name[4], "POSTC");
    // The item at the old place is shown.
    EXPECT_EQ(Items(), QStringList({"POSTA", "POSTC"}));
    EXPECT_EQ(Name()->text(), "POSTC");
}

// The question for a model equation is «2278», where a function gets «581». No leaves BAL as
// equation 2; after Yes the list is empty, so the entry is cleared and there is nothing left to
// delete.
TEST_F(FrmUdeTest, DeletingTheOnlyModelEquationAsksItsOwnQuestionAndEmptiesTheEntry)
{
    Open(1);
    test::recorder().scriptAnswer(MsgAnswer::No);
    Click("cmdDelete");
    EXPECT_EQ(ShownTexts(), QStringList({"«2278»BAL' ?"}));
    EXPECT_EQ(Find("BAL"), 2);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click("cmdDelete");
    EXPECT_EQ(Find("BAL"), 0);
    EXPECT_EQ(List()->count(), 0);
    EXPECT_TRUE(Name()->text().isEmpty());
    EXPECT_FALSE(Button("cmdDelete")->isEnabled());
}

// POSTA and POSTB swap the numbers 3 and 4, so each assignment must swap as well: V1 goes from 3
// to 4 and the flow of PROD from 4 to 3. Moving back up restores both. Up is disabled on the first
// place and Down on the last.
TEST_F(FrmUdeTest, MovingAFunctionKeepsEveryAssignmentOnIt)
{
    gTask.AuxiliaryPreproc[1] = 3;       // V1 <- POSTA
    gTask.FlowPreproc[2].Equation = 4;   // flow of PROD <- POSTB
    Open(2);
    EXPECT_FALSE(Button("cmdUp")->isEnabled());
    EXPECT_TRUE(Button("cmdDown")->isEnabled());
    Click("cmdDown");
    EXPECT_EQ(Items(), QStringList({"POSTB", "POSTA"}));
    EXPECT_EQ(gTask.Equations.Name[3], "POSTB");
    EXPECT_EQ(gTask.Equations.Name[4], "POSTA");
    EXPECT_EQ(gTask.AuxiliaryPreproc[1], 4);
    EXPECT_EQ(gTask.FlowPreproc[2].Equation, 3);
    // The moved function stays in the entry, now on the last place.
    EXPECT_EQ(Name()->text(), "POSTA");
    EXPECT_TRUE(Button("cmdUp")->isEnabled());
    EXPECT_FALSE(Button("cmdDown")->isEnabled());
    Click("cmdUp");
    EXPECT_EQ(Items(), QStringList({"POSTA", "POSTB"}));
    EXPECT_EQ(gTask.AuxiliaryPreproc[1], 3);
    EXPECT_EQ(gTask.FlowPreproc[2].Equation, 4);
}

// Without changes there is nothing to restore, so Undo beeps and shows no message. After the Add,
// No keeps the fifth equation, and Yes brings back the whole task as it was at opening and returns
// the entry to the first function.
TEST_F(FrmUdeTest, UndoBeepsWithoutChangesAndAsksBeforeRestoringTheOpeningState)
{
    const TaskModel before = gTask;
    Open(2);
    Click("cmdUndo");
    EXPECT_EQ(test::recorder().beeps, 1);
    EXPECT_TRUE(test::recorder().shown.empty());

    Click("cmdAdd");
    TypeName(QStringLiteral("POSTZ"));
    test::recorder().scriptAnswer(MsgAnswer::No);
    Click("cmdUndo");
    EXPECT_EQ(ShownTexts().last(), "«894»\n«287»");
    EXPECT_EQ(gTask.Equations.Count, 5);
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click("cmdUndo");
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(Items(), QStringList({"POSTA", "POSTB"}));
    EXPECT_EQ(Name()->text(), "POSTA");
}

// No keeps the window open with its changes. Yes closes it, puts the task back and leaves the
// modified flag false, although Add had already written an equation to the task.
TEST_F(FrmUdeTest, CancelAfterChangesAsksAndYesRestoresTheTask)
{
    const TaskModel before = gTask;
    gAppState.TaskModified = false;
    Open(1);
    Click("cmdAdd");
    test::recorder().scriptAnswer(MsgAnswer::No);
    Click("cmdCancel");
    EXPECT_EQ(ShownTexts().last(), "«894»\n«938»");
    EXPECT_TRUE(form->isVisible());
    test::recorder().scriptAnswer(MsgAnswer::Yes);
    Click("cmdCancel");
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(gTask == before);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_FALSE(form->outcome().accepted);
}

// OK creates the equation by itself, with no Add before it. The name is stored in capitals, the
// stream names become numbers, and the kind is kEquationBalance, the active one, not
// kEquationBalanceUnused.
TEST_F(FrmUdeTest, OkOnAnEmptyListAddsTheTypedEquationActive)
{
    FixtureTask(false);
    Open(1);
    TypeName(QStringLiteral("loss"));
    TypeCode(QStringLiteral("[S<FEED>]-[S<PROD>]"));
    Click("cmdOK");
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->outcome().accepted);
    ASSERT_EQ(gTask.Equations.Count, 1);
    EXPECT_EQ(gTask.Equations.Name[1], "LOSS");
    EXPECT_EQ(gTask.Equations.Code[1], "[S<1>]-[S<2>]");
    EXPECT_EQ(gTask.Equations.Kind[1], kEquationBalance);
}

TEST_F(FrmUdeTest, ReportTemplateModeKeepsTheFunctionsReadOnlyAndDropsNewOnesSilently)
{
    const TaskModel before = gTask;
    Open(3);
    EXPECT_EQ(gSelection.Option, -1);
    EXPECT_FALSE(Name()->isEnabled());
    EXPECT_FALSE(Code()->isEnabled());
    EXPECT_FALSE(Button("cmdDelete")->isEnabled());
    EXPECT_FALSE(Button("cmdOK")->isEnabled());
    EXPECT_TRUE(Button("cmdClip")->isVisible());
    Click("cmdAdd");
    EXPECT_EQ(Name()->text(), "UDF1");
    EXPECT_TRUE(Code()->isEnabled());
    EXPECT_TRUE(Button("cmdDelete")->isEnabled());
    TypeCode(QStringLiteral("[S<FEED>]/2"));
    Click("cmdCancel");
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(gTask == before);
    EXPECT_EQ(gSelection.Option, 0);
}

TEST_F(FrmUdeTest, ViewOnlyModeLeavesNothingToChange)
{
    // The mode is set before Open so that the controls take their states from it while loading.
    gGuiMode = GuiModeViewOnly;
    Open(2);
    for (const char* name : {"cmdAdd", "cmdDelete", "cmdUndo", "cmdUp", "cmdDown"})
        EXPECT_FALSE(Button(name)->isEnabled()) << name;
    EXPECT_FALSE(Name()->isEnabled());
    EXPECT_FALSE(Code()->isEnabled());
    EXPECT_FALSE(Control<QWidget>("pctUpper")->isEnabled());
}

TEST_F(FrmUdeTest, RenameBothRenamesTheGroupMembersOfTheEntry)
{
    RenameTurbineEntry();
    // The entry is checked before RenameBoth, while the new name is still just typed in. The group
    // rename then carries TURB2 to the &E, &T and &X members; &Q keeps its old name.
    ASSERT_TRUE(form->IsCurrUDEOK());
    form->RenameBoth();
    EXPECT_EQ(Items(), QStringList({"POSTA", "POSTB", "TURB2&E", "TURB2&T", "TURB2&X", "TURB1&Q"}));
    for (const char* name : {"TURB2&E", "TURB2&T", "TURB2&X", "TURB1&Q"})
        EXPECT_GT(Find(name), 0) << name;
}

// The same edit as in the test before, but left by selecting another entry: the other members keep
// TURB1 because the group is renamed through RenameBoth alone.
TEST_F(FrmUdeTest, LeavingARenamedGroupMemberRenamesOnlyItself)
{
    RenameTurbineEntry();
    Select(QStringLiteral("POSTA"));
    for (const char* name : {"TURB2&E", "TURB1&T", "TURB1&X", "TURB1&Q"})
        EXPECT_GT(Find(name), 0) << name;
}

TEST_F(FrmUdeTest, TheTestWithMeasuredValuesWaitsForResults)
{
    Open(2);
    EXPECT_TRUE(Button("cmdCalc")->isEnabled());
    EXPECT_FALSE(Button("cmdCalcC")->isEnabled());
    // Solved is changed behind the form's back, so SetControlStates has to be called for the
    // button to follow it.
    gTask.Solved = 1;
    form->SetControlStates();
    EXPECT_TRUE(Button("cmdCalcC")->isEnabled());
    // A test evaluation leaves the task as it was.
    const TaskModel before = gTask;
    Click("cmdCalc");
    EXPECT_TRUE(gTask == before);
    ASSERT_EQ(test::recorder().shown.size(), 1u);
}

// POSTA evaluates and is copied with its stream name and the #U: prefix, unquoted as it has no
// colon. The text that divides by zero is not copied. Clearing the clipboard before each click
// keeps an earlier text from being taken for the result.
TEST_F(FrmUdeTest, ReportTemplateModeCopiesAnEquationThatEvaluatesAsATemplateCell)
{
    Open(3);
    QGuiApplication::clipboard()->clear();
    Click("cmdClip");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "#U:[S<FEED>]");
    // The fixture's functions are read-only in this mode, so a new one is added to have a text
    // that can be typed over.
    Click("cmdAdd");
    TypeCode(QStringLiteral("[S<FEED>]/0"));
    QGuiApplication::clipboard()->clear();
    Click("cmdClip");
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}
