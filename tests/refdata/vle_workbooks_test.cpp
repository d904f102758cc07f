// The shipped vapour-liquid parameters: every row names a compound of the
// components contents and keeps to its source (the Wilson rows to Wilson's
// definition of their pair parameters, the Chao-Seader volumes to liquid
// densities at 25 C); a new installation gets both workbooks, which read back
// row by row and give the source's activity coefficients, while a user's
// workbook is left as it is.

#include "core/xlsx/xlsx_reader.h"
#include "properties/vle/vle_parameters.h"
#include "properties/vle/vle_ratios.h"
#include "refdata/reference_tables.h"
#include "refdata/vle_workbooks_seed.h"
#include "support/test_env.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <cmath>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Checks the reference tables against each other first, then against the workbooks that
// EnsureVleWorkbooks makes from them. The table tests join rows across tables by compound name and
// recompute a stored value from another table's coefficients. The workbook tests start from a
// fresh folder, let EnsureVleWorkbooks fill it, and read the result twice: cell by cell with the
// plain sheet reader, then through the loaders that feed the activity coefficient calculation.
// Names are compared exactly, so a difference in letter case counts as a missing compound.
QSet<QString> componentNames()
{
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMCOMP"));
    QSet<QString> names;
    for (const QStringList& row : t.rows)
        names.insert(t.cell(row, QStringLiteral("NAME")));
    return names;
}

// A name that occurs twice keeps its last row, because insert() replaces the earlier one. The hash
// holds the rows but not the column names, so a caller needs a ReferenceTable with the same
// columns to read a cell from them.
QHash<QString, QStringList> rowsByName(const ReferenceTable& t, const QString& column)
{
    QHash<QString, QStringList> rows;
    for (const QStringList& row : t.rows)
        rows.insert(t.cell(row, column), row);
    return rows;
}

// Uses EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
// A cell that is not a number therefore fails the test but still returns 0.0, and the caller goes
// on with that.
double num(const ReferenceTable& t, const QStringList& row, const char* column)
{
    bool ok = false;
    const double v = t.cell(row, QString::fromLatin1(column)).toDouble(&ok);
    EXPECT_TRUE(ok) << t.name.toStdString() << " " << column << " of " << row.value(0).toStdString();
    return v;
}

