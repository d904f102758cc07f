// The shipped reference data of the components database, file by file: every
// number cited, formulas that give the published molar masses, mixtures that
// sum to one, and heat-capacity fits that keep to their recorded deviation.

#include "refdata/reference_tables.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <cmath>

namespace voran {
namespace {

// Columns that name or classify a row rather than give a measured number.
const QSet<QString> kIdentifying = {"NAME",   "COMPONENT", "ELEMENT", "MIXTURE", "MEMBER", "ID",
                                    "CAS",    "FORMULA",   "SPECIES", "TYPE",    "SOURCE", "KEY",
                                    "SHORT",  "REFERENCE", "WHERE",   "TERMS"};

// The whole text must parse, so a blank cell or a number followed by a unit is not a number.
// QString reads it with a decimal point whatever the system locale.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.toDouble(&ok);
    return ok;
}

// A cell that does not parse fails the test but does not stop it; the caller goes on with 0. The
// message names table, column and the row's first cell, since the caller's own position is not
// reported.
double number(const ReferenceTable& t, const QStringList& row, const QString& column)
{
    bool ok = false;
    const double v = t.cell(row, column).toDouble(&ok);
    EXPECT_TRUE(ok) << t.name.toStdString() << " " << column.toStdString() << " of "
                    << row.value(0).toStdString();
    return v;
}

// The rows are held by value, so the result stays valid after a temporary table is gone. When two
// rows share a name the later one replaces the earlier, so duplicates are not noticed here.
QHash<QString, QStringList> byName(const ReferenceTable& t, const QString& column = QStringLiteral("NAME"))
{
    QHash<QString, QStringList> rows;
    for (const QStringList& row : t.rows)
        rows.insert(t.cell(row, column), row);
    return rows;
}

// Symbols become upper case, "Cl" to "CL", to match the keys that compositions() and the formula
// parser build.
QHash<QString, double> atomicWeights()
{
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMELEM"));
    QHash<QString, double> aw;
    for (const QStringList& row : t.rows)
        aw.insert(t.cell(row, "ID").toUpper(), number(t, row, "AW"));
    return aw;
}

// Atoms (or mass percents) of each component from ELEM.
QHash<QString, QHash<QString, double>> compositions()
{
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("ELEM"));
    QHash<QString, QHash<QString, double>> out;
    // Both lookups create missing entries, and a new amount starts at 0, so an element listed in
    // several rows of one component is added up instead of overwritten.
    for (const QStringList& row : t.rows)
        out[t.cell(row, "COMPONENT")][t.cell(row, "ELEMENT").toUpper()] += number(t, row, "ATOMS");
    return out;
}

