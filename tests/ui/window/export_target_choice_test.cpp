// Task > Export target: the picker of the registered export targets opens
// over the main window; the target taken becomes the task's and names the
// item, and the empty row offered beside a chosen target takes it away.
#include "program_forms_fixture.h"

#include "core/messages/language_texts.h"
#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "ui/equations/item_picker.h"
#include "ui/main/window/main_menu_tree.h"

#include <QTreeWidget>

using namespace voran;

namespace {

using test::recorder;

class ExportTargetChoice : public test::ProgramFormsWindowTest {
protected:
    void SetUp() override
    {
        test::ProgramFormsWindowTest::SetUp();
        ++gSources.Count;
        ResizeSourceTableArrays();
        SourceTableEntry& e = gSources[gSources.Count];
        e.ID = QStringLiteral("PLANTDB");
        e.SRC = source_kind::kMySql;
        e.CNN = QStringLiteral("plant");
        e.SRV = QStringLiteral("127.0.0.1");
        e.VTAB = QStringLiteral("VALS");
        ASSERT_EQ(SaveSourceRecord(gSources.Count, QString()), 0);
        ASSERT_TRUE(AddTargetFromSource(gSources.Count));
        ASSERT_EQ(SaveTargetRecord(gTargets.Count, false), 0);
        // The picker itself opens, as the program opens it.
        OpenRegistered("frmSelec", [this](QWidget& shown) { answer(shown); });
    }
    void TearDown() override
    {
        DeleteTargetRecord(QStringLiteral("PLANTDB"), false);
        DeleteSourceRecord(QStringLiteral("PLANTDB"));
        EmptySourceTable();
        EmptyTargetTable();
        test::ProgramFormsWindowTest::TearDown();
    }
    // Takes the row whose ID is `take_` and remembers the rows offered.
    void answer(QWidget& shown)
    {
        auto* picker = qobject_cast<frmSelec*>(&shown);
        ASSERT_NE(picker, nullptr) << shown.objectName().toStdString();
        offered_.clear();
        QTreeWidget* list = picker->list();
        for (int r = 0; r < list->topLevelItemCount(); ++r) {
            offered_ << list->topLevelItem(r)->text(0);
            if (list->topLevelItem(r)->text(0).trimmed() == take_)
                list->setCurrentItem(list->topLevelItem(r));
        }
        test::SaveScreenShot(take_.isEmpty() ? "export_target_picker_none" : "export_target_picker", &shown);
        picker->TakeItem();
    }
    QString caption() { return item(QStringLiteral("mnuTask"), menu::kTaskExportTarget)->text(); }

    QString take_;
    QStringList offered_;
};

TEST_F(ExportTargetChoice, TheTargetTakenIsTheTasksAndNamesTheItem)
{
    window->resize(1100, 760);
    window->show();
    gTask.Target.clear();
    window->SetExportTargetCaption();
    EXPECT_EQ(caption(), GetText(2137) + QStringLiteral(" [") + GetText(2138) + QLatin1Char(']'));
    take_ = QStringLiteral("PLANTDB");
    item(QStringLiteral("mnuTask"), menu::kTaskExportTarget)->trigger();
    EXPECT_TRUE(offered_.contains(QStringLiteral("PLANTDB"))) << offered_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gTask.Target, QStringLiteral("PLANTDB"));
    EXPECT_EQ(caption(), GetText(2137) + QStringLiteral(" [PLANTDB]"));
    EXPECT_TRUE(gAppState.TaskModified);

    // Beside a chosen target the empty row is offered: it takes it away.
    take_.clear();
    item(QStringLiteral("mnuTask"), menu::kTaskExportTarget)->trigger();
    EXPECT_TRUE(offered_.contains(QString())) << offered_.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(gTask.Target, QString());
    EXPECT_EQ(caption(), GetText(2137) + QStringLiteral(" [") + GetText(2138) + QLatin1Char(']'));
    for (const MessageRequest& m : recorder().shown)
        ADD_FAILURE() << m.text.toStdString();
}

}  // namespace
