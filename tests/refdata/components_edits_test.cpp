// The changes the reference editors make to the components database: a row
// saved by the insert-else-update rule, the statements with bound values,
// the emptiness tests, and deletions that are refused while a composition or
// a mixture still names the row.

#include "core/appinfo/fixed_words.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/recordset.h"
#include "core/db/sql_components.h"
#include "core/messages/message_service.h"
#include "refdata/refdata.h"
#include "support/test_env.h"

#include <QFile>
#include <gtest/gtest.h>

namespace voran {
namespace {

// Each test works through one editing connection, db_, on a newly written database in its own
// folder, while the messages shown to the user are recorded.
class ComponentsEdits : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildFixedWords();
        saved_ = gFolders.Data;
        gFolders.Data = test::freshFolder(QStringLiteral("REFDATA-EDITS"));
        CloseComponentsDatabase();
        recorder_ = &test::recorder();
        recorder_->clear();
        // The order matters: the folder is set and the shared connection closed before the file is
        // written, and the file must exist before it is opened for editing. If an ASSERT fails
        // here, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(EnsureComponentsDatabase());
        ASSERT_TRUE(OpenComponentsForEditing(db_, QString()));
    }
    void TearDown() override
    {
        CloseObject(db_);
        CloseComponentsDatabase();
        gFolders.Data = saved_;
    }

    QString value(const QString& sql, const QVariantList& values = {}) const
    {
        return RetrieveStrValue(db_, SqlStatement(sql, values), false);
    }
    // Gives the key of a compound, or 0 when the name is not there, because an empty text converts
    // to 0.
    int countOf(const QString& name) const
    {
        return value("SELECT COUNT FROM CHEMCOMP WHERE NAME=?", {name}).toInt();
    }
    // Joins the messages recorded since SetUp, each ended by a line break; nothing is cleared
    // between steps of a test.
    QString said() const
    {
        QString all;
        for (const MessageRequest& m : recorder_->shown)
            all += m.text + QLatin1Char('\n');
        return all;
    }

    Db db_;
    QString saved_;
    // Points to the recorder shared by the tests and does not own it.
    RecordingMessageService* recorder_ = nullptr;
};

TEST_F(ComponentsEdits, TheCheckCreatesEveryTableBwrIncludedAndASecondCheckChangesNothing)
{
    for (const char* table : {"CHEMCOMP", "CHEMELEM", "ELEM", "MIX", "CRIT", "VAPORCP", "FHEAT", "PETRO", "ALIAS", "BWR"})
        EXPECT_TRUE(TableExists(db_, QString::fromLatin1(table))) << table;
    // The list of compounds with critical data reads on the new file (and is empty).
    EXPECT_EQ(OpenRecordset(db_, SqlListCriticalDataCompounds()).recordCount(), 0);
    // A count of 0 alone does not show that the query ran; valid does.
    EXPECT_TRUE(OpenRecordset(db_, SqlListCriticalDataCompounds()).valid);
    // The connection is closed before the bytes are read, so that nothing pending can change the
    // file between the two readings.
    CloseObject(db_);
    const QByteArray before = test::readFile(gFolders.Data + "VFCH.DB");
    ASSERT_TRUE(OpenComponentsForEditing(db_, QString()));
    CloseObject(db_);
    EXPECT_EQ(test::readFile(gFolders.Data + "VFCH.DB"), before);
    // Leaves db_ open, as SetUp did.
    ASSERT_TRUE(OpenComponentsForEditing(db_, QString()));
}

