// The library's data as a whole: every compound of the components database's
// reference data is in it under its name there, its critical constants and
// heat of formation are those of the reference data (the same files), and
// every number of every table the library reads names a source that is
// listed with its reference.

#include "properties/kernel/petro/critical_constants.h"
#include "properties/kernel/petro/heat_of_formation.h"
#include "properties/kernel/petro/ideal_gas_polynomials.h"
#include "properties/kernel/petro/petro_codes.h"
#include "properties/kernel/petro/petro_data.h"

#include "support/test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace voran::petro {
namespace {

std::string trim(std::string s)
{
    const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    s.erase(s.begin(), std::find_if_not(s.begin(), s.end(), blank));
    s.erase(std::find_if_not(s.rbegin(), s.rend(), blank).base(), s.end());
    return s;
}

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

bool isNumber(const std::string& cell)
{
    double value = 0.0;
    const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return !cell.empty() && error == std::errc() && end == cell.data() + cell.size();
}

double toNumber(const std::string& cell)
{
    double value = 0.0;
    std::from_chars(cell.data(), cell.data() + cell.size(), value);
    return value;
}

// A table as its file holds it: the header's columns, the data rows, and the
// sources that its comments list as "# [KEY] reference".
struct Table {
    std::string file;
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
    std::set<std::string> listedSources;

    int column(const std::string& name) const
    {
        for (size_t i = 0; i < columns.size(); ++i) {
            if (lower(columns[i]) == lower(name)) {
                return int(i);
            }
        }
        return -1;
    }
    std::string cell(const std::vector<std::string>& row, const std::string& name) const
    {
        const int c = column(name);
        return c >= 0 && size_t(c) < row.size() ? trim(row[size_t(c)]) : std::string();
    }
};

Table parse(const EmbeddedTable& embedded)
{
    Table t;
    t.file = std::string(embedded.file);
    for (std::string line : split(std::string(embedded.text), '\n')) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (trim(line).empty()) {
            continue;
        }
        if (line.front() == '#') {
            const size_t open = line.find('[');
            const size_t close = line.find(']', open);
            if (open != std::string::npos && close != std::string::npos && trim(line.substr(1, open - 1)).empty()
                && close + 1 < line.size() && !trim(line.substr(close + 1)).empty()) {
                t.listedSources.insert(line.substr(open + 1, close - open - 1));
            }
            continue;
        }
        if (t.columns.empty()) {
            t.columns = split(line, '\t');
        } else {
            t.rows.push_back(split(line, '\t'));
        }
    }
    return t;
}

const EmbeddedTable& embedded(std::string_view file)
{
    for (const EmbeddedTable& t : EmbeddedTables()) {
        if (t.file == file) {
            return t;
        }
    }
    ADD_FAILURE() << "no embedded table " << file;
    static const EmbeddedTable none;
    return none;
}

// The row of a reference table by its NAME.
const std::vector<std::string>* referenceRow(const Table& t, const std::string& name)
{
    for (const auto& row : t.rows) {
        if (t.cell(row, "NAME") == name) {
            return &row;
        }
    }
    return nullptr;
}

// One key of a source cell ("KEY" or "KEY(COL,COL)") and the columns it covers
// (empty: every column no other key of the cell names).
struct Citation {
    std::string key;
    std::vector<std::string> columns;
};

std::vector<Citation> citations(const std::string& cell)
{
    std::vector<Citation> out;
    for (const std::string& part : split(cell, ';')) {
        const std::string p = trim(part);
        if (p.empty()) {
            continue;
        }
        Citation c;
        const size_t open = p.find('(');
        c.key = trim(p.substr(0, open));
        if (open != std::string::npos && p.back() == ')') {
            for (const std::string& col : split(p.substr(open + 1, p.size() - open - 2), ',')) {
                c.columns.push_back(trim(col));
            }
        }
        out.push_back(c);
    }
    return out;
}

// Columns that name or identify a row, not numbers from a source.
bool isIdentifying(const std::string& column)
{
    static const std::set<std::string> names
        = { "key", "names", "name", "cas", "formula", "species", "type", "source", "id", "id1", "id2" };
    return names.count(lower(column)) > 0;
}

TEST(PetroLibraryData, EveryCompoundOfTheReferenceDataIsInTheLibraryUnderItsName)
{
    const Table components = parse(embedded("refdata/CHEMCOMP.tsv"));
    int compounds = 0;
    for (const auto& row : components.rows) {
        const std::string name = components.cell(row, "NAME");
        if (components.cell(row, "TYPE") != "0") {
            continue;
        }
        // A salt has no gas or liquid data of the library.
        if (name == "Sodium chloride") {
            EXPECT_EQ(FindCompound(name), nullptr);
            continue;
        }
        ++compounds;
        const CompoundRecord* c = FindCompound(name);
        ASSERT_NE(c, nullptr) << name;
        // Water is a name of the library's "Steam".
        if (name == "Water") {
            EXPECT_EQ(c->names.front(), "Steam");
            continue;
        }
        EXPECT_EQ(c->names.front(), name);
        EXPECT_DOUBLE_EQ(c->molarMass, toNumber(components.cell(row, "MW"))) << name;
    }
    EXPECT_GT(compounds, 60);
}

