// Accessories > User equations > Model on the open example: the token panel's
// density button opens the program's own density dialog, and the call it
// builds lands in the equation text. The HTC unit dialog opens by its name.
#include "program_forms_fixture.h"

#include "core/messages/dialog_requests.h"
#include "core/messages/form_registry.h"
#include "core/messages/message_service.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"
#include "ui/equations/selection/selection_request.h"
#include "ui/equations/ude/token_panel.h"
#include "ui/equations/ude/user_equation_editor.h"
#include "ui/main/window/program_start.h"

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <deque>
#include <map>

using namespace voran;

namespace {

using test::recorder;

class EquationDialogsTest : public test::ProgramFormsWindowTest {
protected:
    static void Click(QWidget& form, const char* name)
    {
        auto* b = form.findChild<QPushButton*>(QLatin1String(name));
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

}  // namespace

TEST_F(EquationDialogsTest, TheDensityButtonInsertsTheCallOfTheDensityDialog)
{
    // The example measures no temperature or pressure: one of each joins it.
    gTask.Temperatures.Count += 1;
    gTask.Pressures.Count += 1;
    ResizeModelArrays();
    const QString t = QStringLiteral("TFEED");
    const QString p = QStringLiteral("PFEED");
    gTask.Temperatures.Name[gTask.Temperatures.Count] = t;
    gTask.Pressures.Name[gTask.Pressures.Count] = p;
    std::deque<QString> picks = {QStringLiteral("H2O(T,P)"), t, p};
    QStringList asked;
    recorder().onModal(QStringLiteral("frmSelec"), [&picks, &asked] {
        asked.append(PickCodeText(gSelection.Code));
        if (picks.empty())
            return;
        gSelection.Id = picks.front();
        picks.pop_front();
        gCancelled = false;
    });
    OpenRegistered("frmDens", [](QWidget& dialog) {
        for (const char* b : {"cmdF", "cmdT", "cmdP", "cmdOK"})
            Click(dialog, b);
    });
    QString text;
    OpenRegistered("frmUDE", [&text](QWidget& editor) {
        auto* ude = qobject_cast<frmUDE*>(&editor);
        ASSERT_NE(ude, nullptr);
        ude->cmdAdd_Click();
        Click(*ude->tokenPanel(), "cmdD");
        text = ude->findChild<QPlainTextEdit*>(QStringLiteral("txtCode"))->toPlainText();
        recorder().scriptAnswer(MsgAnswer::Yes);
        ude->reject();
    });
    item("mnuAccessoriesUE", 2)->setEnabled(true);
    item("mnuAccessoriesUE", 2)->trigger();
    EXPECT_EQ(text, QStringLiteral("[WD3<") + t + u':' + p + QStringLiteral(">]"));
    EXPECT_EQ(asked, QStringList({"PM", "T*", "P*"}));
}

TEST_F(EquationDialogsTest, TheHtcUnitDialogOpensByItsNameAndAnswersInTheRequest)
{
    // As an editor of export tags asks for the unit of a heat-transfer coefficient.
    gSelection = SelectionRequest {};
    gSelection.Id = QStringLiteral("KW/M^2/K");
    OpenRegistered("frmHTC", [](QWidget& dialog) {
        auto* time = dialog.findChild<QComboBox*>(QStringLiteral("cboTime"));
        ASSERT_NE(time, nullptr);
        time->setCurrentIndex(time->findText(QStringLiteral("H")));
        emit time->activated(time->currentIndex());
        Click(dialog, "cmdOK");
    });
    messages().showModal(QStringLiteral("frmHTC"));
    EXPECT_FALSE(gCancelled);
    EXPECT_EQ(gSelection.Id, "KJ/H/M^2/K");
}