// The first statement that changes a row wins; a unique key that refuses the
// INSERT lets the UPDATE of the named COUNT run.
TEST_F(ComponentsEdits, ARowIsSavedByTheFirstStatementThatChangesOne)
{
    // The keys are read before the first save, since the cases below change rows by number.
    const int methane = countOf("Methane");
    const int ethane = countOf("Ethane");
    // The apostrophe in the name would end a text literal if the value were written into the
    // statement instead of bound to it.
    const QStringList fresh = {"Nitrous oxide's twin", "10024-97-2", "0", "Molecular formula", "44.013", "-1"};
    const QStringList duplicate = {"Methane", "74-82-8", "0", "Molecular formula", "16.5", "-1"};
    // The cases run in order on the same database and build on each other: the third finds the
    // 16.5 that the second stored, and the fourth replaces it.
    const struct {
        const char* what;
        // The second statement is the fallback for when the first changes no row. In the first
        // case it would overwrite ethane, so it must not run there.
        SqlStatement first, second;
        RowSave expected;
        const char* name;
        const char* mw;
    } cases[] = {
        {"new name: the INSERT", SqlInsertComponentRow(0, ComponentOwner::Compound, 0, fresh),
         SqlUpdateComponentRow(0, ComponentOwner::Compound, ethane, -1, fresh), RowSave::Saved,
         "Nitrous oxide's twin", "44.013"},
        {"duplicate name: the UPDATE of the named COUNT",
         SqlInsertComponentRow(0, ComponentOwner::Compound, 0, duplicate),
         SqlUpdateComponentRow(0, ComponentOwner::Compound, methane, -1, duplicate), RowSave::Saved, "Methane", "16.5"},
        {"both change nothing", SqlInsertComponentRow(0, ComponentOwner::Compound, 0, duplicate),
         SqlUpdateComponentRow(0, ComponentOwner::Compound, 99999, -1, duplicate), RowSave::NotSaved, "Methane",
         "16.5"},
        {"changed: the UPDATE first", SqlUpdateComponentRow(0, ComponentOwner::Compound, methane, -1, {"Methane", "74-82-8", "0", "x", "16,043", "0"}),
         SqlStatement(), RowSave::Saved, "Methane", "16.043"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SaveOneRow(db_, c.first, c.second), c.expected) << c.what;
        // The values were typed as text. The last case passes 16,043 with a decimal comma and must
        // read back as 16.043.
        EXPECT_EQ(value("SELECT MW FROM CHEMCOMP WHERE NAME=?", {QString::fromUtf8(c.name)}), QString::fromLatin1(c.mw))
            << c.what;
    }
    // An empty MW is stored as Null, an empty CAS as an empty text.
    ASSERT_EQ(SaveOneRow(db_, SqlUpdateComponentRow(0, ComponentOwner::Compound, ethane, -1,
                                                    {"Ethane", "", "0", "x", "", "0"}),
                         SqlStatement()),
              RowSave::Saved);
    EXPECT_EQ(value("SELECT MW IS NULL FROM CHEMCOMP WHERE COUNT=?", {ethane}), "1");
    EXPECT_EQ(value("SELECT CAS FROM CHEMCOMP WHERE COUNT=?", {ethane}), "");
    // Asked within SQL, so the answer does not depend on how a Null would be turned into text.
    EXPECT_EQ(value("SELECT CAS IS NULL FROM CHEMCOMP WHERE COUNT=?", {ethane}), "0");
    // The statements hold no value in their text.
    EXPECT_FALSE(SqlInsertComponentRow(0, ComponentOwner::Compound, 0, fresh).text.contains("twin"));
    // Without an open database the outcome is Failed, which differs from NotSaved, where both
    // statements ran but changed nothing.
    EXPECT_EQ(SaveOneRow(Db(), SqlListElements(), SqlListElements()), RowSave::Failed);
}

TEST_F(ComponentsEdits, MixturesAndTheirMembersAreWrittenAndDeletedTogether)
{
    ASSERT_EQ(SaveOneRow(db_, SqlInsertMixture({"Fuel gas", "", "-1", "Mixture", "", ""}), SqlStatement()),
              RowSave::Saved);
    const int mixture = countOf("Fuel gas");
    // The last field was passed empty, yet the new mixture is marked as the user's own.
    EXPECT_EQ(value("SELECT USER_DEF FROM CHEMCOMP WHERE COUNT=?", {mixture}), "-1");
    const int methane = countOf("Methane");
    // The fraction, too, may be typed with a decimal comma; it is stored as 0.6.
    ASSERT_EQ(SaveOneRow(db_, SqlInsertMixtureMember(mixture, {QString::number(methane), "Methane", "0,6"}),
                         SqlStatement()),
              RowSave::Saved);
    EXPECT_EQ(value("SELECT FRACT FROM MIX WHERE IDX=? AND IDX2=?", {mixture, methane}), "0.6");
    // A second INSERT of the member is refused by the key; its UPDATE runs.
    EXPECT_EQ(SaveOneRow(db_, SqlInsertMixtureMember(mixture, {QString::number(methane), "Methane", "0.7"}),
                         SqlUpdateMixtureMember(mixture, methane, {QString::number(methane), "Methane", "0.7"})),
              RowSave::Saved);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=?", {mixture}), "1");
    EXPECT_EQ(value("SELECT FRACT FROM MIX WHERE IDX=?", {mixture}), "0.7");
    // Methane is a member now: it cannot be deleted, and the refusal names the mixture.
    EXPECT_EQ(DeleteCompound(db_, methane, "Methane"), RowDelete::Refused);
    EXPECT_TRUE(said().contains("Fuel gas")) << said().toStdString();
    EXPECT_EQ(countOf("Methane"), methane);
    // Removes the mixture together with its rows in MIX, and that is what makes methane free to go
    // in the next step.
    EXPECT_EQ(DeleteMixture(db_, mixture, "Fuel gas"), RowDelete::Deleted);
    EXPECT_EQ(value("SELECT COUNT(*) FROM MIX WHERE IDX=?", {mixture}), "0");
    EXPECT_EQ(countOf("Fuel gas"), 0);
    // Free again, methane goes with the rows of all its pages.
    EXPECT_EQ(DeleteCompound(db_, methane, "Methane"), RowDelete::Deleted);
    for (const char* table : {"ELEM", "FHEAT", "CRIT", "VAPORCP"})
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE IDX=?").arg(QLatin1String(table)), {methane}), "0")
            << table;
    // A new row never takes the COUNT of a deleted one.
    ASSERT_EQ(SaveOneRow(db_, SqlInsertMixture({"Fuel gas 2", "", "-1", "Mixture", "", ""}), SqlStatement()),
              RowSave::Saved);
    // The deleted mixture had the highest number so far. Taking the highest remaining number plus
    // one could hand it out again, and a leftover reference would then point to the wrong
    // compound.
    EXPECT_GT(countOf("Fuel gas 2"), mixture);
}

