// The symbol catalogue and its one entry point: names, the table for the
// choosers, and what each kind of number draws.
#include "core/config/app_state.h"
#include "ui/main/flowsheet/canvas.h"
#include "ui/main/symbols/equipment_symbols.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

// Sets the logged-in user's language for one test.
class UserLanguage {
public:
    explicit UserLanguage(int language)
        : kept_(gUser.Language)
    {
        gUser.Language = language;
    }
    ~UserLanguage() { gUser.Language = kept_; }

private:
    int kept_;
};

Table2D<QString> Catalogue(int language)
{
    UserLanguage user(language);
    Table2D<QString> table;
    ListEquipmentSymbols(table);
    return table;
}

}  // namespace

TEST(EquipmentSymbolCatalogue, TableHasRowsZeroToFiftyOneInTheUsersLanguage)
{
    const Table2D<QString> english = Catalogue(0);
    ASSERT_EQ(english.Upper1(), 51);
    ASSERT_EQ(english.Upper2(), 1);
    EXPECT_EQ(english(0, 0), QString());
    EXPECT_EQ(english(0, 1), QString());
    EXPECT_EQ(english(7, 0), QStringLiteral(" 7"));
    EXPECT_EQ(english(51, 0), QStringLiteral(" 51"));
    EXPECT_EQ(english(1, 1), QStringLiteral("Water cooler"));
    EXPECT_EQ(english(10, 1), QStringLiteral("Mixer"));
    EXPECT_EQ(english(13, 1), QStringLiteral("Positive displacement centrifugal pump or compressor"));
    EXPECT_EQ(english(51, 1), QStringLiteral("Nuclear equipment"));

    // Czech for language 1, byte for byte in UTF-8.
    const Table2D<QString> czech = Catalogue(1);
    ASSERT_EQ(czech.Upper1(), 51);
    EXPECT_EQ(czech(1, 1).toUtf8(), QByteArray("Vodn\xc3\xad chladi\xc4\x8d"));
    EXPECT_EQ(czech(30, 1).toUtf8(), QByteArray("\xc4\x8c" "e\xc5\x99ic\xc3\xad nebo usazovac\xc3\xad n\xc3\xa1" "dr\xc5\xbe"));
    EXPECT_EQ(czech(10, 1), QStringLiteral("Mixer"));
    EXPECT_EQ(czech(7, 0), QStringLiteral(" 7"));

    // Every other language gets the English names.
    const Table2D<QString> german = Catalogue(2);
    for (int i = 1; i <= 51; ++i)
        EXPECT_EQ(german(i, 1), english(i, 1)) << i;
    // The numbers read back through the leading blank.
    for (int i = 1; i <= 51; ++i)
        EXPECT_EQ(english(i, 0).trimmed().toInt(), i);
}

TEST(EquipmentSymbolCatalogue, NegativeNumbersGiveNamesOnlyWithoutASurface)
{
    struct Case {
        int n;
        bool present;
        const char* english;
        const char* czech;
    };
    const Case cases[] = {
        {-5, true, "Simple furnace", "Jednoduch\xc3\xa1 pec"},
        {-1, true, "Water cooler", "Vodn\xc3\xad chladi\xc4\x8d"},
        {-51, true, "Nuclear equipment", "Nukle\xc3\xa1rn\xc3\xad za\xc5\x99\xc3\xadzen\xc3\xad"},
        {-52, false, "", ""},
        {-32768, false, "", ""},
        {0, true, "", ""},
        {52, true, "", ""},
    };
    for (const Case& c : cases) {
        SymbolNames names{true, QStringLiteral("old"), QStringLiteral("old")};
        DrawEquipmentSymbol(nullptr, c.n, 0, 0, 0, 0, 0, &names);
        EXPECT_EQ(names.Present, c.present) << c.n;
        EXPECT_EQ(names.English, QString::fromUtf8(c.english)) << c.n;
        EXPECT_EQ(names.Czech, QString::fromUtf8(c.czech)) << c.n;
    }
}

TEST(EquipmentSymbolCatalogue, ZeroTouchesNothingAndNumbersBeyondOnlyClear)
{
    RecordingCanvas canvas;
    SymbolSurface surface(canvas, 0xFFFFFF);
    surface.Persistent = false;
    SymbolNames names;
    DrawEquipmentSymbol(&surface, 0, 10, 10, 90, 70, 0x123456, &names);
    EXPECT_TRUE(canvas.isEmpty());
    EXPECT_FALSE(surface.Persistent);
    EXPECT_TRUE(names.Present);
    EXPECT_TRUE(names.English.isEmpty());

    for (const int n : {52, 100, 32767}) {
        canvas.reset();
        DrawEquipmentSymbol(&surface, n, 10, 10, 90, 70, 0x123456, &names);
        ASSERT_EQ(canvas.figures().size(), 1) << n;
        const Figure& clear = canvas.figures().first();
        EXPECT_EQ(clear.kind, Figure::Kind::Box);
        EXPECT_EQ(clear.points, (QPolygonF{QPointF(10, 10), QPointF(90, 70)}));
        EXPECT_EQ(clear.fill, (Fill{FillStyle::Solid, 0x123456}));
        EXPECT_EQ(clear.stroke.Colour, 0x123456);
        EXPECT_TRUE(names.Present);
        EXPECT_TRUE(names.Czech.isEmpty());
        // Persistent drawing and the copy pen are switched on.
        EXPECT_TRUE(surface.Persistent);
        EXPECT_EQ(surface.DrawMode, kCopyPen);
    }
}

TEST(EquipmentSymbolCatalogue, ColourZeroClearsWithTheSurfacesBackground)
{
    RecordingCanvas canvas;
    SymbolSurface surface(canvas, 0xC0FFC0);
    DrawEquipmentSymbol(&surface, 22, 0, 0, 40, 60, 0);
    EXPECT_EQ(canvas.figures().first().fill, (Fill{FillStyle::Solid, 0xC0FFC0}));
    canvas.reset();
    DrawEquipmentSymbol(&surface, 22, 0, 0, 40, 60, 0x0000FF);
    EXPECT_EQ(canvas.figures().first().fill, (Fill{FillStyle::Solid, 0x0000FF}));
}

TEST(EquipmentSymbolCatalogue, APositiveNumberWithoutASurfaceGivesTheNamesAndDrawsNothing)
{
    SymbolNames names;
    DrawEquipmentSymbol(nullptr, 43, 0, 0, 20, 20, 0, &names);
    EXPECT_TRUE(names.Present);
    EXPECT_EQ(names.English, QStringLiteral("Pump"));
    EXPECT_EQ(names.Czech.toUtf8(), QByteArray("\xc4\x8c" "erpadlo"));
}
