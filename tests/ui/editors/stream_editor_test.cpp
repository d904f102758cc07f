// The stream editor as a user reaches and drives it: opened through
// EditStream as the flowsheet opens it, its sort layouts against the one
// layout table, the calling modes, dependent streams, results, the pump head
// while typing, the flow-basis change of a hydraulic stream, the mixtures of
// the chemical database and the keys of the pipe and pump grids.
#include "core/config/app_state.h"
#include "core/db/db_openers.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/language_texts.h"
#include "core/messages/task_dialogs.h"
#include "core/platform/number_formats.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "core/util/number_text.h"
#include "equations/checks/change_detection.h"
#include "startup/login.h"
#include "support/test_env.h"
#include "ui/editors/editor_fixtures.h"
#include "ui/editors/editor_grid.h"
#include "ui/editors/editor_test_support.h"
#include "ui/editors/grid_model.h"
#include "ui/editors/stream/stream_editor.h"
#include "editing/stream/stream_form_states.h"
#include "editing/stream/stream_mixture.h"
#include "editing/stream/stream_rows.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/main/gui_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace voran;

namespace {

// The fixture builds one shared task in the global model and opens the real form on it. Since the
// tests work on globals such as gTask, gCancelled and the data folder, each test that loops over
// cases has to put that state back itself before the next case.
class FrmStrmTest : public ::testing::Test {
protected:
    // Tests with several cases also call this by hand at the top of their loop, so it must be able
    // to run again in the middle of a test. It leaves the data folder alone; that goes back in
    // TearDown.
    void SetUp() override
    {
        // With these numbers registered, text 834 reads «834», so the expectations can name the
        // message by number whatever the language. A new expectation of that form needs its number
        // in this list.
        test::UseNumberedTexts({7, 76, 77, 118, 132, 141, 142, 170, 215, 216, 314, 315, 367, 397, 408, 423, 424, 514, 830, 834, 835, 836, 894, 895, 938,
                                1220, 1221, 1230, 1277, 1861, 2092, 2093, 2094, 1472, 1500, 1626, 1736, 1737, 1744, 1763, 1764, 1750, 1806, 2089, 2091, 2111, 2112, 2113, 9561});
        // Later expectations lean on this task: stream 1 is measured at 100 with tolerance 2 and
        // composition 60/40, stream 2 is a pipe with two pumps, stream 3 an energy stream, stream
        // 4 has an end at the environment, and stream 5 takes its composition from stream 1.
        test::BuildStreamTask();
        gUser.Id = QStringLiteral("ENG");
        // Well above the limit of two that hides the import and export buttons, so tests that
        // don't set a rank see the full form.
        gUserRights.Rank = 7;
        gAppState.TaskModified = false;
        gCancelled = false;
        test::recorder().clear();
    }
    void TearDown() override
    {
        // The handlers registered by Open capture its locals by reference. Those are gone once
        // Open has returned, so no handler may survive into the next test.
        test::recorder().modalHandlers.clear();
        // The database is closed before the folder switches back, so that no connection to the
        // test folder is carried past the test.
        CloseComponentsDatabase();
        if (!keptData_.isNull())
            gFolders.Data = keptData_;
        ResetLanguageTexts();
    }
    // The chemical database of the task's components in the data folder.
    void UseChemicalDatabase()
    {
        // Saved before anything can fail below, so TearDown has a folder to put back in either
        // case.
        keptData_ = gFolders.Data;
        const QString folder = test::freshFolder(QStringLiteral("chem"));
        // A failed ASSERT returns from this helper and not from the calling test. The data folder
        // is then still the old one.
        ASSERT_TRUE(test::WriteStreamComponentsDatabase(folder));
        gFolders.Data = folder;
    }

    // Opens the editor on the stream as the flowsheet's Parameters command
    // does; `drive` acts on the shown form, which is then left by hiding.
    bool Open(int stream, int mode, const std::function<void(frmStrm&)>& drive)
    {
        bool shown = false;
        // The handler stands in for the modal loop: it is found by the form's name, builds the
        // form itself and runs the test's actions on it while EditStream waits for the dialog to
        // end.
        test::recorder().onModal(QStringLiteral("frmStrm"), [&] {
            frmStrm form;
            test::RunEditor(form, [&] {
                // Set before the actions run, so an ASSERT that leaves `drive` early still counts
                // as a form that was shown.
                shown = true;
                drive(form);
                // OK or reject may have closed the form already. Hiding, unlike reject, raises no
                // closing question, so a test that ends with changed entries adds no message to
                // the recorder.
                if (form.isVisible())
                    form.hide();
            });
        });
        const VariableList& s = gTask.Streams;
        // The flow is handed over as single-precision text, so a stored 12.300000001 arrives as
        // 12.3. The operands of || must keep this order: `shown` is set while EditStream runs and
        // would still be false if it were read first.
        return EditStream(s.Name[stream], s.Type[stream], StrSingle(float(s.MeasuredValue[stream])).trimmed(), stream,
                          mode, s.MaxError[stream])
            || shown;
    }
    // Returns null when no descendant has both the name and the type T. Members of a control array
    // carry their index in the name, as in cmdDens(0).
    template <class T>
    static T* Find(QWidget& form, const QString& name)
    {
        return form.findChild<T*>(name);
    }
    // Asks whether the widget would show together with the form, so a hidden frame between the two
    // counts as hidden, while the state of the form itself plays no part. A misspelt name also
    // gives false, which an EXPECT_FALSE would accept without a word.
    static bool Shown(QWidget& form, const char* name)
    {
        QWidget* w = Find<QWidget>(form, QLatin1String(name));
        return w && w->isVisibleTo(&form);
    }
    // The result of the search is used unchecked, so the name must belong to a QLabel of the form.
    static QString Label(QWidget& form, const char* name) { return Find<QLabel>(form, QLatin1String(name))->text(); }

    // Stream 1 in dry mass fractions with a measured water component 3 and
    // no state of the gas, so its water content cannot be computed.
    void UseWetGasOnStream1()
    {
        // Gives component 3 a database name that can be looked up, which takes the chemical
        // database in place first.
        UseChemicalDatabase();
        ComponentList& c = gTask.Components;
        c.Count = 3;
        // The count goes up first and the arrays are resized to it before index 3 is written.
        // Components are numbered from 1, so index 3 is the third one.
        ResizeModelArrays();
        c.Name[3] = QStringLiteral("H2O");
        c.DatabaseName[3] = QStringLiteral("Water");
        c.MolarMass[3] = 18;
        c.ConcType(1, 3) = QStringLiteral("M");
        c.ConcMeasured(1, 3) = 5;
        c.ConcMaxError(1, 3) = 1;
        // Basis 10 is the dry counterpart of the mass basis 0, as 11 is of the mole basis 1; the
        // mixture test below shows both pairs.
        gTask.ConcBasis[1] = 10;
    }

    // Ticks the model box and types the model and its temperature,
    // pressure and wetness.
    static std::function<void(frmStrm&)> Model(QStringList texts)
    {
        // The texts are captured by value because the returned function runs long after this call
        // has ended.
        return [texts](frmStrm& form) {
            Find<QCheckBox>(form, QStringLiteral("chkModel"))->setChecked(true);
            // QStringList::value gives an empty string past the end, so a short list clears the
            // remaining boxes. Model({"H2O(T,X)", "T1"}) fills boxes 0 and 1 and empties 2 and 3.
            for (int k = 0; k < 4; ++k)
                Find<QLineEdit>(form, QStringLiteral("txtModel(%1)").arg(k))->setText(texts.value(k));
        };
    }

