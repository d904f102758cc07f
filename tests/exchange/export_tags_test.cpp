#include "exchange/export_tags.h"

#include "support/qt_print.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(ExportTags, SplitTagAndUnit)
{
    const struct {
        const char* text;
        const char* defaultUnit;
        bool tagWithoutUnit;
        const char* tag;
        const char* unit;
    } cases[] = {
        {"FI101[t/h]", "", false, "FI101", "T/H"},
        {" FI101 [ t/h ] rest", "", false, "FI101", "T/H"},
        {"FI101", "KG/H", false, "", ""},
        {"FI101", "kg/h", true, "FI101", "KG/H"},
        {"FI101[]", "", true, "FI101", ""},
        {"FI101[]", "", false, "", ""},
        {"FI101[]", "c", false, "FI101", "C"},
        {"FI101[", "", false, "", ""},
        {"FI101[", "bar", true, "FI101", "BAR"},
        {"FI101[kpa", "", false, "FI101", "KPA"},
        {"[kpa]", "", true, "", ""},
        {"   ", "T/H", true, "", ""},
        {"A:B[%]", "", false, "A:B", "%"},
    };
    for (const auto& c : cases) {
        QString tag = QStringLiteral("old"), unit = QStringLiteral("old");
        SplitTagAndUnit(QString::fromLatin1(c.text), QString::fromLatin1(c.defaultUnit), tag, unit, c.tagWithoutUnit);
        EXPECT_EQ(tag, QString::fromLatin1(c.tag)) << c.text << " " << c.tagWithoutUnit;
        EXPECT_EQ(unit, QString::fromLatin1(c.unit)) << c.text << " " << c.tagWithoutUnit;
    }
}

}  // namespace
}  // namespace voran