// The first loop collects the keys of the source list and the second checks the other tables
// against them, so the keys must be complete before any citation is looked up.
TEST(ReferenceData, EveryNumberHasASourceOfTheList)
{
    const ReferenceTable sources = LoadReferenceTable(QStringLiteral("SOURCES"));
    ASSERT_FALSE(sources.rows.isEmpty());
    QSet<QString> keys;
    for (const QStringList& row : sources.rows) {
        const QString key = sources.cell(row, "KEY");
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
        for (const char* c : {"SHORT", "REFERENCE", "WHERE", "TERMS"})
            EXPECT_FALSE(sources.cell(row, c).isEmpty()) << key.toStdString() << " " << c;
        EXPECT_LE(sources.cell(row, "SHORT").size(), 50) << key.toStdString();
    }
    int numbers = 0;
    for (const QString& name : ReferenceTableNames()) {
        // The source list is what the citations point to; it is checked above and has no citations
        // of its own to test.
        if (name == QLatin1String("SOURCES"))
            continue;
        const ReferenceTable t = LoadReferenceTable(name);
        ASSERT_FALSE(t.rows.isEmpty()) << name.toStdString();
        ASSERT_GE(t.column("SOURCE"), 0) << name.toStdString();
        for (const QStringList& row : t.rows) {
            const std::string where = name.toStdString() + " row " + row.value(0).toStdString();
            // The column loop below reads cells by column index, so a short row has to stop the
            // test here.
            ASSERT_EQ(row.size(), t.columns.size()) << where;
            const QList<SourceCitation> cited = ParseSourceCell(t.cell(row, "SOURCE"));
            // A citation without columns covers the whole row, and one with columns covers just
            // those. If a row cites a source for MW alone, a number in any other measured column
            // fails unless a second citation covers it.
            bool bare = false;
            QSet<QString> named;
            for (const SourceCitation& c : cited) {
                EXPECT_TRUE(keys.contains(c.key)) << where << ": " << c.key.toStdString();
                bare = bare || c.columns.isEmpty();
                for (const QString& col : c.columns) {
                    // A citation of a column the table lacks fails, so renaming a column means
                    // updating the source cells too.
                    EXPECT_GE(t.column(col), 0) << where << ": " << col.toStdString();
                    named.insert(col);
                }
            }
            for (int c = 0; c < t.columns.size(); ++c) {
                const QString& column = t.columns.at(c);
                // Classifying columns can hold digits, such as TYPE "0", yet need no source. Blank
                // cells and words drop out because they are not numbers.
                if (kIdentifying.contains(column) || !isNumber(row.at(c).trimmed()))
                    continue;
                ++numbers;
                EXPECT_TRUE(bare || named.contains(column)) << where << ": " << column.toStdString();
            }
        }
    }
    // This floor catches a run in which the loops found little to check and would otherwise pass.
    EXPECT_GT(numbers, 1000);
}

TEST(ReferenceData, FormulasGiveThePublishedMolarMasses)
{
    const QHash<QString, double> aw = atomicWeights();
    const auto composition = compositions();
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMCOMP"));
    // One match is a symbol with an optional count: "CO2" gives C 1 and O 2. Brackets are not
    // understood, so a group multiplier would be lost and formulas have to be written flat.
    static const QRegularExpression term(QStringLiteral("([A-Z][a-z]?)(\\d*)"));
    int compounds = 0;
    for (const QStringList& row : t.rows) {
        // Type 0 rows are the compounds whose ELEM amounts are atom counts; mixtures and mass
        // compositions have their own test.
        if (t.cell(row, "TYPE") != QLatin1String("0"))
            continue;
        ++compounds;
        const QString name = t.cell(row, "NAME");
        // The formula text and the ELEM rows say the same.
        QHash<QString, double> fromFormula;
        for (auto it = term.globalMatch(t.cell(row, "FORMULA")); it.hasNext();) {
            const auto m = it.next();
            // Adding instead of assigning handles a symbol that occurs twice: "C2H5OH" gives H 5 +
            // 1 = 6.
            fromFormula[m.captured(1).toUpper()] += m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
        }
        // Exact comparison works because the amounts are whole atom counts. A compound without
        // ELEM rows yields an empty composition and fails here.
        EXPECT_EQ(fromFormula, composition.value(name)) << name.toStdString();
        double mw = 0;
        const QHash<QString, double> atoms = composition.value(name);
        for (auto it = atoms.begin(); it != atoms.end(); ++it) {
            // An unknown symbol would read as weight 0 and show up only as a wrong mass; stopping
            // here names the symbol.
            ASSERT_TRUE(aw.contains(it.key())) << name.toStdString() << " " << it.key().toStdString();
            mw += it.value() * aw.value(it.key());
        }
        const double published = number(t, row, "MW");
        // The tolerance is relative: for a molar mass of 44.009 it allows about 0.0044.
        EXPECT_NEAR(mw / published, 1.0, 1e-4) << name.toStdString() << ": " << mw << " vs " << published;
    }
    EXPECT_GE(compounds, 60);
}