    // Null until UseChemicalDatabase has run, which is how TearDown knows whether there is a
    // folder to put back.
    QString keptData_;
};

}  // namespace

// ---------------------------------------------------------------------------
// The form applies the layout table

TEST_F(FrmStrmTest, EverySortAndModeShowsTheFormAsTheLayoutTableSays)
{
    for (int stream : {1, 2, 3, 4}) {
        // Four streams in three modes make twelve openings, each on a freshly built task.
        for (int mode : {3, 6, 7}) {
            SetUp();
            ASSERT_TRUE(Open(stream, mode, [&](frmStrm& form) {
                // The expected states come from the same input the form used, so this proves that
                // the form applies the table and not that the table is right. The sort, the main
                // part of that input, is therefore compared with the stored stream on its own.
                const QMap<QString, ControlState> states = StreamFormStates(form.layoutInput());
                EXPECT_EQ(form.sortShown(), StoredStreamSort(stream));
                for (auto it = states.begin(); it != states.end(); ++it) {
                    QWidget* w = Find<QWidget>(form, it.key());
                    ASSERT_NE(w, nullptr) << it.key().toStdString();
                    const std::string where =
                        it.key().toStdString() + " stream " + std::to_string(stream) + " mode " + std::to_string(mode);
                    // isHidden looks at the widget's own flag, so a control inside a hidden frame
                    // is still judged by its own table entry. isEnabled is different: it is also
                    // false under a disabled parent, so the table has to agree with the effective
                    // state there.
                    EXPECT_EQ(!w->isHidden(), it.value().visible) << where;
                    EXPECT_EQ(w->isEnabled(), it.value().enabled) << where;
                }
            }));
        }
    }
}

TEST_F(FrmStrmTest, ACountBalanceOffersMaterialAndStockAndOneBasis)
{
    // Basis 4 for the whole balance is what narrows the lists: two sorts remain, and both basis
    // lists hold a single entry whose data is again 4.
    gTask.BalanceBasis = 4;
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        auto* sorts = Find<QComboBox>(form, QStringLiteral("cboStrmType"));
        ASSERT_EQ(sorts->count(), 2);
        EXPECT_EQ(sorts->itemText(0), QStringLiteral("«834»"));
        EXPECT_EQ(sorts->itemText(1), QStringLiteral("«1500»"));
        for (const char* list : {"cboMBase", "cboCBase"}) {
            auto* bases = Find<QComboBox>(form, QLatin1String(list));
            ASSERT_EQ(bases->count(), 1) << list;
            EXPECT_EQ(bases->itemText(0), QStringLiteral("«2089»")) << list;
            EXPECT_EQ(bases->itemData(0).toInt(), 4) << list;
        }
        // Diameter, property model, density and viscosity stay on the form in a count balance but
        // cannot be used.
        for (const char* name : {"chkDiam", "txtDiam", "fraModel", "fraDens", "fraVisc"})
            EXPECT_FALSE(Find<QWidget>(form, QLatin1String(name))->isEnabled()) << name;
    }));
}

TEST_F(FrmStrmTest, ViewModeHasNoOkAndLockedGridsAndLeavesWithoutAQuestion)
{
    ASSERT_TRUE(Open(1, GuiModeViewOnly, [&](frmStrm& form) {
        EXPECT_FALSE(form.okButton()->isEnabled());
        EXPECT_TRUE(form.rateGrid()->gridModel()->allLocked());
        EXPECT_TRUE(form.concGrid()->gridModel()->allLocked());
        // In the flow row, column 2 is the type, 3 the measured value and 4 the tolerance. The
        // same positions are used throughout these tests.
        EXPECT_EQ(form.rateRow().At(0, 3), QStringLiteral("100"));
        form.rateGrid()->setFocus();
        form.rateGrid()->setCurrentCell(0, 3);
        // The lock is tried with real keys as well, since a model that reports itself locked says
        // nothing about what the typing path does.
        test::TypeIntoGrid(form.rateGrid(), QStringLiteral("7"));
        EXPECT_EQ(form.rateRow().At(0, 3), QStringLiteral("100"));
        form.reject();
    }));
    // Nothing could be changed, so reject closes at once: no message was recorded, and the editor
    // still reports the cancel through gCancelled.
    EXPECT_TRUE(test::recorder().shown.empty());
    EXPECT_TRUE(gCancelled);
}

TEST_F(FrmStrmTest, ImportsAndExportsNeedRightsAboveTwoAndNoVariantView)
{
    // Ranks 3 and 2 lie on either side of the limit. The last case shows that the variant view
    // hides both buttons even at rank 7.
    struct Case {
        int rank;
        int mode;
        bool shown;
    } const cases[] = {{7, 3, true}, {3, 6, true}, {2, 3, false}, {7, GuiModeVariant, false}};
    for (const Case& c : cases) {
        SetUp();
        gUserRights.Rank = c.rank;
        ASSERT_TRUE(Open(1, c.mode, [&](frmStrm& form) {
            EXPECT_EQ(Shown(form, "cmdImports"), c.shown) << c.rank << " " << c.mode;
            EXPECT_EQ(Shown(form, "cmdExports"), c.shown) << c.rank << " " << c.mode;
        }));
    }
}

// ---------------------------------------------------------------------------
// Composition and results

TEST_F(FrmStrmTest, ADependentStreamShowsItsMastersCompositionLocked)
{
    UseChemicalDatabase();
    // The two streams get different bases on purpose: the basis the form shows then tells whether
    // it was read from the master or from the dependent stream.
    gTask.ConcBasis[1] = 1;
    gTask.ConcBasis[5] = 0;
    ASSERT_TRUE(Open(5, 3, [&](frmStrm& form) {
        EXPECT_EQ(form.concRows().At(0, 3), QStringLiteral("60"));
        EXPECT_EQ(form.concRows().At(1, 3), QStringLiteral("40"));
        EXPECT_EQ(Label(form, "lblMaster"), QStringLiteral("S1"));
        EXPECT_TRUE(Shown(form, "lblMaster"));
        // Columns 2 to 5 hold the entries a user could otherwise edit; with a master they are the
        // master's and so locked.
        for (int c = 2; c < 6; ++c)
            EXPECT_TRUE(form.concGrid()->gridModel()->column(c).locked) << c;
        auto* basis = Find<QComboBox>(form, QStringLiteral("cboCBase"));
        EXPECT_FALSE(basis->isEnabled());
        EXPECT_EQ(basis->currentText(), QStringLiteral("«2112»"));
        EXPECT_FALSE(Shown(form, "cboMixture"));
    }));
}

TEST_F(FrmStrmTest, AOneComponentTaskShowsTheWholeStreamAsThatComponent)
{
    // The same whole is written in the task's concentration unit: 100 in % and 1 in %/100.
    for (const auto& [unit, shown] : {std::pair {"%", "100"}, std::pair {"%/100", "1"}}) {
        SetUp();
        gTask.Components.Count = 1;
        gTask.Units.Concentration = QLatin1String(unit);
        ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
            EXPECT_EQ(form.concRows().At(0, 3), QLatin1String(shown)) << unit;
            // Upper1 is the highest row index and not the number of rows, so 0 means one row.
            EXPECT_EQ(form.concRows().Upper1(), 0);
        }));
    }
}