TEST_F(ComponentsEdits, AnElementThatACompositionNamesIsNotDeleted)
{
    const int carbon = value("SELECT COUNT FROM CHEMELEM WHERE ID=?", {"C"}).toInt();
    ASSERT_GT(carbon, 0);
    // Carbon occurs in the formulas of many compounds, so the refusal must name the element and at
    // least one of them, here methane.
    EXPECT_EQ(DeleteElement(db_, carbon, "Carbon"), RowDelete::Refused);
    EXPECT_TRUE(said().contains("Carbon") && said().contains("Methane")) << said().toStdString();
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHEMELEM WHERE COUNT=?", {carbon}), "1");
    const QStringList element = {"Unobtainium", "Uo", "0", "Molecular formula", "300,5", "-1"};
    // Elements go through the same insert function as compounds; the owner argument selects the
    // table, and the fifth field then holds the atomic weight, here 300,5 stored as 300.5.
    ASSERT_EQ(SaveOneRow(db_, SqlInsertComponentRow(0, ComponentOwner::Element, 0, element), SqlStatement()),
              RowSave::Saved);
    const int added = value("SELECT COUNT FROM CHEMELEM WHERE ID=?", {"Uo"}).toInt();
    EXPECT_EQ(value("SELECT AW FROM CHEMELEM WHERE COUNT=?", {added}), "300.5");
    // An empty list of users is the condition for deleting; the element was just added and no
    // composition names it.
    EXPECT_TRUE(ElementUsers(db_, added).isEmpty());
    EXPECT_EQ(DeleteElement(db_, added, "Unobtainium"), RowDelete::Deleted);
    EXPECT_EQ(value("SELECT COUNT(*) FROM CHEMELEM WHERE COUNT=?", {added}), "0");
}

TEST_F(ComponentsEdits, EmptinessTestsSayWhatIsMissing)
{
    EXPECT_FALSE(IsComponentTableEmpty(db_, "CHEMELEM", true));
    EXPECT_FALSE(IsComponentDataMissing(db_, "FHEAT", -1, true));
    // PETRO is empty from the start, but with false as the last argument the function only answers
    // and shows no message, as the next line confirms.
    EXPECT_TRUE(IsComponentDataMissing(db_, "PETRO", -1, false));
    EXPECT_TRUE(recorder_->shown.empty());
    // The rows are removed by plain statements, because DeleteElement would refuse the elements
    // still in use.
    ASSERT_TRUE(ExecuteDML(db_, SqlStatement("DELETE FROM FHEAT"), false));
    ASSERT_TRUE(ExecuteDML(db_, SqlStatement("DELETE FROM CHEMELEM"), false));
    EXPECT_TRUE(IsComponentDataMissing(db_, "FHEAT", -1, true));
    EXPECT_TRUE(IsComponentTableEmpty(db_, "CHEMELEM", true));
    // Comparing the whole text also fixes the order and the number of messages: one for each of
    // the two calls above.
    EXPECT_EQ(said(), QStringLiteral("No formation heat defined!\nDefine some elements first!\n"));
    // A table of no components file is refused, never read.
    EXPECT_TRUE(SqlCountComponentRows("USERS").isRefused());
}

}  // namespace
}  // namespace voran
