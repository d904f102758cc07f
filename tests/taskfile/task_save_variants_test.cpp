// The variants file of a task kept in step with the items removed from the
// task when the task is saved: every stored row keeps pointing at the same
// variable.
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_openers.h"
#include "core/db/sql_variants.h"
#include "core/db/variant_items.h"
#include "core/db/variants_db.h"
#include "core/task/task_model.h"
#include "equations/removal/accessory_deletion.h"
#include "equations/removal/stream_deletion.h"
#include "support/qt_print.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"
#include "taskfile/task_save.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

class VariantsOnSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = test::freshFolder(QStringLiteral("variants_on_save"));
        gFolders.Conf = test::freshFolder(QStringLiteral("variants_on_save_conf"));
        gFolders.Task = folder;
        test::recorder().clear();
        // Nine streams S1..S9 of two components, one temperature per stream.
        test::BuildChainTask(9, 2);
        gTaskFile.Folder = folder;
        gTaskFile.Name = QStringLiteral("PLANT");
        gTask.DeletedVariables.clear();
        // Two variants, each with a flow row and two concentration rows of
        // every stream and a temperature row, stored from the last stream
        // down (the order in which a renumbering in place meets the unique
        // key of the rows).
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, true));
        for (int vid : {1, 2}) {
            ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(vid, QStringLiteral("Variant %1").arg(vid), 0), false));
            for (int s = 9; s >= 1; --s) {
                const QString name = QStringLiteral("S%1").arg(s);
                const auto row = [&](const QString& qtp, int cid, const QString& cnm) {
                    return VariantValue {vid, qtp, s, name, cid, cnm, QStringLiteral("T/H"), QStringLiteral("M"),
                                         QString(), QStringLiteral("1"), QString::number(10 * s + cid)};
                };
                ASSERT_TRUE(ExecuteDML(db, SqlInsertVariantValue(row(QStringLiteral("MF"), 0, QString())), false));
                for (int c : {2, 1})
                    ASSERT_TRUE(
                        ExecuteDML(db, SqlInsertVariantValue(row(QStringLiteral("C"), c, QStringLiteral("C%1").arg(c))),
                                   false));
                VariantValue t = row(QStringLiteral("T"), 0, QString());
                t.qnm = QStringLiteral("T%1").arg(s);
                ASSERT_TRUE(ExecuteDML(db, SqlInsertVariantValue(t), false));
            }
        }
        db.close();
        CloseVariantsDb();
        gVariantsDb.exists = true;
    }
    void TearDown() override
    {
        CloseVariantsDb();
        gTaskFile = TaskFileSpec {};
    }
    // "QTP QID CID QNM VVAL" of every row of a variant, in key order.
    static QStringList rows(int vid)
    {
        Db db;
        EXPECT_TRUE(OpenVariantsDatabase(db, false));
        const Recordset rs = OpenRecordset(
            db, SqlStatement(QStringLiteral("SELECT QTP,QID,CID,QNM,VVAL FROM VARIANTS2 WHERE VID=? ORDER BY QTP,QID,CID"),
                             {vid}));
        QStringList out;
        for (const QVariantList& r : rs.rows) {
            QStringList cells;
            for (const QVariant& v : r)
                cells << v.toString();
            out << cells.join(u' ');
        }
        db.close();
        return out;
    }
    // The rows of a variant as stored above, for the streams in `streams`
    // (in the task's order after the change) and the temperatures 1..9.
    static QStringList expected(const QList<int>& streams)
    {
        QStringList out;
        for (int c = 1; c <= 2; ++c)
            for (int i = 0; i < streams.size(); ++i)
                out << QStringLiteral("C %1 %2 S%3 %4").arg(i + 1).arg(c).arg(streams[i]).arg(10 * streams[i] + c);
        for (int i = 0; i < streams.size(); ++i)
            out << QStringLiteral("MF %1 0 S%2 %3").arg(i + 1).arg(streams[i]).arg(10 * streams[i]);
        for (int s = 1; s <= 9; ++s)
            out << QStringLiteral("T %1 0 T%1 %2").arg(s).arg(10 * s);
        out.sort();
        return out;
    }
    QString folder;
};

QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

TEST_F(VariantsOnSave, RemovingAStreamTakesItsRowsAwayAndRenumbersTheLaterStreams)
{
    ASSERT_EQ(sorted(rows(1)), expected({1, 2, 3, 4, 5, 6, 7, 8, 9}));
    DeleteStream(5);
    ASSERT_EQ(gTask.Streams.Name[5], QStringLiteral("S6"));
    ASSERT_TRUE(SaveTask());
    EXPECT_TRUE(test::recorder().shown.empty());
    // Streams 6 to 9 are 5 to 8 now, in every variant; the temperatures stay.
    for (int vid : {1, 2})
        EXPECT_EQ(sorted(rows(vid)), expected({1, 2, 3, 4, 6, 7, 8, 9})) << vid;
    EXPECT_EQ(UpperBound(gTask.DeletedVariables), 0);
}