TEST_F(FrmStrmTest, ASolvedTaskShowsTheCalculatedFlowOrNNForAnUnobservedStream)
{
    // The results must be in gTask before it is copied, so that both models hold them. The type NN
    // is then set in the solved copy alone, while gTask keeps its measured type; the label NN for
    // stream 2 can therefore come only from gTaskSolved.
    gTask.Solved = -1;
    gTask.Streams.CalculatedValue[1] = 101.5;
    gTask.Streams.CalculatedError[1] = 0.75;
    gTaskSolved = gTask;
    gTaskSolved.Streams.Type[2] = QStringLiteral("NN");
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        EXPECT_TRUE(Shown(form, "lblMCalc2"));
        EXPECT_EQ(Label(form, "lblMCalc2"), FormatAdaptive(101.5));
        EXPECT_EQ(Label(form, "lblMCalc3"), FormatAdaptive(0.75));
    }));
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        EXPECT_EQ(Label(form, "lblMCalc2"), QStringLiteral("NN"));
        EXPECT_EQ(Label(form, "lblMCalc3"), QStringLiteral("NN"));
    }));
    // The calculated values are still stored at this point. The label disappears because of the
    // Solved flag, so stale results are not shown.
    gTask.Solved = 0;
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) { EXPECT_FALSE(Shown(form, "lblMCalc2")); }));
    // gTaskSolved is global as well, so it is emptied here and not left filled for the tests that
    // follow.
    gTaskSolved = TaskModel();
}

// ---------------------------------------------------------------------------
// Pumps and the flow

TEST(StreamPumpHead, FollowsPumpsCoefficientsAndFlow)
{
    // The head is taken at the flow of one pump, with the stream's flow split evenly. Two pumps at
    // 100 with a = 10 and b = -0.1 give 10 - 0.1 * 50 = 5; one pump gives 10 - 0.1 * 100 = 0. A
    // head of zero, like a stream without pumps, leaves the label empty.
    struct Case {
        int pumps;
        double a, b;
        const char* flow;
        const char* label;
    } const cases[] = {
        {0, 5, 0, "100", ""},     {2, 5, 0, "100", "P =  5 "},  {2, 5, 0, "0", "P =  5 "},
        {1, 10, -0.1, "100", ""}, {2, 10, -0.1, "100", "P =  5 "}, {1, 0, 0, "100", ""},
    };
    for (const Case& c : cases) {
        // This is a plain TEST without the fixture, so it has to build its own task, and does so
        // afresh for every case.
        test::BuildStreamTask();
        gTask.PumpCount[2] = c.pumps;
        gTask.PumpCoef(2, 0) = c.a;
        gTask.PumpCoef(2, 1) = c.b;
        EXPECT_EQ(PumpHeadText(2, QLatin1String(c.flow)), QLatin1String(c.label)) << c.pumps << " " << c.b;
    }
}

TEST_F(FrmStrmTest, TypingFlowAndPumpDataRewritesTheHeadAndTheTaskUntilCancelled)
{
    // With two pumps, a flow of 100 and no slope yet, the label starts at the full 10. The steps
    // below then change one input at a time.
    gTask.PumpCoef(2, 0) = 10;
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        EXPECT_EQ(Label(form, "lblPump3"), QStringLiteral("P =  10 "));
        EXPECT_TRUE(Shown(form, "grdPump"));
        form.pumpGrid()->setFocus();
        form.pumpGrid()->setCurrentCell(0, 2);
        // Column 2 of the pump grid holds coefficient 1, column 4 coefficient 3. The new slope
        // gives 10 - 0.1 * 50 = 5, and the task has it as soon as it is typed, before OK.
        test::TypeIntoGrid(form.pumpGrid(), QStringLiteral("-.1"));
        EXPECT_DOUBLE_EQ(gTask.PumpCoef(2, 1), -0.1);
        EXPECT_EQ(Label(form, "lblPump3"), QStringLiteral("P =  5 "));
        form.pumpGrid()->setCurrentCell(0, 0);
        // The backspace removes the 2 first. A single pump now carries the whole 100, so the head
        // is 10 - 0.1 * 100 = 0 and the label empties.
        test::TypeIntoGrid(form.pumpGrid(), QStringLiteral("\b1"));
        EXPECT_EQ(gTask.PumpCount[2], 1);
        EXPECT_EQ(Label(form, "lblPump3"), QString());
        form.rateGrid()->setFocus();
        form.rateGrid()->setCurrentCell(0, 3);
        // Three backspaces remove 100. At 50 the single pump is back at 10 - 0.1 * 50 = 5.
        test::TypeIntoGrid(form.rateGrid(), QStringLiteral("\b\b\b50"));
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 50);
        EXPECT_EQ(Label(form, "lblPump3"), QStringLiteral("P =  5 "));
        // The answer has to be scripted before reject, which asks its question inside the call.
        // Yes gives up the entries; No would keep the editor open.
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        form.reject();
    }));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«894»\n«938»"));
    // Typing wrote straight into gTask, so cancelling has to restore it: pump count, slope and
    // flow are back at the values they had on opening.
    EXPECT_EQ(gTask.PumpCount[2], 2);
    EXPECT_DOUBLE_EQ(gTask.PumpCoef(2, 1), 0);
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 100);
}

TEST_F(FrmStrmTest, AMassToVolumeChangeKeepsTheHeadAndScalesFlowToleranceAndCurve)
{
    // The numbers are chosen so that the head is made of three terms: 10 - 0.05 * 100 + 3E-12 *
    // 100^3. A curve whose coefficients were all scaled alike would change it.
    UseChemicalDatabase();
    gTask.PumpCount[2] = 1;
    gTask.PumpCoef(2, 0) = 10;
    gTask.PumpCoef(2, 1) = -0.05;
    gTask.PumpCoef(2, 3) = 3E-12;
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        const QString head = Label(form, "lblPump3");
        EXPECT_FALSE(head.isEmpty());
        auto* basis = Find<QComboBox>(form, QStringLiteral("cboMBase"));
        ASSERT_EQ(basis->count(), 4);
        // Setting the index runs the form's change handler, so the flow, the tolerance, the curve
        // and the unit label are converted within this call.
        basis->setCurrentIndex(2);
        // 100 T/H at 2000 kg/m3 are 50 M3/H; the absolute tolerance follows.
        EXPECT_EQ(form.rateRow().At(0, 3), QStringLiteral("50"));
        EXPECT_EQ(form.rateRow().At(0, 4), QStringLiteral("1"));
        // The flow halves, so coefficient n grows by 2 to the power n to keep the head: -0.05 * 2
        // = -0.1 for the linear term and 3E-12 * 8 = 2.4E-11 for the cubic one.
        EXPECT_DOUBLE_EQ(gTask.PumpCoef(2, 1), -0.1);
        EXPECT_DOUBLE_EQ(gTask.PumpCoef(2, 3), 2.4E-11);
        EXPECT_EQ(form.pumpRow().At(0, 4), QStringLiteral("2.4e-11"));
        EXPECT_EQ(Label(form, "lblPump3"), head);
        EXPECT_EQ(Label(form, "lblMVAL1"), QStringLiteral(" [M3/H]"));
    }));
}

TEST(StreamRate, ARelativeToleranceStaysAndAZeroFlowKeepsTheCurve)
{
    StringTable rate = EmptyStringTable(6);
    rate(0, 2) = QStringLiteral("M");
    rate(0, 3) = QStringLiteral("100");
    rate(0, 4) = QStringLiteral("2%");
    // An absolute tolerance would be halved along with the flow from 100 to 50. A percentage
    // already refers to the flow, so its text must stay as it is.
    WriteStreamRate(100, 50, rate);
    EXPECT_EQ(rate.At(0, 3), QStringLiteral("50"));
    EXPECT_EQ(rate.At(0, 4), QStringLiteral("2%"));
    test::BuildStreamTask();
    gTask.PumpCoef(2, 1) = 3;
    StringTable pump = GridInto_Pump(2);
    // With both flows at zero there is no ratio to scale by, so the coefficient has to stay at 3.
    WritePumpCurve(2, 0, 0, pump);
    EXPECT_DOUBLE_EQ(gTask.PumpCoef(2, 1), 3);
}