TEST(PetroLibraryData, NoNameStandsForTwoCompounds)
{
    std::map<std::string, std::string> owner;
    for (const CompoundRecord& c : Compounds()) {
        for (const std::string& n : c.names) {
            const auto [it, inserted] = owner.emplace(lower(n), c.names.front());
            EXPECT_TRUE(inserted) << n << " names " << it->second << " and " << c.names.front();
        }
    }
}

// TABCRIT and TAB7H1_2 give the components database's own numbers, in the
// library's units: every compound with a critical row, and its heat of
// formation per kg and per kmol.
TEST(PetroLibraryData, CriticalConstantsAndHeatsOfFormationAreThoseOfTheReferenceData)
{
    const Table crit = parse(embedded("refdata/CRIT.tsv"));
    const Table fheat = parse(embedded("refdata/FHEAT.tsv"));
    int critical = 0, formation = 0;
    for (const CompoundRecord& c : Compounds()) {
        const std::string& key = c.names.front();
        double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
        const int code = TABCRIT(kSIUnits, key, tc, pc, vc, zc, omega);
        if (const auto* row = referenceRow(crit, key)) {
            ++critical;
            ASSERT_EQ(code, kOk) << key;
            EXPECT_DOUBLE_EQ(tc, toNumber(crit.cell(*row, "TC"))) << key;
            EXPECT_DOUBLE_EQ(pc, toNumber(crit.cell(*row, "PC")) * 1.0e6) << key;
            EXPECT_DOUBLE_EQ(vc, toNumber(crit.cell(*row, "VC"))) << key;
            EXPECT_DOUBLE_EQ(omega, toNumber(crit.cell(*row, "OMEGA"))) << key;
            // The reference data round Zc to four digits.
            EXPECT_NEAR(zc, toNumber(crit.cell(*row, "ZC")), 6e-5) << key;
            double en[5];
            ASSERT_EQ(TABCRIT(kEnglishUnits, key, en[0], en[1], en[2], en[3], en[4]), kOk) << key;
            EXPECT_NEAR(en[0], tc * 1.8, 1e-9 * en[0]) << key;
            EXPECT_NEAR(en[1] * 6894.757293168361, pc, 1e-9 * pc) << key;
        } else {
            EXPECT_EQ(code, kUnknownName) << key;
        }
        double perKg = 0, perKmol = 0;
        const int heatCode = TAB7H1_2(kSIUnits, key, perKg, perKmol);
        const auto* heat = referenceRow(fheat, key);
        ASSERT_NE(heat, nullptr) << key; // every compound of the library has one
        ++formation;
        ASSERT_EQ(heatCode, kOk) << key;
        const double kJPerKmol = toNumber(fheat.cell(*heat, "HEAT"));
        EXPECT_DOUBLE_EQ(perKmol, kJPerKmol * 1000.0) << key;
        EXPECT_NEAR(perKg * c.molarMass, kJPerKmol * 1000.0, 1e-9 * std::abs(kJPerKmol * 1000.0) + 1e-9) << key;
    }
    EXPECT_EQ(critical, int(Compounds().size()) - 1); // iodine has no published critical row there
    EXPECT_EQ(formation, int(Compounds().size()));
    double tc = 0, pc = 0, vc = 0, zc = 0, omega = 0;
    EXPECT_EQ(TABCRIT(kSIUnits, "Iodine", tc, pc, vc, zc, omega), kUnknownName);
}

// Table 7A1.2 has a row for every compound of the library but those whose
// published ideal-gas data with a standard entropy the reference data do not
// hold yet; each row belongs to a compound.
TEST(PetroLibraryData, EveryCompoundButTheListedOnesHasAnIdealGasRow)
{
    const std::set<std::string> without = { "2-Methylpentane", "3-Methylpentane",
        "2,2-Dimethylbutane", "2,3-Dimethylbutane", "n-Nonane", "n-Decane", "o-Xylene", "m-Xylene", "p-Xylene",
        "1-Butanol" };
    std::set<std::string> rows;
    for (const IdealGasRow& r : IdealGasRows()) {
        ASSERT_NE(FindCompound(r.key), nullptr) << r.key;
        EXPECT_TRUE(rows.insert(r.key).second) << r.key << " twice";
    }
    for (const CompoundRecord& c : Compounds()) {
        EXPECT_EQ(rows.count(c.names.front()) > 0, without.count(c.names.front()) == 0) << c.names.front();
    }
}

