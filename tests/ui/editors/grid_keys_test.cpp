// The key rules of the editor grids, over every grid kind and column: keys
// typed, replaced or refused with one signal, texts checked as they grow.
#include "support/test_env.h"
#include "ui/editors/grid_kinds.h"

#include <gtest/gtest.h>

using namespace voran;

namespace {

struct Typed {
    QString text;
    int beeps = 0;
};

// Types the keys one by one at the end of the cell, as the cell editor does.
Typed TypeKeys(const QString& gridCode, int column, const QString& keys, QString text = QString())
{
    const GridKind kind = ParseGridKind(gridCode);
    test::recorder().clear();
    for (QChar ch : keys) {
        const CellEdit cell {text, int(text.size()), -1, 0};
        const int key = FilterGridKey(kind, column, ch.unicode(), cell);
        if (key == 0)
            continue;
        const CellEdit after = TypeIntoCell(cell, key);
        int code = key;
        QString saved = text;
        text = ValidateGridCellText(kind, column, code, saved, after.text);
    }
    return {text, test::recorder().beeps};
}

struct KeyCase {
    const char* kinds;
    int column;
    const char* keys;
    const char* text;  // what the cell holds afterwards
    int beeps;
};

// Every grid kind of the key table, every column class of its row.
const KeyCase kKeyCases[] = {
    // names: letters and digits as capitals, $ % - . \ _; a blank refused
    {"N S E T P X EPS V ZRATE CONC RATE R F SRC", 0, "ab1$%-.\\_", "AB1$%-.\\_", 0},
    {"N S E T P X EPS V R F SRC", 0, "a b", "AB", 1},
    // component names: ( ) - _ pass, . refused
    {"C", 0, "h2o(l)-_.", "H2O(L)-_", 1},
    // descriptions: everything, a double quote becomes a single one
    {"N S E ZRATE CONC RATE C R F T P X EPS V", 1, "a \"b\"", "a 'b'", 0},
    // types
    {"CONC RATE T P X EPS V", 2, "m", "M", 0},
    {"CONC RATE T P X EPS V", 2, "z", "", 1},
    {"ZRATE", 2, "z", "Z", 0},
    {"MISS STOCK", 3, "f", "F", 0},
    {"HTAB", 5, "n", "N", 0},
    {"IMP IMPC", 1, "x", "", 1},
    // values: digits + - ., a comma becomes the point, letters refused
    {"ZRATE CONC RATE T P X EPS V", 3, "12,5", "12.5", 0},
    {"MISS STOCK", 4, "12,5", "12.5", 0},
    {"ZRATE CONC RATE T P X EPS V", 3, "1a", "1", 1},
    {"PIPE", 0, "-0.5", "-0.5", 0},
    {"PIPE", 1, "7", "7", 0},
    {"PUMP R", 2, "3.25", "3.25", 0},
    {"R2", 1, "2", "2", 0},
    {"IMP IMPC", 2, "4", "4", 0},
    {"IMP IMPC", 7, "1.5", "1.5", 0},
    {"MISS STOCK", 4, "9", "9", 0},
    {"F", 3, "1.5", "1.5", 0},
    {"F", 6, "2", "2", 0},
    // one number only: the second point and a sign inside are refused
    {"T P X EPS V CONC RATE ZRATE R PUMP", 3, "1.2.3", "1.23", 1},
    {"PIPE", 0, "1.2.3", "1.23", 1},
    {"T P X EPS V", 3, "5-", "5", 1},
    // maximum errors: digits, % and . pass; 5% valid, %5 and 0% not
    {"ZRATE CONC RATE T P X EPS V", 4, "5%", "5%", 0},
    {"ZRATE CONC RATE T P X EPS V", 4, "%5", "5", 1},
    {"ZRATE CONC RATE T P X EPS V", 4, "0%", "0", 1},
    {"MISS STOCK", 5, "2.5%", "2.5%", 0},
    {"IMP IMPC", 3, "0.1", "0.1", 0},
    {"T P X EPS V", 4, "-", "", 1},
    // integers
    {"PUMP", 0, "12", "12", 0},
    {"PUMP", 0, "1.", "1", 1},
    // only Enter, refused columns
    {"PIPE", 2, "1", "", 1},
    {"EXCH", 0, "a", "", 1},
    {"R2", 0, "a", "", 1},
    {"R2", 2, "1", "", 1},
    // the form digit of a heat function
    {"F", 2, "2", "2", 0},
    {"F", 2, "4", "", 1},
    // free columns
    {"N S E C SRC", 3, "a \"", "a \"", 0},
    {"MISS STOCK HTAB IMP IMPC", 0, "x y", "x y", 0},
    {"T P X EPS V CONC RATE", 5, "any", "any", 0},
    // length limits: the key that makes the name too long is cut with a beep
    {"N S E", 0, "ABCDEFGHIJKLMNOPQ", "ABCDEFGHIJKLMNOP", 1},
    {"T P X EPS V", 0, "ABCDEFGHIJKLMNOPQRS", "ABCDEFGHIJKLMNOPQR", 1},
    {"C R F SRC", 0, "ABCDEFGHIJK", "ABCDEFGHIJ", 1},
    {"PUMP", 0, "1234", "123", 1},
    {"CONC RATE T P X EPS V", 2, "MN", "M", 1},
    {"F", 2, "12", "1", 1},
    {"MISS STOCK", 3, "MN", "M", 1},
    {"HTAB", 5, "MN", "M", 1},
    {"IMP IMPC", 1, "NF", "N", 1},
};

}  // namespace