// ---------------------------------------------------------------------------
// Keys of the pipe and pump grids

TEST_F(FrmStrmTest, EnterLeavesThePipeGridForThePumpsAndThePumpsForTheFlow)
{
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        form.pipeGrid()->setFocus();
        form.pipeGrid()->setCurrentCell(0, 4);
        // The key goes to the pane that holds column 4, since that is the widget that takes keys
        // for the cell and not the grid around it.
        QTest::keyClick(form.pipeGrid()->paneOf(4), Qt::Key_Return);
        // Focus may rest on the grid itself or on a child of it, so both are accepted. The form's
        // own focusWidget is asked because it is known even when the test window is not the active
        // one.
        EXPECT_TRUE(form.pumpGrid()->isAncestorOf(form.focusWidget()) || form.focusWidget() == form.pumpGrid());
        EXPECT_EQ(form.pumpGrid()->currentColumn(), 0);
        form.pumpGrid()->setCurrentCell(0, 4);
        QTest::keyClick(form.pumpGrid()->paneOf(4), Qt::Key_Return);
        QWidget* focus = form.focusWidget();
        EXPECT_TRUE(focus == form.rateGrid() || form.rateGrid()->isAncestorOf(focus));
        EXPECT_EQ(form.rateGrid()->currentColumn(), 0);
    }));
}

TEST_F(FrmStrmTest, DeleteInThePipeVariablesOnlyBeeps)
{
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        for (int column : {2, 3, 4}) {
            const StringTable before = form.pipeRow();
            form.pipeGrid()->setFocus();
            form.pipeGrid()->setCurrentCell(0, column);
            // The count so far is kept and the difference checked, so that exactly one beep
            // belongs to this key press.
            const int beeps = test::recorder().beeps;
            QTest::keyClick(form.pipeGrid()->paneOf(column), Qt::Key_Delete);
            EXPECT_EQ(test::recorder().beeps, beeps + 1) << column;
            EXPECT_EQ(form.pipeRow(), before) << column;
        }
        EXPECT_EQ(form.pipeRow().At(0, 2), QStringLiteral("EPS1"));
    }));
}

// ---------------------------------------------------------------------------
// Mixtures

namespace {

// Chooses the mixture of that name in the offer.
void ChooseMixture(frmStrm& form, const char* name)
{
    auto* list = form.findChild<QComboBox*>(QStringLiteral("cboMixture"));
    ASSERT_TRUE(list->isVisibleTo(&form));
    // The offer says what it is: its caption beside it and a tip on both.
    auto* caption = form.findChild<QLabel*>(QStringLiteral("lblMixture"));
    ASSERT_TRUE(caption && caption->isVisibleTo(&form));
    EXPECT_EQ(caption->text(), GetText(9313));
    EXPECT_EQ(list->toolTip(), GetText(9314));
    const int index = list->findText(QLatin1String(name));
    ASSERT_GE(index, 0) << name;
    list->setCurrentIndex(index);
    // QComboBox sends activated for a choice made by the user and not for setCurrentIndex, so the
    // signal is sent by hand to act as that choice.
    emit list->activated(index);
}

}  // namespace

TEST_F(FrmStrmTest, AMixtureGivesMassSharesOrMoleFractionsInTheConcentrationUnit)
{
    // Duo holds equal moles of two substances whose molar masses stand as 1 to 3. On the mole
    // basis 1 this gives 50 and 50, on the mass basis 0 it gives 1/4 and 3/4, shown as 25 and 75.
    struct Case {
        int basis;
        const char* first;
        const char* second;
    } const cases[] = {{0, "25", "75"}, {1, "50", "50"}};
    for (const Case& c : cases) {
        SetUp();
        UseChemicalDatabase();
        gTask.ConcBasis[2] = c.basis;
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
            ChooseMixture(form, "Duo");
            EXPECT_EQ(form.concRows().At(0, 3), QLatin1String(c.first)) << c.basis;
            EXPECT_EQ(form.concRows().At(1, 3), QLatin1String(c.second)) << c.basis;
            EXPECT_EQ(Label(form, "lblCSum2"), QStringLiteral("100.0"));
            // Once the stream has a composition the offer goes away.
            EXPECT_FALSE(Shown(form, "cboMixture"));
        }));
        ASSERT_FALSE(test::recorder().shown.empty());
        EXPECT_EQ(test::recorder().shown.back().text, QStringLiteral("«170»: «894»\n\n«895»"));
        EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("«132» \"S2\":"));
        // Run by hand so that the database is closed and the data folder put back before the next
        // case calls UseChemicalDatabase, which saves the current folder again.
        TearDown();
    }
}

TEST_F(FrmStrmTest, AMemberTheTaskLacksBecomesANewComponentAndNoPutsTheListBack)
{
    for (const MsgAnswer answer : {MsgAnswer::Yes, MsgAnswer::No}) {
        SetUp();
        UseChemicalDatabase();
        gTask.ConcBasis[2] = 1;
        // A copy and not a reference, so it still holds the old list after the form has changed
        // the task.
        const ComponentList before = gTask.Components;
        test::recorder().scriptAnswer(answer);
        ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
            // Trio has one member the task does not know. The new component must be in place
            // before the question is answered, which is why No has something to undo.
            ChooseMixture(form, "Trio");
            if (answer == MsgAnswer::No) {
                EXPECT_EQ(gTask.Components, before);
                EXPECT_EQ(form.concRows().Upper1(), 1);
                // Leaves the actions on the form alone; the message is checked below for both
                // answers.
                return;
            }
            ASSERT_EQ(gTask.Components.Count, 3);
            // The new component takes its name from the database and notes the mixture it came
            // from in its description, together with the molar mass of the entry.
            EXPECT_EQ(gTask.Components.Description[3], QStringLiteral("Deltane ( Trio )"));
            EXPECT_EQ(gTask.Components.DatabaseName[3], QStringLiteral("Deltane"));
            EXPECT_DOUBLE_EQ(gTask.Components.MolarMass[3], 20);
            EXPECT_EQ(form.concRows().Upper1(), 2);
            EXPECT_EQ(form.concRows().At(0, 3), QStringLiteral("50"));
            // Component 2 is no member of Trio, so its cell stays empty and does not become 0.
            EXPECT_EQ(form.concRows().At(1, 3), QString());
            EXPECT_EQ(form.concRows().At(2, 3), QStringLiteral("50"));
        }));
        ASSERT_FALSE(test::recorder().shown.empty());
        EXPECT_EQ(test::recorder().shown.back().text,
                  QStringLiteral("«408»: «894»  (+1)\n«170»: «894»\n\n«895»"));
        TearDown();
    }
}

