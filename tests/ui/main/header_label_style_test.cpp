// Grid headings in columns narrower than their text: the program's style
// starts them at the column's left edge and ends them in an ellipsis, where
// the platform's style centres them and cuts off both ends.
#include "ui/main/header_label_style.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace voran;

namespace {

struct DrawnLabel {
    QString text;
    Qt::Alignment alignment;
};

// Records the labels the style draws.
template <class Base>
class Recording : public Base {
public:
    using Base::Base;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole role = QPalette::NoRole) const override
    {
        labels.append({text, Qt::Alignment(flags)});
        Base::drawItemText(painter, rect, flags, palette, enabled, text, role);
    }
    mutable QList<DrawnLabel> labels;
};

// Draws a grid whose first column is too narrow for its heading and whose
// second is wide enough, and returns the labels drawn.
template <class Style>
QList<DrawnLabel> DrawHeadings(Style* style)
{
    QTableWidget grid(1, 2);
    grid.setStyle(style);
    grid.horizontalHeader()->setStyle(style);
    grid.setHorizontalHeaderLabels({QStringLiteral("Pre-processing function"), QStringLiteral("ID")});
    grid.setColumnWidth(0, grid.fontMetrics().horizontalAdvance(QStringLiteral("Pre-processing")));
    grid.setColumnWidth(1, 200);
    grid.resize(500, 200);
    grid.show();
    grid.horizontalHeader()->grab();
    return style->labels;
}

const DrawnLabel* Find(const QList<DrawnLabel>& labels, const QString& start)
{
    for (const DrawnLabel& l : labels)
        if (l.text.startsWith(start))
            return &l;
    return nullptr;
}

}  // namespace

TEST(HeaderLabelStyle, ANarrowColumnShowsHowItsHeadingStarts)
{
    Recording<HeaderLabelStyle> style(QApplication::style()->name());
    const QList<DrawnLabel> labels = DrawHeadings(&style);
    const DrawnLabel* narrow = Find(labels, QStringLiteral("Pre"));
    ASSERT_NE(narrow, nullptr);
    EXPECT_TRUE(narrow->text.endsWith(QChar(0x2026))) << narrow->text.toStdString();
    EXPECT_TRUE(narrow->alignment & Qt::AlignLeft);
    const DrawnLabel* wide = Find(labels, QStringLiteral("ID"));
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->text, QStringLiteral("ID"));
    EXPECT_TRUE(wide->alignment & Qt::AlignHCenter);

    // The platform's style alone centres the whole heading, which the
    // column cuts at both ends.
    Recording<QProxyStyle> plain(QApplication::style()->name());
    const QList<DrawnLabel> platform = DrawHeadings(&plain);
    const DrawnLabel* clipped = Find(platform, QStringLiteral("Pre"));
    ASSERT_NE(clipped, nullptr);
    EXPECT_EQ(clipped->text, QStringLiteral("Pre-processing function"));
    EXPECT_TRUE(clipped->alignment & Qt::AlignHCenter);
}
