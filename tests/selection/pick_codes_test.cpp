// The request codes of the item pickers: every code reads back as its text,
// the kind table names every code of the single-item picker, and a text that
// is no code asks the picker exactly as it did as text.
#include "selection/selection_fixture.h"
#include "ui/equations/selection/pick_codes.h"
#include "ui/equations/selection/pick_list.h"

#include <gtest/gtest.h>

#include <QSet>

using namespace voran;

namespace {

SelectionRequest Request(const QString& kind)
{
    SelectionRequest r;
    r.Code = ParsePickCode(kind);
    return r;
}

}  // namespace

TEST(PickCodesTest, EveryCodeReadsBack)
{
    const QList<PickCode> codes = AllPickCodes();
    EXPECT_EQ(codes.size(), 159);
    QSet<QString> texts;
    for (const PickCode code : codes) {
        const QString& text = PickCodeText(code);
        SCOPED_TRACE(text.toStdString());
        EXPECT_FALSE(text.isEmpty());
        EXPECT_EQ(ParsePickCode(text), code);
        texts.insert(text);
    }
    EXPECT_EQ(texts.size(), codes.size());
    EXPECT_FALSE(codes.contains(PickCode::None));
    EXPECT_TRUE(PickCodeText(PickCode::None).isEmpty());
}

TEST(PickCodesTest, TextsAndCodes)
{
    const struct {
        const char* text;
        PickCode code;
    } cases[] = {
        {"T", PickCode::T},
        {"T*", PickCode::TStar},
        {"T~", PickCode::TTilde},
        {"MF+M", PickCode::MFPlusM},
        {"MFU+MLFU*", PickCode::MFUPlusMLFUStar},
        {"F-", PickCode::FMinus},
        {"SQL-", PickCode::SQLMinus},
        {"DS+", PickCode::DSPlus},
        {"VID2", PickCode::VID2},
        {"QMINU", PickCode::QMINU},
        {"MTAG", PickCode::MTAG},
        {"TCH", PickCode::TCH},
        // Codes compare exactly: no other letter case, no blanks, no marks added.
        {"t", PickCode::None},
        {" T", PickCode::None},
        {"T**", PickCode::None},
        {"TH1~", PickCode::None},
        {"NU", PickCode::None},
        {"NOSUCH", PickCode::None},
        {"", PickCode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParsePickCode(QString::fromLatin1(c.text)), c.code);
    }
}

// The kind table names every code but those of the several-items picker.
TEST(PickCodesTest, TheKindTableNamesEverySingleItemCode)
{
    const QList<PickCode> table = PickKindCodes();
    for (const PickCode code : AllPickCodes()) {
        SCOPED_TRACE(PickCodeText(code).toStdString());
        const bool several = code == PickCode::MTAG || code == PickCode::TCH;
        EXPECT_EQ(table.contains(code), !several);
        EXPECT_EQ(FindPickKind(code) != nullptr, !several);
        if (!several) {
            EXPECT_EQ(FindPickKind(code)->code, code);
        }
    }
    EXPECT_EQ(table.size(), AllPickCodes().size() - 2);
    EXPECT_EQ(FindPickKind(PickCode::None), nullptr);
}

TEST(PickCodesTest, KindsAndTheirLists)
{
    const struct {
        Kind kind;
        PickCode code;
    } cases[] = {
        {Kind::S, PickCode::S},   {Kind::MF, PickCode::MF}, {Kind::HF, PickCode::HF}, {Kind::C, PickCode::C},
        {Kind::N, PickCode::N},   {Kind::T, PickCode::T},   {Kind::EPS, PickCode::EPS}, {Kind::V, PickCode::V},
        {Kind::NR, PickCode::NR}, {Kind::UF, PickCode::UF}, {Kind::None, PickCode::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KindCode(c.kind).toStdString());
        EXPECT_EQ(PickCodeOfKind(c.kind), c.code);
        EXPECT_EQ(KindOfPickCode(c.code), c.kind);
    }
    EXPECT_EQ(KindOfPickCode(PickCode::MFPlus), Kind::None);
    EXPECT_EQ(KindOfPickCode(PickCode::MTAG), Kind::None);
}

class PickCodesListTest : public ::testing::Test {
protected:
    void SetUp() override { test::BuildSelectionFixture(); }
};

// A caller that reads an unknown text asks with PickCode::None, whose text is
// empty: the picker takes the same branch as for the unknown text itself.
TEST_F(PickCodesListTest, AnUnknownCodeAsksAsBefore)
{
    const SelectionRequest none = Request(PickCodeText(PickCode::None));
    const PickList asked = BuildPickList(none);
    for (const char* text : {"NOSUCH", "NU", "RU", "t"}) {
        SCOPED_TRACE(text);
        const SelectionRequest before = Request(QString::fromLatin1(text));
        const PickList list = BuildPickList(before);
        EXPECT_EQ(list.code, PickCode::None);
        EXPECT_EQ(list.kind, nullptr);
        EXPECT_TRUE(list.empty);
        EXPECT_EQ(asked.kind, list.kind);
        EXPECT_EQ(asked.empty, list.empty);
        EXPECT_EQ(asked.widths, list.widths);
        EXPECT_EQ(EmptyListMessage(none), EmptyListMessage(before));
        EXPECT_EQ(EmptyListTitle(none), EmptyListTitle(before));
        EXPECT_EQ(PickerCaption(none), PickerCaption(before));
    }
}