TEST_F(FrmStrmTest, WaterGivesUpADryBasisAndAVolumeBasisBecomesMole)
{
    UseChemicalDatabase();
    // A third component, Water, makes the dry bases available.
    gTask.Components.Count = 3;
    // Resized to the new count before index 3 is written.
    ResizeModelArrays();
    gTask.Components.Name[3] = QStringLiteral("H2O");
    gTask.Components.DatabaseName[3] = QStringLiteral("Water");
    gTask.Components.MolarMass[3] = 18;
    // A mixture that contains water cannot stay on a dry basis, so 10 falls back to 0 and 11 to 1.
    // The volume basis 2 becomes the mole basis 1, as mixtures are given in moles or mass.
    struct Case {
        const char* mixture;
        int basis;
        int becomes;
    } const cases[] = {{"Wet", 10, 0}, {"Wet", 11, 1}, {"Duo", 2, 1}};
    const TaskModel task = gTask;
    for (const Case& c : cases) {
        // The prepared task is put back by assignment. SetUp would build it anew and lose the
        // third component, while the open data folder can serve all three cases.
        gTask = task;
        gTask.ConcBasis[2] = c.basis;
        test::recorder().scriptAnswer(MsgAnswer::Yes);
        ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
            ChooseMixture(form, c.mixture);
            EXPECT_EQ(gTask.ConcBasis[2], c.becomes) << c.mixture << " " << c.basis;
            EXPECT_EQ(Find<QComboBox>(form, QStringLiteral("cboCBase"))->currentData().toInt(), c.becomes);
            // The shares come from divisions, so their sum is compared within a small margin and
            // not for equality.
            EXPECT_NEAR(GetSumConc(form.concRows()), 100, 1e-9) << c.mixture << " " << c.basis;
        }));
    }
}

// Mass shares are worked out from moles and molar masses, so a member without a molar mass cannot
// be converted. The refusal must come before anything is written: the whole task is compared, and
// the single message shows that no confirmation was asked.
TEST_F(FrmStrmTest, MembersWithoutMolarMassOnTheMassBasisAreRefusedAndNothingChanges)
{
    UseChemicalDatabase();
    gTask.ConcBasis[2] = 0;
    const TaskModel before = gTask;
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        ChooseMixture(form, "Massless");
        EXPECT_EQ(gTask, before);
        EXPECT_EQ(form.concRows().At(0, 3), QString());
    }));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«1277»: «1806»"));
}

// ---------------------------------------------------------------------------
// How a user gets there

TEST_F(FrmStrmTest, TheOpenerFillsTheHeadingAndTheFlowRow)
{
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        EXPECT_EQ(Label(form, "lblStrmName1"), QStringLiteral("S1"));
        EXPECT_EQ(Label(form, "lblFromNode1"), QStringLiteral("N1"));
        EXPECT_EQ(Label(form, "lblIntoNode1"), QStringLiteral("N2"));
        // The row in full, which fixes the order of the columns that other tests address by
        // number: name, description, type, flow, tolerance and a last column that is empty here.
        EXPECT_EQ(TableRow(form.rateRow(), 0),
                  QStringList({"S1", "Feed", "M", "100", "2", ""}));
        // Column 4 is the tolerance here too. Component 2 has none, and its cell is blank instead
        // of showing a zero.
        EXPECT_EQ(form.concRows().At(0, 4), QStringLiteral("1"));
        EXPECT_EQ(form.concRows().At(1, 4), QString());
    }));
}

// ---------------------------------------------------------------------------
// OK: checks and write-back

TEST_F(FrmStrmTest, OkChecksRuleByRuleWithMessageAndFocus)
{
    // For each case `task` changes the model before the form opens and `form` acts on the open
    // form just before OK. `closes` is separate from `message` because a message need not be a
    // refusal: the stock case shows one and closes all the same. An empty `focus` means that the
    // focus is not checked.
    struct Case {
        const char* what;
        int stream;
        std::function<void()> task;
        std::function<void(frmStrm&)> form;
        const char* message;  // "" when OK closes without a message
        const char* focus;
        bool closes;
    };
    const Case cases[] = {
        {"diameter 0", 1, [] { gTask.Diameter[1].Value = 0.5; },
         [](frmStrm& f) { f.findChild<QLineEdit*>(QStringLiteral("txtDiam"))->setText(QStringLiteral("0")); },
         "«1221»:\n«1220»", "txtDiam", false},
        {"diameter unchecked", 1, [] {},
         [](frmStrm& f) { f.findChild<QLineEdit*>(QStringLiteral("txtDiam"))->setText(QStringLiteral("0")); }, "", "",
         true},
        {"pipe length -1", 2, [] { gTask.PipeLength[2] = -1; }, [](frmStrm&) {},
         "«830» - «514»\n«7» «367».", "grdPipe", false},
        {"concentration sum 0", 1,
         [] {
             // Both shares have to be zero, since the rule looks at the sum of the composition.
             gTask.Components.ConcMeasured(1, 1) = 0;
             gTask.Components.ConcMeasured(1, 2) = 0;
         },
         [](frmStrm&) {}, "«1626»: «1472»", "grdConc", false},
        {"stock without definition", 4,
         [] {
             // A fixed share of 100 gets the stream past the rule on the sum, so the message about
             // the stock definition is the one that appears.
             gTask.Components.ConcType(4, 1) = QStringLiteral("F");
             gTask.Components.ConcMeasured(4, 1) = 100;
         },
         [](frmStrm&) {}, "«1744»", "", true},
        {"energy with wrong pipe data", 3, [] { gTask.PipeLength[3] = -1; }, [](frmStrm&) {}, "", "", true},
        {"normal volume without model or density", 1,
         [this] {
             // Basis 3 is the normal volume. It needs a property model or a density to be
             // converted, and the stream has neither.
             UseChemicalDatabase();
             gTask.FlowBasis[1] = 3;
         },
         [](frmStrm&) {}, "«2091»:\n«1230»", "cmdModel(0)", false},
        {"hydraulic density option without variable", 2, [] { gTask.Density[2].Variable = 0; },
         [](frmStrm& f) { f.findChild<QRadioButton*>(QStringLiteral("optDens(0)"))->setChecked(true); },
         "«1750»:\n«1230»", "cmdDens(0)", false},
        {"an energy stream as master", 5, [] { gTask.Master[5] = 3; }, [](frmStrm&) {}, "«9561»", "cmdMaster",
         false},
        {"model box without a model", 1, [] {}, Model({"", "T1"}), "«2091»:\n«1230»", "cmdModel(0)", false},
        {"water model without its temperature", 1, [] {}, Model({"H2O(T,X)", "", "", "X1"}), "«2092»:\n«1230»",
         "cmdModel(1)", false},
        {"water model without wetness", 1, [] {}, Model({"H2O(T,X)", "T1"}), "«2094»:\n«1230»", "cmdModel(3)",
         false},
        {"another model without pressure", 1, [] {}, Model({"H2O(T,P)", "T1"}), "«2093»:\n«1230»", "cmdModel(2)",
         false},
        {"normal volume needs no state", 1,
         [this] {
             // The same basis as in the refused case above, now with a model but without
             // temperature and pressure: the normal state is fixed, so none has to be given.
             UseChemicalDatabase();
             gTask.FlowBasis[1] = 3;
         },
         Model({"H2O(T,P)"}), "", "", true},
        {"water model on a pipe", 2, [] {}, Model({"H2O(T,X)", "T1", "", "X1"}), "«2091»:\n«1861»", "cmdModel(0)",
         false},
        {"dry basis with saturated steam and no state", 1,
         [this] {
             // With saturated steam the temperature is the entry that is asked for, so the focus
             // goes to box 1 and not to the pressure.
             UseWetGasOnStream1();
             gTask.SaturatedSteam[1] = QStringLiteral("S");
         },
         [](frmStrm&) {}, "«2092»:\n«1230»", "cmdModel(1)", false},
    };
    for (const Case& c : cases) {
        // SetUp comes first because it rebuilds the task that `task` then alters; it also clears
        // the messages, so the last one recorded belongs to this case.
        SetUp();
        c.task();
        bool stayed = false;
        QString focus;
        ASSERT_TRUE(Open(c.stream, 3, [&](frmStrm& form) {
            c.form(form);
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
            // Must be read here, inside the actions: Open hides the form afterwards, and then a
            // refused OK would look like a closed one.
            stayed = form.isVisible();
            QWidget* w = form.focusWidget();
            // The focused widget may be an unnamed inner part of a control, so the search climbs
            // to the first ancestor with a name.
            while (w && w->objectName().isEmpty())
                w = w->parentWidget();
            // A pane inside a grid can have a name of its own. One more step up gives the grid's
            // name, such as grdPipe, which is what the cases list.
            if (w && w->parentWidget() && w->parentWidget()->inherits("voran::EditorGrid"))
                w = w->parentWidget();
            focus = w ? w->objectName() : QString();
        }));
        EXPECT_EQ(stayed, !c.closes) << c.what;
        if (*c.message) {
            ASSERT_FALSE(test::recorder().shown.empty()) << c.what;
            EXPECT_EQ(test::recorder().shown.back().text, QString::fromUtf8(c.message)) << c.what;
            EXPECT_EQ(test::recorder().shown.back().title, QStringLiteral("«132»: S%1").arg(c.stream)) << c.what;
        } else {
            EXPECT_TRUE(test::recorder().shown.empty()) << c.what;
        }
        if (*c.focus) {
            EXPECT_EQ(focus, QLatin1String(c.focus)) << c.what;
        }
    }
}

