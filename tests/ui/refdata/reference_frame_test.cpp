// The frame of the reference editors on a small form of the test's own, whose
// records live in memory: record states, the key conflict, the question before
// a renamed record is created, the neighbour selected after a delete, the
// questions of Delete and Exit, and the edit row over the columns.

#include "core/messages/language_texts.h"
#include "refdata/ui/reference_forms.h"
#include "support/form_controls.h"
#include "support/test_env.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace voran {
namespace {

using test::Control;
using test::recorder;

// Records of a name, a code and a number (fields 0 to 2; the key is field 0).
class frmTest : public ReferenceEditor {
public:
    explicit frmTest(RowTable records) : ReferenceEditor(QStringLiteral("frmTest")), records_(std::move(records))
    {
        list_ = new EditRowList(QStringLiteral("lvwTest"), QStringLiteral("txtTest"), 0, this);
        list_->setColumns({QStringLiteral("Name"), QStringLiteral("Code"), QStringLiteral("Number")});
        list_->setTitle(QStringLiteral("Records"));
        // Fields 0 to 2 form the edit row with field 0 as the key. The last argument marks field 2
        // as a number, which is why a typed "1,5" reaches the record as "1.5".
        addRow(list_, EditRowFields{0, 2, 0}, {2});
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(list_, 1);
        layout->addLayout(buttonColumn());
        LoadForm(0);
        list_->setTable(records_);
        // Positions count from 1, while records_ counts from 0; the overrides below subtract 1 for
        // that reason.
        list_->selectPosition(1);
        list_->fillFieldsFromSelection();
        setActiveRow(0);
    }

    // Public so that tests can compare the stored records, and the keys passed to each kind of
    // save, with what the list shows.
    RowTable records_;
    QStringList created, changed;

protected:
    // Every record passes, so a refusal seen in these tests comes from the frame itself.
    bool IsRecordOK(int, const QStringList&) override { return true; }
    RowSave SaveNew(int, const QStringList& values) override
    {
        created << values[0];
        records_ << values;
        return RowSave::Saved;
    }
    RowSave SaveChanged(int, const QStringList& values, const QStringList&) override
    {
        changed << values[0];
        records_[list_->selectedPosition() - 1] = values;
        return RowSave::Saved;
    }
    // The list is rebuilt from the records and the saved one found again by its key, since a new
    // record sits at the end and not at the old selection. Refilling the edit row leaves it equal
    // to the stored record, with no pending change.
    void AfterSave(int, bool, const QStringList& values) override
    {
        list_->setTable(records_);
        list_->selectByText(values[0]);
        list_->fillFieldsFromSelection();
    }
    // Just the record goes here. The list still shows it until Reread loads the table again, and
    // choosing the next selection is left to the frame.
    bool DeleteRecord(int, const QStringList&) override
    {
        records_.removeAt(list_->selectedPosition() - 1);
        return true;
    }
    void Reread(int) override { list_->setTable(records_); }

private:
    EditRowList* list_;
};

RowTable fourRecords()
{
    return {{"Argon", "A", "1"}, {"Boron", "B", "2"}, {"Carbon", "C", "3"}, {"Neon", "N", "4"}};
}

void Type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

class ReferenceFrame : public ::testing::Test {
protected:
    // The recorder is shared between tests, so messages left by an earlier one would upset the
    // counts and at(0) checks.
    void SetUp() override { recorder().clear(); }
    QLineEdit* field(QWidget& form, int i) { return Control<QLineEdit>(form, QStringLiteral("txtTest_%1").arg(i)); }
    // Reads the selected list row, not the edit row; the two can differ while a change is unsaved.
    QString shownName(frmTest& form) { return form.rowList(0)->selectedTexts().value(0); }
};

// Keys are compared without regard to case. "ARGON" over Argon therefore counts as unchanged and
// saves nothing, while "carbon" clashes with the Carbon of another row, for Save and New alike.
TEST_F(ReferenceFrame, ACaseOnlyChangeIsNoChangeAndATakenKeyIsRefused)
{
    frmTest form(fourRecords());
    Type(field(form, 0), QStringLiteral("ARGON"));
    form.Command1_Click(ReferenceEditor::kSave);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_TRUE(form.changed.isEmpty() && form.created.isEmpty());
    for (auto command : {ReferenceEditor::kSave, ReferenceEditor::kNew}) {
        Type(field(form, 0), QStringLiteral("carbon"));
        form.Command1_Click(command);
        ASSERT_EQ(recorder().shown.size(), 1u);
        EXPECT_EQ(recorder().shown[0].text, "'carbon' " + GetText(426) + "\r\n" + GetText(273));
        // Cleared in each pass, so that the count of one message holds for New as well as for
        // Save.
        recorder().clear();
    }
    EXPECT_TRUE(form.changed.isEmpty() && form.created.isEmpty());
    // Another field with the same key saves the record as changed; "1,5" is kept as 1.5.
    Type(field(form, 0), QStringLiteral("Argon"));
    Type(field(form, 2), QStringLiteral("1,5"));
    form.Command1_Click(ReferenceEditor::kSave);
    // One entry: the refused attempts above never reached SaveChanged.
    EXPECT_EQ(form.changed, QStringList({"Argon"}));
    EXPECT_EQ(form.records_[0][2], "1.5");
}

TEST_F(ReferenceFrame, ARenamedRecordIsCreatedAfterTheQuestion)
{
    frmTest form(fourRecords());
    Type(field(form, 0), QStringLiteral("Xenon"));
    // After No the typed name stays in the edit row, so the second Save puts the same question
    // again without any retyping.
    recorder().scriptAnswer(MsgAnswer::No);
    form.Command1_Click(ReferenceEditor::kSave);
    ASSERT_EQ(recorder().shown.size(), 1u);
    EXPECT_EQ(recorder().shown[0].text, "Create new record 'Xenon' ?");
    EXPECT_TRUE(form.created.isEmpty());
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kSave);
    EXPECT_EQ(form.created, QStringList({"Xenon"}));
    // Saving under a new key adds a record and leaves the old one: four become five, and Argon is
    // still first.
    EXPECT_EQ(form.records_.size(), 5);
    EXPECT_EQ(form.records_[0][0], "Argon");
    EXPECT_EQ(shownName(form), "Xenon");
    // New with a new key creates it without asking.
    recorder().clear();
    Type(field(form, 0), QStringLiteral("Krypton"));
    form.Command1_Click(ReferenceEditor::kNew);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_EQ(form.created, QStringList({"Xenon", "Krypton"}));
}

