#include "support/test_env.h"
#include "ui/main/list_controls.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>

using namespace voran;

TEST(ListWidgetControl, FillsFindsAndReadsTheSelection)
{
    QListWidget widget;
    ListWidgetControl list(&widget);
    FillListTwoColumns(list, {"T1", "LONGKEY1"}, 6, {"Inlet", "Inlet"});
    ASSERT_EQ(widget.count(), 2);
    EXPECT_EQ(widget.item(0)->text(), "T1   Inlet");
    EXPECT_EQ(widget.item(1)->text(), "LONGKEY1et");

    FillListFromArray(list, {"a", "abc", "", "x", "y", "z"});
    EXPECT_EQ(FindListItem(" ABC ", list), 1);
    EXPECT_EQ(FindListItem("", list), -1);
    EXPECT_EQ(FindListItemLike("?B*", list), 1);

    int first = 0, count = 0;
    widget.setSelectionMode(QAbstractItemView::ExtendedSelection);
    EXPECT_FALSE(GetListSelection(&list, first, count));
    widget.item(5)->setSelected(true);
    widget.item(2)->setSelected(true);
    EXPECT_TRUE(GetListSelection(&list, first, count));
    EXPECT_EQ(first, 2);
    EXPECT_EQ(count, 2);

    widget.setSelectionMode(QAbstractItemView::MultiSelection);
    widget.setCurrentRow(4, QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(GetListSelection(&list, first, count));
    EXPECT_EQ(first, 4);
    EXPECT_EQ(count, 1);
}

TEST(ComboBoxControl, KeepsItemData)
{
    QComboBox widget;
    ComboBoxControl combo(&widget);
    Table2D<QString> table(2, 1);
    const char* rows[][2] = {{"Water", "7"}, {"Steam", "-12"}, {"Ice", "40000"}};
    for (int i = 0; i < 3; ++i) {
        table(i, 0) = rows[i][0];
        table(i, 1) = rows[i][1];
    }
    EXPECT_TRUE(FillListWithItemData(combo, table, 0, 1));
    ASSERT_EQ(widget.count(), 3);
    EXPECT_EQ(FindItemDataIndex(-12, combo), 1);
    EXPECT_EQ(FindListItemData("40000", combo), 2);
    widget.setCurrentIndex(2);
    EXPECT_TRUE(combo.isSelected(2));
    EXPECT_FALSE(combo.isSelected(1));
    AddItemsToList(combo, QVariant(QStringLiteral("Fog")), false);
    EXPECT_EQ(widget.itemText(3), "Fog");
}

TEST(OptionButtons, SelectEnabledOptionWrapsToTheLast)
{
    QWidget parent;
    QButtonGroup group;
    QList<QAbstractButton*> buttons;
    for (int i = 0; i < 3; ++i) {
        auto* b = new QRadioButton(&parent);
        group.addButton(b, i);
        buttons.append(b);
    }
    buttons[0]->setChecked(true);
    buttons[0]->setEnabled(false);
    buttons[1]->setEnabled(false);
    EXPECT_EQ(GetSelectedOptionIndex(buttons), 0);
    SelectEnabledOption(buttons);
    EXPECT_EQ(GetSelectedOptionIndex(buttons), 2);
    EXPECT_FALSE(buttons[0]->isChecked());

    // Every button disabled: the round ends on the button it started from.
    buttons[2]->setEnabled(false);
    SelectEnabledOption(buttons);
    EXPECT_EQ(GetSelectedOptionIndex(buttons), 2);
}