// A task without components (the heater example) balances flows only: its
// material streams carry no composition and OK takes them as typed.
TEST_F(FrmStrmTest, OkTakesAMaterialStreamOfATaskWithoutComponents)
{
    gTask.Components.Count = 0;
    // The arrays are resized to the count of zero, so the form meets a task with no component rows
    // at all.
    ResizeModelArrays();
    // OK clears the flag that a Cancel leaves set.
    gCancelled = true;
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        // Reports the text of an unexpected message, so that a failure says which rule fired.
        for (const MessageRequest& m : test::recorder().shown)
            ADD_FAILURE() << m.text.toStdString();
    }));
    EXPECT_FALSE(gCancelled);
}

TEST_F(FrmStrmTest, AnUntouchedFlowKeepsItsStoredPrecisionAndLeavesTheTaskUnmodified)
{
    // The display shortens this to 12.3. If OK read the cell back without asking whether it was
    // edited, the stored value would become 12.3, and the close comparison below would notice the
    // difference.
    gTask.Streams.MeasuredValue[1] = 12.300000001;
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        EXPECT_EQ(form.rateRow().At(0, 3), QStringLiteral("12.3"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 12.300000001);
    EXPECT_FALSE(gAppState.TaskModified);
    EXPECT_FALSE(gCancelled);
}

TEST_F(FrmStrmTest, OkTakesTheTypedFlowAndPipeAndMarksTheTaskUnsolved)
{
    gTask.Solved = -1;
    // OK refuses a composition that adds up to zero, so the stream gets one fixed share of 100.
    gTask.Components.ConcType(2, 1) = QStringLiteral("F");
    gTask.Components.ConcMeasured(2, 1) = 100;
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        form.rateGrid()->setFocus();
        form.rateGrid()->setCurrentCell(0, 3);
        // Flow and pipe length are typed over: three backspaces remove 100 here, and two remove
        // the old length below.
        test::TypeIntoGrid(form.rateGrid(), QStringLiteral("\b\b\b80"));
        form.pipeGrid()->setFocus();
        form.pipeGrid()->setCurrentCell(0, 0);
        test::TypeIntoGrid(form.pipeGrid(), QStringLiteral("\b\b75"));
        EXPECT_EQ(form.pipeRow().At(0, 0), QStringLiteral("75"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
        for (const MessageRequest& m : test::recorder().shown)
            ADD_FAILURE() << m.text.toStdString();
    }));
    EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[2], 80);
    EXPECT_DOUBLE_EQ(gTask.PipeLength[2], 75);
    EXPECT_EQ(gTask.PipeRoughness[2], 1);
    EXPECT_EQ(gTask.Hydraulic[2], 1);
    EXPECT_TRUE(gAppState.TaskModified);
    // The old results no longer fit the new flow, so OK takes back the -1 that marks the task as
    // solved.
    EXPECT_EQ(gTask.Solved, 0);
    EXPECT_TRUE(gEditAccepted);
}

TEST_F(FrmStrmTest, ADryBasisFixesWaterAtZero)
{
    UseWetGasOnStream1();
    // A reference into gTask, so the checks below read what the write-back has stored and not an
    // earlier copy.
    const ComponentList& c = gTask.Components;
    // The write-back of a declined closing question keeps the entries in the
    // task: the dry basis has fixed the water at zero.
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        EXPECT_EQ(Find<QComboBox>(form, QStringLiteral("cboCBase"))->currentData().toInt(), 10);
        // No declines leaving: the form stays open, but its entries have been written to the task
        // by then, which is what the next lines look at.
        test::recorder().scriptAnswer(MsgAnswer::No);
        form.reject();
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(gTask.ConcBasis[1], 10);
        // The water was measured as 5 before. On a dry basis it is no longer an unknown, so it is
        // now of type F with the value 0, while the other shares keep theirs.
        EXPECT_EQ(c.ConcType(1, 3), QStringLiteral("F"));
        EXPECT_DOUBLE_EQ(c.ConcMeasured(1, 3), 0);
        EXPECT_DOUBLE_EQ(c.ConcMeasured(1, 1), 60);
        form.hide();
    }));
}

// OK tries the stream's property model on a converted copy of the task: a
// dry gas basis without the gas's temperature and pressure cannot be
// converted, so OK is refused with the stream named, and the trial leaves the
// task as it was.
TEST_F(FrmStrmTest, OkRefusesAStreamWhoseModelCannotConvertItsConcentrations)
{
    UseWetGasOnStream1();
    const TaskModel before = gTask;
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_TRUE(form.isVisible());
        // The water still stands as measured 5 here, whereas a declined closing question stores it
        // as a fixed zero. A refused OK must leave no such trace.
        EXPECT_EQ(gTask, before);
        ASSERT_FALSE(test::recorder().shown.empty());
        // The start of the text names the stream; the reason that follows comes from the model and
        // is left open.
        EXPECT_TRUE(test::recorder().shown.back().text.startsWith(QStringLiteral("«132» S1: ")))
            << test::recorder().shown.back().text.toStdString();
        form.hide();
    }));
}

