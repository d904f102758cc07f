#pragma once
// A chain of three streams of two components with a temperature per stream
// and one pre-processing function not in use, the base task of the variant
// tests, with its variants file in a fresh task folder.

#include "core/config/app_state.h"
#include "core/db/sql_variants.h"
#include "core/task/task_model.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace voran::test {

class VariantFixture : public ::testing::Test {
public:
    // Stores a header and its rows as given (the file made when missing).
    static void storeVariant(int vid, int kind, const QList<VariantValue>& rows);
    // A row: kind, index, name, component, component name, type, MVAL, MERR, VVAL.
    static VariantValue row(int vid, const QString& qtp, int qid, const QString& qnm, int cid, const QString& cnm,
                            const QString& mtp, const QString& mval, const QString& merr, const QString& vval);
    // "QTP QID QNM CID CNM QUT MTP MVAL MERR VVAL" joined by "|".
    static QString text(const VariantValue& row);
    static QStringList texts(const QList<VariantValue>& rows);
    // The run log's text.
    static QString runLog();

protected:
    void SetUp() override;
    void TearDown() override;

    QString folder;
    TaskModel base;
};

}  // namespace voran::test