// Each mixture is rebuilt from its members: the fractions must add up to one, and the molar masses
// weighted by them must give the mixture's own MW.
TEST(ReferenceData, MixturesSumToOneAndMassCompositionsTo100)
{
    const ReferenceTable components = LoadReferenceTable(QStringLiteral("CHEMCOMP"));
    const auto rows = byName(components);
    const ReferenceTable mix = LoadReferenceTable(QStringLiteral("MIX"));
    QHash<QString, double> sum, molarMass;
    for (const QStringList& row : mix.rows) {
        const QString member = mix.cell(row, "MEMBER");
        // A missing member would give an empty row below, so this stops before its MW is read.
        ASSERT_TRUE(rows.contains(member)) << member.toStdString();
        const double x = number(mix, row, "FRACT");
        sum[mix.cell(row, "MIXTURE")] += x;
        molarMass[mix.cell(row, "MIXTURE")] += x * number(components, rows.value(member), "MW");
    }
    // Without at least one known mixture the loop below could run over nothing and still pass.
    ASSERT_TRUE(sum.contains("Air"));
    for (auto it = sum.begin(); it != sum.end(); ++it) {
        const QStringList mixture = rows.value(it.key());
        EXPECT_EQ(components.cell(mixture, "TYPE"), "-1") << it.key().toStdString();
        // This leaves room for floating-point error in the additions only, so fractions rounded to
        // a sum such as 0.9999 fail.
        EXPECT_NEAR(it.value(), 1.0, 1e-12) << it.key().toStdString();
        EXPECT_NEAR(molarMass.value(it.key()) / number(components, mixture, "MW"), 1.0, 1e-4)
            << it.key().toStdString();
    }
    const auto composition = compositions();
    int massCompositions = 0;
    for (const QStringList& row : components.rows) {
        // For type 1 rows the ATOMS column holds mass percents instead of atom counts, which is
        // why these sum to 100.
        if (components.cell(row, "TYPE") != QLatin1String("1"))
            continue;
        ++massCompositions;
        double percent = 0;
        for (double v : composition.value(components.cell(row, "NAME")))
            percent += v;
        EXPECT_NEAR(percent, 100.0, 1e-4) << components.cell(row, "NAME").toStdString();
    }
    EXPECT_EQ(massCompositions, 1);  // Salinity
}

// The names are matched exactly, and each must be present among both the components and the heats
// of formation. A renamed row in the data therefore breaks this test.
TEST(ReferenceData, EveryNameAndSymbolTheProgramUsesIsThere)
{
    const auto components = byName(LoadReferenceTable(QStringLiteral("CHEMCOMP")));
    const auto heats = byName(LoadReferenceTable(QStringLiteral("FHEAT")));
    for (const char* name : {"Water", "Steam", "Sodium chloride", "Argon", "Oxygen", "Carbon dioxide", "Nitrogen",
                             "Sulfur dioxide", "Chlorine", "Fluorine", "Bromine", "Iodine", "Methane"}) {
        EXPECT_TRUE(components.contains(name)) << name;
        EXPECT_TRUE(heats.contains(name)) << name;
    }
    EXPECT_TRUE(components.contains("Salinity"));
    EXPECT_TRUE(components.contains("Air"));
    const QHash<QString, double> aw = atomicWeights();
    // A missing symbol reads as 0, so the comparison tests presence and a positive weight at once.
    // The symbols are upper case like the keys of atomicWeights().
    for (const char* symbol : {"O", "C", "H", "N", "S", "CL", "F", "BR", "I", "AH", "AR", "NA"})
        EXPECT_GT(aw.value(symbol), 0.0) << symbol;
    // Every compound has its heat of formation; elements in their reference state 0.
    const ReferenceTable t = LoadReferenceTable(QStringLiteral("CHEMCOMP"));
    for (const QStringList& row : t.rows) {
        if (t.cell(row, "TYPE") == QLatin1String("0")) {
            EXPECT_TRUE(heats.contains(t.cell(row, "NAME"))) << t.cell(row, "NAME").toStdString();
        }
    }
    const ReferenceTable fheat = LoadReferenceTable(QStringLiteral("FHEAT"));
    // The cell is compared as text, so the table must say "0"; "0.0" would fail.
    for (const char* element : {"Oxygen", "Nitrogen", "Hydrogen", "Argon", "Chlorine", "Bromine"})
        EXPECT_EQ(fheat.cell(heats.value(element), "HEAT"), "0") << element;
}