TEST(VleReferenceData, WilsonRowsFollowWilsonsDefinitionOfTheirPairs)
{
    const QSet<QString> names = componentNames();
    const ReferenceTable pairs = LoadReferenceTable(QStringLiteral("WILSONPAIRS"));
    const ReferenceTable wilson = LoadReferenceTable(QStringLiteral("WILSON"));
    EXPECT_EQ(wilson.columns, QStringList({"ID1", "ID2", "L12", "L21", "T", "P", "SOURCE"}));
    // An empty or cut-off table would let the loops below pass with little or nothing checked.
    ASSERT_GE(pairs.rows.size(), 50);
    QHash<QString, QStringList> pairOf;
    for (const QStringList& p : pairs.rows) {
        // The key keeps the order of the two names, so A|B and B|A are different pairs, and a
        // WILSON row must name its compounds in the same order as its WILSONPAIRS row.
        const QString key = pairs.cell(p, "ID1") + u'|' + pairs.cell(p, "ID2");
        EXPECT_FALSE(pairOf.contains(key)) << key.toStdString();
        pairOf.insert(key, p);
        // A12 = ln(V2/V1) and A21 = ln(V1/V2): one pair of volumes
        EXPECT_NEAR(num(pairs, p, "A12"), -num(pairs, p, "A21"), 1e-9) << key.toStdString();
    }
    QHash<QString, QList<int>> temperatures;
    for (const QStringList& row : wilson.rows) {
        const QString id1 = wilson.cell(row, "ID1"), id2 = wilson.cell(row, "ID2");
        const std::string where = (id1 + u'|' + id2 + u' ' + wilson.cell(row, "T")).toStdString();
        EXPECT_TRUE(names.contains(id1)) << where;
        EXPECT_TRUE(names.contains(id2)) << where;
        EXPECT_FALSE(wilson.cell(row, "SOURCE").isEmpty()) << where;
        EXPECT_TRUE(wilson.cell(row, "P").isEmpty()) << where;
        // The lookup has to stop the test when it fails, since p is dereferenced below.
        const auto p = pairOf.constFind(id1 + u'|' + id2);
        ASSERT_NE(p, pairOf.constEnd()) << where;
        // The table gives T in degrees Celsius, while the formula L = exp(A + B / T) needs kelvin.
        // With B = 0, A12 = 0.5 and A21 = -0.5 it gives L12 = 1.649 and L21 = 0.607, whose product
        // is 1.
        const double T = num(wilson, row, "T") + 273.15;
        const double l12 = std::exp(num(pairs, *p, "A12") + num(pairs, *p, "B12") / T);
        const double l21 = std::exp(num(pairs, *p, "A21") + num(pairs, *p, "B21") / T);
        // The ratio makes the tolerance relative, so small and large parameters are held to the
        // same five digits.
        EXPECT_NEAR(num(wilson, row, "L12") / l12, 1.0, 1e-5) << where;
        EXPECT_NEAR(num(wilson, row, "L21") / l21, 1.0, 1e-5) << where;
        // Collected in table order, for the comparison with the grid below.
        temperatures[id1 + u'|' + id2] << wilson.cell(row, "T").toInt();
    }
    // every pair has its rows from 0 to 200 C
    QList<int> grid;
    for (int t = 0; t <= 200; t += 10)
        grid << t;
    // The keys gathered above all occur in pairOf, so equal sizes mean that no pair is without
    // rows.
    EXPECT_EQ(temperatures.size(), pairOf.size());
    // Comparing whole lists also fixes the order: 21 temperatures, ascending, with no gap and no
    // repeat.
    for (auto it = temperatures.cbegin(); it != temperatures.cend(); ++it)
        EXPECT_EQ(it.value(), grid) << it.key().toStdString();
}

TEST(VleReferenceData, ChaoSeaderRowsNameCompoundsAndTheirVolumesAreThoseOf25C)
{
    const QSet<QString> names = componentNames();
    const ReferenceTable cs = LoadReferenceTable(QStringLiteral("CHAOSEAD"));
    const QHash<QString, QStringList> densities = rowsByName(LoadReferenceTable(QStringLiteral("DIPPR105")), "NAME");
    // Loaded again to read the cells of the rows in densities, whose own table was a temporary.
    const ReferenceTable dippr = LoadReferenceTable(QStringLiteral("DIPPR105"));
    const ReferenceTable crit = LoadReferenceTable(QStringLiteral("CRIT"));
    const QHash<QString, QStringList> critical = rowsByName(crit, "NAME");
    ASSERT_GE(cs.rows.size(), 50);
    int checked = 0;
    for (const QStringList& row : cs.rows) {
        const QString id = cs.cell(row, "ID");
        const std::string where = id.toStdString();
        EXPECT_TRUE(names.contains(id)) << where;
        EXPECT_FALSE(cs.cell(row, "SOURCE").isEmpty()) << where;
        EXPECT_GT(num(cs, row, "DeltaCS"), 0.0) << where;
        EXPECT_EQ(num(cs, row, "Tmol"), 25.0) << where;
        const double V = num(cs, row, "Vmol");
        // compounds well below their critical point at 25 C: the volume is
        // that of the liquid's density at 25 C
        const auto d = densities.constFind(id);
        // The limit of 0.75 lets through compounds with a critical temperature above 397.5 K: at
        // 507.4 K the ratio is 0.588 and the row is checked. The tests for a missing name come
        // first, because critical[id] would otherwise give an empty row.
        if (d == densities.constEnd() || !critical.contains(id) || 298.15 / num(crit, critical[id], "TC") >= 0.75)
            continue;
        const double T = 298.15;
        // Density by the DIPPR 105 equation, C1 / C2^(1 + (1 - T/C3)^C4). T has to stay below C3,
        // or the power of a negative base gives NaN and the comparison fails.
        const double rho =
            num(dippr, *d, "C1") / std::pow(num(dippr, *d, "C2"), 1 + std::pow(1 - T / num(dippr, *d, "C3"), num(dippr, *d, "C4")));
        // 1e6 / rho turns mol per cubic metre into cubic centimetres per mole: 7600 gives 131.6.
        // The volume may be off by 1 %.
        EXPECT_NEAR(V / (1e6 / rho), 1.0, 0.01) << where;
        ++checked;
    }
    // Keeps the filter above from skipping so many rows that the volumes go unchecked.
    EXPECT_GE(checked, 20);
}