TEST(GridKeys, EveryKindAndColumnTypesRefusesOrReplaces)
{
    for (const KeyCase& c : kKeyCases) {
        for (const QString& kind : QString::fromLatin1(c.kinds).split(u' ')) {
            const Typed t = TypeKeys(kind, c.column, QString::fromUtf8(c.keys));
            EXPECT_EQ(t.text, QString::fromUtf8(c.text)) << kind.toStdString() << " column " << c.column
                                                          << " keys " << c.keys;
            EXPECT_EQ(t.beeps, c.beeps) << kind.toStdString() << " column " << c.column << " keys " << c.keys;
        }
    }
}

TEST(GridKeys, DescriptionLimitCutsTheFortyFirstCharacter)
{
    const QString forty(40, u'd');
    for (const char* kind : {"N", "CONC", "T", "C", "R", "F"}) {
        const Typed t = TypeKeys(QLatin1String(kind), 1, QStringLiteral("e"), forty);
        EXPECT_EQ(t.text, forty) << kind;
        EXPECT_EQ(t.beeps, 1) << kind;
    }
    const Typed source = TypeKeys(QStringLiteral("SRC"), 2, QStringLiteral("x"), QString(90, u's'));
    EXPECT_EQ(source.text.size(), 90);
}

TEST(GridKeys, BackspaceEnterAndEscPassTheFilters)
{
    for (GridKind kind : GridKeyKinds()) {
        const std::string code = GridKindCode(kind).toStdString();
        const CellEdit cell {QStringLiteral("1"), 1, -1, 0};
        for (int column : {0, 1, 2, 3, 4, 5}) {
            const GridKeyRule rule = GridKeyRuleFor(kind, column);
            test::recorder().clear();
            if (rule.field == QLatin1String("REFUSE"))
                continue;
            EXPECT_EQ(FilterGridKey(kind, column, kKeyEnter, cell), kKeyEnter) << code << column;
            if (rule.field == QLatin1String("ENTER"))
                continue;
            EXPECT_EQ(FilterGridKey(kind, column, kKeyBackspace, cell), kKeyBackspace) << code;
            EXPECT_EQ(test::recorder().beeps, 0) << code << column;
        }
    }
}

TEST(GridKeys, UnknownKindPassesEveryKeyWithTheSignal)
{
    const Typed t = TypeKeys(QStringLiteral("NSTRM"), 0, QStringLiteral("a"));
    EXPECT_EQ(t.text, QStringLiteral("a"));
    EXPECT_EQ(t.beeps, 2);  // one from the filter, one from the check
}