// Cp of a published NASA record: the 7-coefficient form (powers 0 to 4 of T)
// or the 9-coefficient one (powers -2 to 4).
double nasaCp(const ReferenceTable& t, const QStringList& row, double T)
{
    // At exactly TMID the low-range coefficients apply. The prefix and the index form the column
    // name, for example "L3".
    const QString part = T <= number(t, row, "TMID") ? QStringLiteral("L") : QStringLiteral("H");
    const bool nine = t.name == QLatin1String("NASA9");
    double sum = 0;
    // Nested multiplication from the highest coefficient down makes coefficient 1 the constant
    // term. Seven terms give powers 0 to 6, and the division by T squared in the return shifts
    // them to -2 to 4, so T must not be zero.
    for (int i = nine ? 7 : 5; i >= 1; --i)
        sum = sum * T + number(t, row, part + QString::number(i));
    return 8.31451 * (nine ? sum / (T * T) : sum);
}

TEST(ReferenceData, HeatCapacityFitsKeepToTheirRecordedDeviation)
{
    const ReferenceTable seven = LoadReferenceTable(QStringLiteral("NASA7"));
    const ReferenceTable nine = LoadReferenceTable(QStringLiteral("NASA9"));
    const auto published7 = byName(seven);
    const auto published9 = byName(nine);
    const ReferenceTable fits = LoadReferenceTable(QStringLiteral("VAPORCP"));
    // Equal counts, together with the name check in the loop, tie the fits to the published
    // records: adding a record needs a fit as well.
    EXPECT_EQ(fits.rows.size(), seven.rows.size() + nine.rows.size());
    for (const QStringList& row : fits.rows) {
        const QString name = fits.cell(row, "NAME");
        ASSERT_TRUE(published7.contains(name) || published9.contains(name)) << name.toStdString();
        // Table and row must come from the same source, because nasaCp() picks the polynomial form
        // by the table's name. A species in both tables uses the seven-coefficient record.
        const ReferenceTable& nasa = published7.contains(name) ? seven : nine;
        const QStringList data = published7.contains(name) ? published7.value(name) : published9.value(name);
        const double tmin = number(fits, row, "TMIN"), tmax = number(fits, row, "TMAX");
        // The fit's range has to lie inside the published one, or the comparison below would
        // extrapolate the NASA polynomial.
        EXPECT_GE(tmin, number(nasa, data, "TLOW")) << name.toStdString();
        EXPECT_LE(tmax, number(nasa, data, "THIGH")) << name.toStdString();
        EXPECT_LT(tmin, tmax) << name.toStdString();
        const double deviation = number(fits, row, "MAXDEV");
        const double c[5] = {number(fits, row, "A"), number(fits, row, "B"), number(fits, row, "C"),
                             number(fits, row, "D"), number(fits, row, "E")};
        double worst = 0;
        // The step is cut at the upper end: a range of 300 to 312 is sampled at 300, 305, 310 and
        // 312. Since std::min then returns tmax itself, the exact comparison that ends the loop is
        // met.
        for (double T = tmin;; T = std::min(T + 5.0, tmax)) {
            // This is the quartic A + B T + C T^2 + D T^3 + E T^4, so the fit columns run from the
            // constant term upwards.
            const double fit = c[0] + T * (c[1] + T * (c[2] + T * (c[3] + T * c[4])));
            worst = std::max(worst, std::abs(fit - nasaCp(nasa, data, T)));
            if (T == tmax)
                break;
        }
        // Between the script's 10 K points the deviation may grow a little.
        EXPECT_LE(worst, deviation * 1.02 + 1e-9) << name.toStdString();
        // And the fit is useful: within 3 % of the smallest Cp of the range.
        EXPECT_LT(deviation / nasaCp(nasa, data, tmin), 0.03) << name.toStdString();
    }
}

}  // namespace
}  // namespace voran