// The table's cells as the workbook writer puts them: numbers as numbers,
// empty cells empty.
void expectSheetHoldsTable(const QString& path, const QString& sheetName, const ReferenceTable& table)
{
    XlsxSheet sheet;
    QString error;
    // An ASSERT in this helper leaves the helper but not the calling test, which continues with
    // its next statement.
    ASSERT_TRUE(ReadXlsxSheet(path, sheetName, sheet, &error)) << error.toStdString();
    // One row more than the table, for the headings in row 0. The check also guards the index r +
    // 1 below.
    ASSERT_EQ(sheet.rows.size(), table.rows.size() + 1) << sheetName.toStdString();
    for (int c = 0; c < table.columns.size(); ++c)
        EXPECT_EQ(sheet.rows[0].value(c).toString(), table.columns[c]);
    for (int r = 0; r < table.rows.size(); ++r) {
        const QStringList& expected = table.rows[r];
        const QVariantList& read = sheet.rows[r + 1];
        for (int c = 0; c < table.columns.size(); ++c) {
            const std::string where = sheetName.toStdString() + " row " + std::to_string(r + 1) + " " +
                                      table.columns[c].toStdString();
            const QString cell = expected.value(c).trimmed();
            bool isNumber = false;
            const double number = cell.toDouble(&isNumber);
            if (cell.isEmpty())
                EXPECT_TRUE(read.value(c).isNull()) << where << ": " << read.value(c).toString().toStdString();
            else if (isNumber)
                EXPECT_DOUBLE_EQ(read.value(c).toDouble(), number) << where;
            else
                EXPECT_EQ(read.value(c).toString(), cell) << where;
        }
    }
}

VleConstantsLookup criticalConstants()
{
    // Loaded once and static, so the returned lambda can use it without a capture after this
    // function has returned. An unknown name returns false and leaves c as it was.
    static const ReferenceTable crit = LoadReferenceTable(QStringLiteral("CRIT"));
    return [](const QString& name, VleComponentConstants& c) {
        for (const QStringList& row : crit.rows)
            if (crit.cell(row, "NAME") == name) {
                c.Tc = crit.cell(row, "TC").toDouble();
                c.Omega = crit.cell(row, "OMEGA").toDouble();
                return true;
            }
        return false;
    };
}