TEST_F(FrmStrmTest, OkOnADependentStreamClearsItsOwnConcentrationsAndKeepsTheCount)
{
    // Stream 5 depends on stream 1, so shares of its own are leftovers. They are set up here to
    // show that OK removes them without touching the 60 of the master.
    gTask.Components.ConcMeasured(5, 1) = 7;
    gTask.Components.ConcType(5, 1) = QStringLiteral("M");
    ASSERT_TRUE(Open(5, 3, [&](frmStrm& form) {
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_EQ(gTask.Master[5], 1);
    // Stream 5 was already counted as a dependant of stream 1. Writing it again must not raise the
    // count to 2.
    EXPECT_EQ(gTask.DependantCount[1], 1);
    EXPECT_TRUE(gTask.Components.ConcType(5, 1).isEmpty());
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(5, 1), 0);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(1, 1), 60);
}

// ---------------------------------------------------------------------------
// Changes of sort and master

TEST_F(FrmStrmTest, SortsTheStreamCannotTakeAreRefusedAndTheListPutBack)
{
    struct Case {
        const char* what;
        int stream;
        int sort;
        std::function<void()> task;
        const char* message;
    };
    // The refusals depend on how the stream is tied to the rest of the task: other streams take
    // its composition, an exchanger uses it, or the nodes at its ends do not fit the new sort.
    const Case cases[] = {
        {"master of others to energy", 1, kSortEnergy, [] {}, "«76»\n«77»"},
        {"exchanger stream to energy", 2, kSortEnergy,
         [] {
             gTask.Exchangers.Count = 1;
             // The exchanger arrays have to follow the count before entry 1 can be written.
             ResizeModelArrays();
             gTask.Exchangers.ColdStream[1] = 2;
         },
         "«215»\n«216»"},
        {"end at the environment to hydraulic", 4, kSortHydraulic, [] {}, "«141»\n«142»"},
        {"both ends inside to stock", 1, kSortStock, [] {}, "«1736»\n«1737»"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.task();
        ASSERT_TRUE(Open(c.stream, 3, [&](frmStrm& form) {
            auto* sorts = Find<QComboBox>(form, QStringLiteral("cboStrmType"));
            const int before = sorts->currentIndex();
            // The form refuses within this call and sets the list back, so the index is compared
            // right after. One message per case also shows that setting it back does not start a
            // second refusal.
            sorts->setCurrentIndex(sorts->findData(c.sort));
            EXPECT_EQ(sorts->currentIndex(), before) << c.what;
            EXPECT_EQ(form.sortShown(), StoredStreamSort(c.stream)) << c.what;
        }));
        ASSERT_EQ(test::recorder().shown.size(), 1u) << c.what;
        EXPECT_EQ(test::recorder().shown[0].text, QString::fromUtf8(c.message)) << c.what;
    }
}

TEST_F(FrmStrmTest, DecliningToCreateRoughnessesKeepsTheSortWithoutARefusal)
{
    // A pipe needs a roughness, so without any in the task the change to hydraulic first offers to
    // create them. Stream 2 loses its reference too, as it would point to an entry that no longer
    // exists.
    gTask.Roughnesses.Count = 0;
    gTask.PipeRoughness[2] = 0;
    test::recorder().scriptAnswer(MsgAnswer::No);
    ASSERT_TRUE(Open(5, 3, [&](frmStrm& form) {
        auto* sorts = Find<QComboBox>(form, QStringLiteral("cboStrmType"));
        const int before = sorts->currentIndex();
        // The cast gives findData a plain int to compare with the data of the list.
        sorts->setCurrentIndex(sorts->findData(int(kSortHydraulic)));
        EXPECT_EQ(sorts->currentIndex(), before);
        EXPECT_EQ(form.sortShown(), StoredStreamSort(5));
        EXPECT_FALSE(Shown(form, "grdPipe"));
    }));
    // Only the offer to create them was shown.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(gTask.Roughnesses.Count, 0);
}

TEST_F(FrmStrmTest, AnAcceptedSortChangesTheLayoutAndOkWritesIt)
{
    ASSERT_TRUE(Open(5, 3, [&](frmStrm& form) {
        auto* sorts = Find<QComboBox>(form, QStringLiteral("cboStrmType"));
        // Two changes in a row: the pipe controls of the first must be gone from the result when
        // the second is the one OK stores.
        sorts->setCurrentIndex(sorts->findData(int(kSortHydraulic)));
        EXPECT_TRUE(Shown(form, "grdPipe"));
        EXPECT_TRUE(Shown(form, "fraVisc"));
        sorts->setCurrentIndex(sorts->findData(int(kSortEnergy)));
        EXPECT_FALSE(Shown(form, "grdConc"));
        EXPECT_FALSE(Shown(form, "chkDepend"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    // An energy stream has no master and no concentrations of its own.
    EXPECT_EQ(gTask.Energy[5], 1);
    EXPECT_EQ(gTask.EnergyCount, 2);
    // A stream that is its own master stands for one without dependence, so Master[5] is 5 and not
    // 0. Stream 1 loses its dependant in the count at the same time.
    EXPECT_EQ(gTask.Master[5], 5);
    EXPECT_EQ(gTask.DependantCount[1], 0);
}

TEST_F(FrmStrmTest, DependencyRefusalsAndTheProposedMaster)
{
    // The master of others cannot depend on another stream.
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        auto* depend = Find<QCheckBox>(form, QStringLiteral("chkDepend"));
        // Ticking the box runs the check at once, and the form takes the tick back before the call
        // returns.
        depend->setChecked(true);
        EXPECT_FALSE(depend->isChecked());
    }));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«315»"));
    // Without another stream of its own composition there is no master to take.
    test::recorder().clear();
    // Streams 1 and 4 now follow stream 2, stream 5 already follows another stream and stream 3 is
    // an energy stream, so none is left to propose.
    gTask.Master[1] = 2;
    gTask.Master[4] = 2;
    gTask.DependantCount[1] = 0;
    gTask.DependantCount[2] = 3;
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        auto* depend = Find<QCheckBox>(form, QStringLiteral("chkDepend"));
        depend->setChecked(true);
        EXPECT_FALSE(depend->isChecked());
    }));
    ASSERT_FALSE(test::recorder().shown.empty());
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("«314»"));
}

TEST_F(FrmStrmTest, CheckingDependentProposesAnotherStreamAndOkCountsIt)
{
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        Find<QCheckBox>(form, QStringLiteral("chkDepend"))->setChecked(true);
        // The master is proposed as soon as the box is ticked, and its composition is shown locked
        // even before OK.
        EXPECT_EQ(Label(form, "lblMaster"), QStringLiteral("S1"));
        EXPECT_EQ(form.concRows().At(0, 3), QStringLiteral("60"));
        EXPECT_TRUE(form.concGrid()->gridModel()->column(3).locked);
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_EQ(gTask.Master[2], 1);
    // Stream 5 was counted already; stream 2 makes it two.
    EXPECT_EQ(gTask.DependantCount[1], 2);
}