TEST_F(VariantsOnSave, RemovalsApplyInOrderEachOnTheNumberingBefore)
{
    // Stream 2, then stream 7 of the numbering that left (S8), then a
    // component and kinds a variant holds no rows of.
    const QList<DeletedVariable> removed = {{QStringLiteral("MF"), 2, 0},  {QStringLiteral("MF"), 7, 0},
                                            {QStringLiteral("Q"), 1, 0},   {QStringLiteral("RE"), 1, 0},
                                            {QStringLiteral("C"), 1, 0}};
    ASSERT_TRUE(DeleteVariantItems(removed));
    CloseVariantsDb();
    QStringList left;
    for (const QString& row : expected({1, 3, 4, 5, 6, 7, 9})) {
        // Component 1 is gone and component 2 became 1.
        if (row.startsWith(QLatin1String("C ")) && row.section(u' ', 2, 2) == QLatin1String("1"))
            continue;
        QStringList cells = row.split(u' ');
        if (cells[0] == QLatin1String("C"))
            cells[2] = QStringLiteral("1");
        left << cells.join(u' ');
    }
    EXPECT_EQ(sorted(rows(2)), sorted(left));
}

// Codes in lower case or with blanks around them, as a file of an older
// layout or of another writer may hold them, are the codes they read as.
TEST_F(VariantsOnSave, RowsWithALowerCaseOrPaddedCodeGoAndMoveWithTheirItem)
{
    {
        Db db;
        ASSERT_TRUE(OpenVariantsDatabase(db, false));
        ASSERT_TRUE(ExecuteDML(db, SqlInsertVariant(3, QStringLiteral("Old writer"), 0), false));
        for (int s : {2, 5, 7}) {
            const QString name = QStringLiteral("S%1").arg(s);
            const VariantValue flow {3, QStringLiteral("mf "), s, name, 0, QString(), QStringLiteral("T/H"),
                                     QStringLiteral("M"), QString(), QStringLiteral("1"), QString::number(10 * s)};
            const VariantValue concentration {3, QStringLiteral(" c"), s, name, 2, QStringLiteral("C2"),
                                              QStringLiteral("%"), QStringLiteral("M"), QString(),
                                              QStringLiteral("1"), QString::number(10 * s + 2)};
            ASSERT_TRUE(ExecuteDML(db, SqlInsertVariantValue(flow), false));
            ASSERT_TRUE(ExecuteDML(db, SqlInsertVariantValue(concentration), false));
        }
        db.close();
    }
    CloseVariantsDb();
    gVariantsDb.exists = true;
    ASSERT_TRUE(DeleteVariantItems({{QStringLiteral("MF"), 5, 0}, {QStringLiteral("C"), 1, 0}}));
    CloseVariantsDb();
    // Stream 5 is gone, stream 7 is 6 now; component 2 is 1.
    EXPECT_EQ(sorted(rows(3)), sorted({" c 2 1 S2 22", " c 6 1 S7 72", "mf  2 0 S2 20", "mf  6 0 S7 70"}));
}

TEST_F(VariantsOnSave, ARemovedTemperatureMovesOnlyTheTemperatureRowsOnceTheFileOpens)
{
    // A save while the variants file cannot be opened keeps the removal for
    // the next save.
    const QString file = folder + QStringLiteral("PLANT@V.DB");
    const QString aside = folder + QStringLiteral("aside.DB");
    ASSERT_TRUE(QFile::rename(file, aside));
    {
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        damaged.write(QByteArray(4096, 'x'));
    }
    ASSERT_TRUE(DelAccessory(Kind::T, 4));
    ASSERT_TRUE(SaveTask());
    EXPECT_EQ(UpperBound(gTask.DeletedVariables), 1);
    CloseVariantsDb();
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QFile::rename(aside, file));
    ASSERT_TRUE(SaveTask());
    EXPECT_EQ(UpperBound(gTask.DeletedVariables), 0);
    CloseVariantsDb();
    QStringList left;
    for (const QString& row : expected({1, 2, 3, 4, 5, 6, 7, 8, 9})) {
        QStringList cells = row.split(u' ');
        if (cells[0] != QLatin1String("T")) {
            left << row;
            continue;
        }
        const int qid = cells[1].toInt();
        if (qid == 4)
            continue;
        if (qid > 4)
            cells[1] = QString::number(qid - 1);
        left << cells.join(u' ');
    }
    for (int vid : {1, 2})
        EXPECT_EQ(sorted(rows(vid)), sorted(left)) << vid;
}

}  // namespace
}  // namespace voran
