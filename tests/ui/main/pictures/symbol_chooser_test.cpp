// The symbol chooser: its list, the symbol it selects for the number or
// name it is given, the three previews and its answers.
#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/task/table.h"
#include "support/test_env.h"
#include "ui/main/flowsheet/colours.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/pictures/symbol_chooser.h"
#include "ui/main/symbols/equipment_symbols.h"

#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

#include <algorithm>

using namespace voran;

namespace {

class FrmPictTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEdit = EditContext{};
        test::recorder().clear();
    }
    void TearDown() override { gEdit = EditContext{}; }
    static QListWidget* list(frmPict& form) { return form.findChild<QListWidget*>(QStringLiteral("lstImage")); }
    static QString symbolName(int number)
    {
        Table2D<QString> table;
        ListEquipmentSymbols(table);
        return table(number, 1);
    }
};

TEST_F(FrmPictTest, NoneComesFirstThenTheSymbolsSortedByName)
{
    frmPict form;
    QListWidget* l = list(form);
    ASSERT_EQ(l->count(), kEquipmentSymbolCount + 1);
    EXPECT_EQ(l->item(0)->text(), NoneChooserItem());
    QStringList names;
    for (int i = 1; i < l->count(); ++i) {
        names << l->item(i)->text();
        const int number = l->item(i)->data(Qt::UserRole).toInt();
        EXPECT_EQ(symbolName(number), l->item(i)->text());
    }
    QStringList sorted = names;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
}

TEST_F(FrmPictTest, TheGivenNameOrNumberIsSelectedAndAnUnknownNameSelectsTheFirstSymbol)
{
    {
        gEdit.Code = QStringLiteral("No such symbol");
        frmPict form;
        EXPECT_EQ(list(form)->currentRow(), 1);
        EXPECT_EQ(gEdit.Kind, list(form)->item(1)->data(Qt::UserRole).toInt());
        EXPECT_EQ(form.chosenNumber(), gEdit.Kind);
    }
    {
        gEdit = EditContext{};
        gEdit.Code = symbolName(7).toLower();
        frmPict form;
        EXPECT_EQ(form.chosenName(), symbolName(7));
        EXPECT_EQ(gEdit.Kind, 7);
    }
    {
        gEdit = EditContext{};
        gEdit.Kind = 12;
        gEdit.Code = QStringLiteral("stale");
        frmPict form;
        EXPECT_EQ(form.chosenNumber(), 12);
        EXPECT_EQ(gEdit.Code, symbolName(12));
    }
}

TEST_F(FrmPictTest, ThePreviewsDrawTheSymbolInThreeDottedBlueFrames)
{
    gEdit.Kind = 3;
    frmPict form;
    const QList<Figure> boxes = form.preview().figures(Figure::Kind::Box);
    ASSERT_GE(boxes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const Figure& frame = boxes.at(boxes.size() - 3 + i);
        const QRectF& r = frmPict::kPreviewFrames[i];
        EXPECT_EQ(frame.points, QPolygonF({r.topLeft(), r.bottomRight()})) << i;
        EXPECT_EQ(frame.stroke, (Stroke{WinRgb(0, 0, 255), 1, LineStyle::Dot})) << i;
        EXPECT_EQ(frame.fill.Style, FillStyle::Transparent) << i;
    }
    // The symbol itself lies inside each frame.
    const QList<Figure> lines = form.preview().figures(Figure::Kind::Line);
    for (const QRectF& r : frmPict::kPreviewFrames) {
        const bool inside = std::any_of(lines.begin(), lines.end(), [&r](const Figure& f) {
            return r.adjusted(-1, -1, 1, 1).contains(f.points[0]) && r.adjusted(-1, -1, 1, 1).contains(f.points[1]);
        });
        EXPECT_TRUE(inside) << r.x() << "," << r.y();
    }
    // The none item clears the surface only.
    list(form)->setCurrentRow(0);
    EXPECT_EQ(form.preview().figures().size(), 1);
    EXPECT_EQ(form.preview().figures().front().kind, Figure::Kind::Clear);
}

TEST_F(FrmPictTest, OkAnswersNameAndNumberAndCloseAnswersNothing)
{
    gEdit.Kind = 5;
    {
        frmPict form;
        list(form)->setCurrentRow(3);
        const QString name = list(form)->item(3)->text();
        const int number = list(form)->item(3)->data(Qt::UserRole).toInt();
        form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(gEdit.Code, name);
        EXPECT_EQ(gEdit.Kind, number);
    }
    {
        frmPict form;
        list(form)->setCurrentRow(0);
        form.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        EXPECT_EQ(gEdit.Code, NoneChooserItem());
        EXPECT_EQ(gEdit.Kind, 0);
    }
    {
        frmPict form;
        form.findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
        EXPECT_TRUE(gEdit.Code.isEmpty());
        EXPECT_EQ(gEdit.Kind, 0);
    }
}

}  // namespace