TEST_F(FrmStrmTest, UncheckingKeepsTheMastersCompositionAsAStart)
{
    // The shares stay in the grid but become the stream's own: they are unlocked now, and OK
    // stores them under stream 5 with the type M.
    ASSERT_TRUE(Open(5, 3, [&](frmStrm& form) {
        Find<QCheckBox>(form, QStringLiteral("chkDepend"))->setChecked(false);
        EXPECT_FALSE(Shown(form, "lblMaster"));
        EXPECT_FALSE(form.concGrid()->gridModel()->column(3).locked);
        EXPECT_EQ(form.concRows().At(0, 3), QStringLiteral("60"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_EQ(gTask.Master[5], 5);
    EXPECT_EQ(gTask.DependantCount[1], 0);
    EXPECT_DOUBLE_EQ(gTask.Components.ConcMeasured(5, 1), 60);
    EXPECT_EQ(gTask.Components.ConcType(5, 1), QStringLiteral("M"));
}

TEST_F(FrmStrmTest, TheWriteBackRunTwiceKeepsTheCountsOfMasters)
{
    // Exports and then a declined closing question both write the form back before OK.
    test::recorder().onModal(QStringLiteral("frmExp"), [] {});
    // Empty handlers let both dialogs return at once; what matters here is the write-back that the
    // buttons start.
    test::recorder().onModal(QStringLiteral("frmImp"), [] {});
    ASSERT_TRUE(Open(2, 3, [&](frmStrm& form) {
        Find<QCheckBox>(form, QStringLiteral("chkDepend"))->setChecked(true);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdImports")), Qt::LeftButton);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("cmdExports")), Qt::LeftButton);
        test::recorder().scriptAnswer(MsgAnswer::No);
        form.reject();
        EXPECT_TRUE(form.isVisible());
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_EQ(gTask.Master[2], 1);
    // Stream 2 is written back several times before the editor closes. A write-back that simply
    // added one each time would end above 2.
    EXPECT_EQ(gTask.DependantCount[1], 2);
    EXPECT_EQ(gTask.DependantCount[2], 0);
    for (int j = 1; j <= gTask.Streams.Count; ++j) {
        int count = 0;
        // The rule behind the counts, worked out afresh from Master: DependantCount[j] is the
        // number of other streams that name j as master. A stream that is its own master is left
        // out.
        for (int k = 1; k <= gTask.Streams.Count; ++k)
            count += k != j && gTask.Master[k] == j ? 1 : 0;
        EXPECT_EQ(gTask.DependantCount[j], count) << j;
    }
}

TEST_F(FrmStrmTest, ClosingWithoutAChangeAsksNothing)
{
    for (int stream = 1; stream <= 5; ++stream) {
        SetUp();
        const TaskModel before = gTask;
        // Should a question come up after all, No would keep the form open, and the recorded
        // message would fail the test.
        test::recorder().scriptAnswer(MsgAnswer::No);
        ASSERT_TRUE(Open(stream, 3, [&](frmStrm& form) {
            form.reject();
            QString label;
            // Checked while the form is being left and again after EditStream has returned,
            // because either step could write to the task. The label tells which entry differs.
            EXPECT_FALSE(IsBDTChanged(before, label)) << stream << " " << label.toStdString();
        }));
        EXPECT_TRUE(test::recorder().shown.empty()) << stream;
        QString label;
        EXPECT_FALSE(IsBDTChanged(before, label)) << stream << " " << label.toStdString();
        EXPECT_TRUE(gCancelled) << stream;
    }
}

// ---------------------------------------------------------------------------
// Pickers and the order of the grids

TEST_F(FrmStrmTest, PickersFillTheirBoxesAndOkWritesTheChoices)
{
    QStringList kinds;
    // Plays the selection dialog for both pickers: the code says what is being asked for, Id takes
    // the choice, and clearing gCancelled marks it as accepted.
    test::recorder().onModal(QStringLiteral("frmSelec"), [&] {
        kinds << PickCodeText(gSelection.Code);
        gSelection.Id = PickCodeText(gSelection.Code) == QLatin1String("V") ? QStringLiteral("RHO") : QStringLiteral("N");
        gCancelled = false;
    });
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        QTest::mouseClick(Find<QPushButton>(form, QStringLiteral("cmdDens(0)")), Qt::LeftButton);
        EXPECT_EQ(Find<QLineEdit>(form, QStringLiteral("txtDens(0)"))->text(), QStringLiteral("RHO"));
        // Choosing a variable also ticks the density box and the option that belongs to it, so the
        // user need not do so first.
        EXPECT_TRUE(Find<QRadioButton>(form, QStringLiteral("optDens(0)"))->isChecked());
        EXPECT_TRUE(Find<QCheckBox>(form, QStringLiteral("chkDens"))->isChecked());
        // The signal stands for a click on the button in the type cell, column 2 of the flow row.
        emit form.rateGrid()->buttonClicked(0, 2);
        EXPECT_EQ(form.rateRow().At(0, 2), QStringLiteral("N"));
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        EXPECT_FALSE(form.isVisible());
    }));
    EXPECT_EQ(kinds, QStringList({"V", "TP"}));
    // The form shows the name RHO, while the task stores the variable's index.
    EXPECT_EQ(gTask.Density[1].Variable, 1);
    EXPECT_EQ(gTask.Streams.Type[1], QStringLiteral("N"));
}

TEST_F(FrmStrmTest, EnterInTheLastColumnGoesFromTheFlowToTheConcentrations)
{
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        form.rateGrid()->setFocus();
        form.rateGrid()->setCurrentCell(0, 5);
        // Column 5 is the last one of the flow row, so Enter has nowhere to go within it and moves
        // on to the next grid.
        QTest::keyClick(form.rateGrid()->paneOf(5), Qt::Key_Return);
        EXPECT_TRUE(form.concGrid()->isAncestorOf(form.focusWidget()) || form.focusWidget() == form.concGrid());
        EXPECT_EQ(form.concGrid()->currentColumn(), 2);
        // A material stream has no pipe: the concentrations lead back to the flow.
        form.concGrid()->setCurrentCell(0, 5);
        QTest::keyClick(form.concGrid()->paneOf(5), Qt::Key_Return);
        EXPECT_TRUE(form.rateGrid()->isAncestorOf(form.focusWidget()) || form.focusWidget() == form.rateGrid());
    }));
}

TEST_F(FrmStrmTest, TheCommentRefusesQuotes)
{
    gTask.Streams.Comment[1] = QStringLiteral("Meter out of order");
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        auto* comment = Find<QLineEdit>(form, QStringLiteral("txtComment"));
        EXPECT_TRUE(comment->isVisibleTo(&form));
        EXPECT_EQ(comment->text(), QStringLiteral("Meter out of order"));
        const int beeps = test::recorder().beeps;
        // Four keys are sent: a blank, a double quote, an x and a single quote. Both quotes are
        // dropped with a beep each, so " x" is added and two beeps are counted.
        QTest::keyClicks(comment, QStringLiteral(" \"x'"));
        EXPECT_EQ(comment->text(), QStringLiteral("Meter out of order x"));
        EXPECT_EQ(test::recorder().beeps, beeps + 2);
    }));
}

TEST_F(FrmStrmTest, DecliningTheClosingQuestionKeepsTheEditorAndTheTypedFlow)
{
    ASSERT_TRUE(Open(1, 3, [&](frmStrm& form) {
        form.rateGrid()->setFocus();
        form.rateGrid()->setCurrentCell(0, 3);
        test::TypeIntoGrid(form.rateGrid(), QStringLiteral("\b\b\b90"));
        // No means stay: the form remains visible, and the 90 typed before is kept in the task and
        // not rolled back.
        test::recorder().scriptAnswer(MsgAnswer::No);
        form.reject();
        EXPECT_TRUE(form.isVisible());
        EXPECT_DOUBLE_EQ(gTask.Streams.MeasuredValue[1], 90);
    }));
    // A single message, although Open hides the form afterwards: leaving by hiding asks no further
    // question.
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("«132»: S1"));
}

TEST_F(FrmStrmTest, OkAfterACancelledPickerStillReportsAcceptance)
{
    // The picker leaves the shared gCancelled set. OK has to clear it, or the accepted edit would
    // be reported as cancelled.
    test::recorder().onModal(QStringLiteral("frmSelec"), [] { gCancelled = true; });
    bool accepted = false;
    // Registers the form by itself instead of using Open, whose result is also true for a form
    // that was merely shown. Here the return value of EditStream is the point.
    test::recorder().onModal(QStringLiteral("frmStrm"), [&] {
        frmStrm form;
        test::RunEditor(form, [&] {
            emit form.rateGrid()->buttonClicked(0, 2);
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
        });
    });
    // The arguments are those that Open would pass for stream 1: name, type, flow as text, index,
    // mode and tolerance.
    accepted = EditStream(QStringLiteral("S1"), QStringLiteral("M"), QStringLiteral("100"), 1, 3, 2);
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(gCancelled);
}