// The liquid-density parameters of each compound lie near what its critical
// constants say, which catches a transcription fault such as a value ten times
// too large: the Rackett ZRA and V* within 25 % of Zc and Vc (room for water
// and the polar gases), omegaSRK within 0.1 of omega.
TEST(PetroLibraryData, LiquidDensityParametersAgreeWithTheCriticalConstants)
{
    ASSERT_GE(LiquidDensityRecords().size(), 50u);
    for (const LiquidDensityRecord& r : LiquidDensityRecords()) {
        const CriticalRecord* c = FindCriticalRecord(r.key);
        ASSERT_NE(c, nullptr) << r.key;
        const double zc = c->Pc * c->Vc / (kGasConstant * c->Tc);
        EXPECT_NEAR(r.rackettZ, zc, 0.25 * zc) << r.key;
        if (r.characteristicVolume != -1.0) {
            EXPECT_NEAR(r.characteristicVolume / c->Vc, 1.0, 0.25) << r.key;
        }
        if (r.srkOmega != -1.0) {
            EXPECT_NEAR(r.srkOmega, c->omega, 0.1) << r.key;
        }
    }
    // No row: the callers fall back on the critical constants.
    EXPECT_EQ(FindLiquidDensityRecord("m-Xylene"), nullptr);
    EXPECT_EQ(FindLiquidDensityRecord("Argon"), nullptr);
    const LiquidDensityRecord* hexane = FindLiquidDensityRecord("Hexane");
    ASSERT_NE(hexane, nullptr);
    EXPECT_DOUBLE_EQ(hexane->rackettZ, 0.2635);
    EXPECT_DOUBLE_EQ(hexane->srkOmega, 0.3007);
    EXPECT_DOUBLE_EQ(hexane->characteristicVolume, 0.3682);
}

// Every number of every table the library reads is covered by a source of
// its row, and every source is listed with its reference: in the file's own
// list ("# [KEY] ...") or in the components database's list of sources.
TEST(PetroLibraryData, EveryNumberHasASourceAndEverySourceIsListed)
{
    const Table sources = parse(embedded("refdata/SOURCES.tsv"));
    std::set<std::string> shared;
    for (const auto& row : sources.rows) {
        const std::string key = sources.cell(row, "KEY");
        EXPECT_FALSE(sources.cell(row, "REFERENCE").empty()) << key;
        EXPECT_FALSE(sources.cell(row, "TERMS").empty()) << key;
        shared.insert(key);
    }
    ASSERT_FALSE(shared.empty());
    // The tables as the library embeds them, and any other table beside the
    // library's own (one a later change adds before the library reads it).
    std::vector<Table> tables;
    std::set<std::string> embeddedFiles;
    for (const EmbeddedTable& e : EmbeddedTables()) {
        embeddedFiles.insert(std::string(e.file));
        if (e.file != "refdata/SOURCES.tsv") {
            tables.push_back(parse(e));
        }
    }
    const std::filesystem::path folder
        = std::filesystem::path(test::sourceDir().toStdString()) / "src/properties/kernel/petro/data";
    ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".tsv" || embeddedFiles.count(file) > 0) {
            continue;
        }
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        tables.push_back(parse({ file, text }));
    }
    int numbers = 0;
    for (const Table& t : tables) {
        ASSERT_FALSE(t.columns.empty()) << t.file;
        ASSERT_FALSE(t.rows.empty()) << t.file;
        const int sourceColumn = t.column("source");
        for (const auto& row : t.rows) {
            const std::string where = t.file + " row " + trim(row.front());
            EXPECT_EQ(row.size(), t.columns.size()) << where;
            bool bare = false;
            std::set<std::string> named;
            for (const Citation& c : citations(sourceColumn >= 0 ? t.cell(row, t.columns[size_t(sourceColumn)]) : "")) {
                EXPECT_TRUE(t.listedSources.count(c.key) > 0 || shared.count(c.key) > 0) << where << ": " << c.key;
                bare = bare || c.columns.empty();
                for (const std::string& col : c.columns) {
                    EXPECT_GE(t.column(col), 0) << where << ": " << col;
                    named.insert(lower(col));
                }
            }
            for (size_t i = 0; i < t.columns.size() && i < row.size(); ++i) {
                if (isIdentifying(t.columns[i]) || !isNumber(trim(row[i]))) {
                    continue;
                }
                ++numbers;
                EXPECT_TRUE(bare || named.count(lower(t.columns[i])) > 0) << where << ": " << t.columns[i];
            }
        }
    }
    EXPECT_GT(numbers, 2000);
}

} // namespace
} // namespace voran::petro
