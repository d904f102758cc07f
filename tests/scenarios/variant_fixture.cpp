/*
 * Prepares the global task, folders and run log for the variant tests and offers helpers that
 * store variants and turn their rows into comparable text. The set-up builds the task and keeps a
 * copy of it in base, so a test can change gTask and return to the start. storeVariant writes
 * through the same shared variants database that the tear-down closes.
 */
#include "scenarios/variant_fixture.h"

#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/variants_db.h"
#include "core/messages/run_log.h"
#include "core/task/task_sizing.h"
#include "scenarios/variants/variant_deltas.h"
#include "scenarios/variants/variant_rows.h"
#include "support/test_env.h"
#include "taskfile/task_builders.h"

namespace voran::test {

void VariantFixture::SetUp()
{
    folder = freshFolder(QStringLiteral("variants"));
    gFolders.Conf = freshFolder(QStringLiteral("variants_conf"));
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("CHAIN");
    gRunFiles.RunLog = folder + QStringLiteral("RUN.LOG");
    recorder().clear();
    BuildChainTask(3, 2);
    // The count has to be set before the arrays are resized, or there would be no place 1 for the
    // equation's entries below.
    gTask.Equations.Count = 1;
    ResizeModelArrays();
    gTask.Equations.Name[1] = QStringLiteral("F1");
    gTask.Equations.Kind[1] = kEquationPreprocessingUnused;
    gTask.TemperaturePreproc[1] = 1;
    // Copied last, so base includes the equation and its switch.
    base = gTask;
}

void VariantFixture::TearDown()
{
    CloseVariantsDb();
    gTaskFile = TaskFileSpec {};
    gRunFiles.RunLog.clear();
    variantEngine() = VariantEngine {};
}

void VariantFixture::storeVariant(int vid, int kind, const QList<VariantValue>& rows)
{
    // Opening creates a missing file; this handle is closed again before the save functions use
    // the file. A failed ASSERT here leaves only this helper, and the calling test goes on.
    Db db;
    ASSERT_TRUE(OpenVariantsDatabase(db, false));
    db.close();
    ASSERT_TRUE(SaveTabVariant(vid, QStringLiteral("Variant '%1'").arg(vid), kind));
    for (const VariantValue& r : rows)
        ASSERT_TRUE(SaveVari2Row(r)) << text(r).toStdString();
    CloseVariantsDb();
}

VariantValue VariantFixture::row(int vid, const QString& qtp, int qid, const QString& qnm, int cid, const QString& cnm,
                                 const QString& mtp, const QString& mval, const QString& merr, const QString& vval)
{
    // The unit is "U" in each row made here, so it appears as the sixth field of text().
    return VariantValue {vid, qtp, qid, qnm, cid, cnm, QStringLiteral("U"), mtp, mval, merr, vval};
}

QString VariantFixture::text(const VariantValue& r)
{
    return QStringList {r.qtp, QString::number(r.qid), r.qnm, QString::number(r.cid), r.cnm, r.qut, r.mtp, r.mval,
                        r.merr, r.vval}
        .join(u'|');
}

QStringList VariantFixture::texts(const QList<VariantValue>& rows)
{
    QStringList out;
    for (const VariantValue& r : rows)
        out << text(r);
    return out;
}

QString VariantFixture::runLog()
{
    return QString::fromUtf8(readFile(gRunFiles.RunLog));
}

}  // namespace voran::test