TEST(GridKeys, TypedCharacterReplacesTheSelection)
{
    test::recorder().clear();
    const CellEdit cell {QStringLiteral("12.5"), 4, 0, 4};
    const int key = FilterGridKey(GridKind::Temperatures, 3, '.', cell);
    EXPECT_EQ(key, '.');  // the old text goes, so its point does not count
    EXPECT_EQ(TypeIntoCell(cell, key).text, QStringLiteral("."));
    const CellEdit middle {QStringLiteral("15"), 1, -1, 0};
    EXPECT_EQ(TypeIntoCell(middle, '.').text, QStringLiteral("1.5"));
    EXPECT_EQ(TypeIntoCell(middle, kKeyBackspace).text, QStringLiteral("5"));
}

TEST(GridKeys, EnterRunsAlongTheRowThenToTheFirstEditColumn)
{
    struct Case {
        int key, row, column;
        const char* text;
        int wantKey, wantRow, wantColumn;
        bool beep;
    } cases[] = {
        {kKeyEnter, 0, 1, "x", kKeyRight, 0, 2, false},
        {kKeyEnter, 0, 4, "x", kKeyDown, 1, 1, false},  // first edit column 1
        {kKeyEnter, 2, 4, "x", kKeyDown, 2, 4, true},   // last row: beep, stays
        {kKeyBackspace, 0, 2, "", kKeyRight, 0, 3, true},
        {kKeyBackspace, 1, 4, "", kKeyDown, 2, 1, true},
        {kKeyBackspace, 0, 2, "a", kKeyBackspace, 0, 2, false},
        {kKeyDelete, 0, 2, "", 0, 0, 2, true},
        {kKeyDelete, 0, 2, "a", kKeyDelete, 0, 2, false},
        {'A', 0, 2, "", 'A', 0, 2, false},
    };
    for (const Case& c : cases) {
        const GridKeyMove m = GridKeyDownMove(c.key, c.row, c.column, 2, 4, 1, QLatin1String(c.text));
        EXPECT_EQ(m.keyCode, c.wantKey) << c.key << " " << c.row << " " << c.column;
        EXPECT_EQ(m.row, c.wantRow) << c.key << " " << c.row << " " << c.column;
        EXPECT_EQ(m.column, c.wantColumn) << c.key << " " << c.row << " " << c.column;
        EXPECT_EQ(m.beep, c.beep) << c.key << " " << c.row << " " << c.column;
    }
}

TEST(GridKeys, LayoutsByKind)
{
    struct Case {
        const char* kind;
        int columns;
        QList<int> widths;
        QList<int> fixed;
        int rows;
    } cases[] = {
        {"CONC", 6, {1500, 2170, 900, 1300, 1300, 0}, {0, 1}, 4},
        {"RATE", 5, {1500, 2170, 900, 1300, 1300}, {0}, 1},
        {"T", 6, {2000, 800, 1500, 1500, 0, 0}, {}, 8},
        {"IMPROP", 6, {2200, 2200, 750, 700, 1200, 950}, {0, 1, 2, 3}, 8},
        {"HTAB", 8, {800, 2200, 800, 700, 1200, 750, 500, 750}, {0, 1, 2, 3, 4}, 15},
        {"EXCH", 2, {1200, 1200}, {0}, 2},
        {"IMPC", 6, {1340, 600, 1135, 750, 2200, 950}, {0}, 6},
        {"SRC", 3, {0, 0, 0}, {}, 10},
        {"N", 2, {1000, 6950}, {0}, 8},
        {"PIPE", 5, {1420, 1450, 1450, 1450, 1450}, {}, 1},
    };
    for (const Case& c : cases) {
        const GridLayout l = GridLayoutFor(ParseGridKind(QLatin1String(c.kind)), c.columns);
        EXPECT_EQ(l.widths, c.widths) << c.kind;
        EXPECT_EQ(l.fixed, c.fixed) << c.kind;
        EXPECT_EQ(GetGridVisibleRows(ParseGridKind(QLatin1String(c.kind))), c.rows) << c.kind;
    }
}