// The selection keeps its position after a delete, or moves up if the last row went. Boron at 2 of
// 4 gives way to Carbon, now at 2; deleting Neon at 3 of 3 selects Carbon again. Two more deletes,
// Carbon and Argon, empty the list.
TEST_F(ReferenceFrame, DeleteAsksAndSelectsTheNeighbour)
{
    frmTest form(fourRecords());
    form.rowList(0)->selectPosition(2);
    recorder().scriptAnswer(MsgAnswer::No);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(recorder().shown.at(0).text, GetText(9712).arg("Boron"));
    EXPECT_EQ(form.records_.size(), 4);
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(form.records_.size(), 3);
    EXPECT_EQ(shownName(form), "Carbon");
    EXPECT_EQ(field(form, 0)->text(), "Carbon");
    form.rowList(0)->selectPosition(3);
    recorder().scriptAnswer(MsgAnswer::Yes);
    form.Command1_Click(ReferenceEditor::kDelete);
    EXPECT_EQ(shownName(form), "Carbon");
    for (int i = 0; i < 2; ++i) {
        recorder().scriptAnswer(MsgAnswer::Yes);
        form.Command1_Click(ReferenceEditor::kDelete);
    }
    EXPECT_TRUE(form.rowList(0)->isEmpty());
    EXPECT_EQ(field(form, 0)->text(), "");
    // With no row left there is nothing to delete, so the edit row is blank and the button
    // disabled.
    EXPECT_FALSE(form.button(ReferenceEditor::kDelete)->isEnabled());
}

TEST_F(ReferenceFrame, ExitAsksOnlyWhenTheEditRowHoldsChanges)
{
    frmTest form(fourRecords());
    form.show();
    Type(field(form, 1), QStringLiteral("changed"));
    recorder().scriptAnswer(MsgAnswer::No);
    form.Command1_Click(ReferenceEditor::kExit);
    EXPECT_EQ(recorder().shown.at(0).text, GetText(9713));
    EXPECT_TRUE(form.isVisible());
    // Refilling from the selected row throws away the typed text, so the next Exit finds no
    // changes and closes without asking.
    form.rowList(0)->fillFieldsFromSelection();
    recorder().clear();
    form.Command1_Click(ReferenceEditor::kExit);
    EXPECT_TRUE(recorder().shown.empty());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(ReferenceFrame, TheEditRowLiesOverTheColumnsAndEnterAndTheArrowsMoveAlong)
{
    frmTest form(fourRecords());
    form.resize(500, 300);
    form.show();
    // The pending layout events must run first, or the positions compared below would not be
    // final.
    QApplication::processEvents();
    QTreeWidget* list = Control<QTreeWidget>(form, "lvwTest");
    for (int i = 0; i < 3; ++i) {
        // The header section and the edit field have different parents, so both left edges are
        // mapped to the form before they are compared.
        const QPoint column = list->viewport()->mapTo(&form, QPoint(list->header()->sectionViewportPosition(i), 0));
        const QPoint box = field(form, i)->mapTo(&form, QPoint(0, 0));
        EXPECT_EQ(box.x(), column.x()) << i;
        EXPECT_EQ(field(form, i)->width(), list->columnWidth(i)) << i;
    }
    // Movement wraps at both ends: Enter on the last field goes to the first, Left on the first to
    // the last, and Right on the last to the first.
    field(form, 2)->setFocus();
    QTest::keyClick(field(form, 2), Qt::Key_Return);
    EXPECT_TRUE(field(form, 0)->hasFocus());
    QTest::keyClick(field(form, 0), Qt::Key_Left);
    EXPECT_TRUE(field(form, 2)->hasFocus());
    QTest::keyClick(field(form, 2), Qt::Key_Right);
    EXPECT_TRUE(field(form, 0)->hasFocus());
    // With Shift held the arrow stays with the line edit, where it extends the text selection, so
    // the focus must not move.
    QTest::keyClick(field(form, 0), Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_TRUE(field(form, 0)->hasFocus());
}

}  // namespace
}  // namespace voran