TEST(VleReferenceData, NewInstallationGetsWorkbooksThatReadBackRowByRow)
{
    const QString folder = test::freshFolder(QStringLiteral("VLESEED"));
    ASSERT_TRUE(EnsureVleWorkbooks(folder));
    const QString wilsonPath = folder + QStringLiteral("Wilson.xlsx");
    const QString csPath = folder + QStringLiteral("ChaoSead.xlsx");
    expectSheetHoldsTable(wilsonPath, QStringLiteral("Wilson"), LoadReferenceTable(QStringLiteral("WILSON")));
    expectSheetHoldsTable(csPath, QStringLiteral("ChaoSead"), LoadReferenceTable(QStringLiteral("CHAOSEAD")));

    // read as the calculation reads them, completed from the critical data
    ChaoSeaderTable cs;
    ASSERT_EQ(LoadChaoSeaderTable(csPath, {"n-Hexane", "Methane", "Sodium chloride"}, criticalConstants(), cs), 0);
    ASSERT_EQ(cs.RowCount(), 2);  // no row for the salt
    const ChaoSeaderRow* hexane = cs.find(QStringLiteral("n-Hexane"));
    ASSERT_NE(hexane, nullptr);
    EXPECT_DOUBLE_EQ(hexane->DeltaCS, 7.27);
    EXPECT_DOUBLE_EQ(hexane->OmegaCS, 0.2927);
    // The volume 131.6 divided by 5.7 + 3 T / Tc at T = 298.15 K and Tc = 507.4 K: 131.6 / 7.4628
    // = 17.634.
    EXPECT_DOUBLE_EQ(hexane->VOMEGA, 131.6 / (5.7 + 3 * 298.15 / 507.4));
    EXPECT_DOUBLE_EQ(hexane->Hvapor25, 31560e3);
    const ChaoSeaderRow* methane = cs.find(QStringLiteral("Methane"));
    ASSERT_NE(methane, nullptr);
    EXPECT_DOUBLE_EQ(methane->OmegaCS, 0.008);  // the acentric factor of the critical data

    // the Wilson rows give the activity coefficients of their source: ethanol
    // and water at 70 C, 25.2 % ethanol
    WilsonTable wilson;
    ASSERT_EQ(LoadWilsonTable(wilsonPath, {"Water", "Ethanol"}, wilson), 0);
    // One pair at the 21 temperatures from 0 to 200 C.
    ASSERT_EQ(wilson.RowCount(), 21);
    VleComponents c;
    c.resize(2);
    bool found = false, missing = false;
    // The names come in the other order than in the load above. This order decides the indices: 0
    // is ethanol and 1 is water, in c, in the mole fractions and in C. 343.15 K is 70 C, a
    // temperature the table holds.
    BuildWilsonMatrix(343.15, 101325, wilson, {"Ethanol", "Water"}, c, found, missing);
    EXPECT_TRUE(found);
    EXPECT_FALSE(missing);
    VleCoefficients C;
    C.reset(2);
    GetWilsonActivityCoefficients(c, {0.252, 0.748}, C);
    EXPECT_NEAR(C.C[0][1], 1.95733, 5e-6);
    EXPECT_NEAR(C.C[1][1], 1.16007, 5e-6);
}

TEST(VleReferenceData, AUsersWorkbookStays)
{
    const QString folder = test::freshFolder(QStringLiteral("VLEKEEP"));
    const QString path = folder + QStringLiteral("ChaoSead.xlsx");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // These bytes are no valid workbook, so a conversion or a rewrite of the file would show in
    // the comparison.
    file.write("mine");
    file.close();
    EXPECT_TRUE(EnsureVleWorkbooks(folder));
    EXPECT_EQ(test::readFile(path), QByteArray("mine"));
    // Keeping one workbook must not stop the other from being made.
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("Wilson.xlsx")));
}

// An old installation's binary workbook of the name is taken over as the new
// workbook (the old file stays), the other workbook comes from the shipped
// data.
TEST(VleReferenceData, AnOldBinaryWorkbookIsTakenOver)
{
    const QString folder = test::freshFolder(QStringLiteral("VLELEGACY"));
    const QString old = folder + QStringLiteral("WILSON.XLS");
    ASSERT_TRUE(QFile::copy(test::sourceDir() + QStringLiteral("tests/core/db/data/OLD_BOOK.XLS"), old));
    const QByteArray before = test::readFile(old);
    ASSERT_TRUE(EnsureVleWorkbooks(folder));
    QStringList sheets;
    ASSERT_TRUE(ReadXlsxSheetNames(folder + QStringLiteral("Wilson.xlsx"), sheets));
    // The sheet "Dates" comes from the copied old book, which shows that Wilson.xlsx was made from
    // it and not from the WILSON table.
    EXPECT_TRUE(sheets.contains(QStringLiteral("Dates"))) << sheets.join(u',').toStdString();
    EXPECT_EQ(test::readFile(old), before);
    XlsxSheet shipped;
    ASSERT_TRUE(ReadXlsxSheet(folder + QStringLiteral("ChaoSead.xlsx"), QStringLiteral("ChaoSead"), shipped));
    EXPECT_EQ(shipped.rows.size(), LoadReferenceTable(QStringLiteral("CHAOSEAD")).rows.size() + 1);
}

}  // namespace
}  // namespace voran
