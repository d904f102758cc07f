// The statements that keep a variants file in step with an item removed
// from the task: which rows a kind addresses, and the values they bind.
#include "core/db/sql_variants.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST(VariantQuantityStatements, EachKindAddressesItsRows)
{
    // Rows are matched by their code as they are read: trimmed, in upper case.
    const QString streams = QStringLiteral("(UPPER(TRIM(QTP)) IN ('MF','M','HF','S') OR UPPER(TRIM(QTP))='C')");
    struct Case {
        Kind kind;
        QString condition;
        QVariantList kindValues;  // bound before the item number
    };
    const Case cases[] = {
        {Kind::MF, streams, {}},
        {Kind::M, streams, {}},
        {Kind::HF, streams, {}},
        {Kind::S, streams, {}},
        {Kind::N, QStringLiteral("UPPER(TRIM(QTP))='RE'"), {}},
        {Kind::T, QStringLiteral("UPPER(TRIM(QTP))=?"), {QStringLiteral("T")}},
        {Kind::EPS, QStringLiteral("UPPER(TRIM(QTP))=?"), {QStringLiteral("EPS")}},
        {Kind::UDE, QStringLiteral("UPPER(TRIM(QTP))=?"), {QStringLiteral("UDE")}},
    };
    for (const Case& c : cases) {
        const std::string code = KindCode(c.kind).toStdString();
        const SqlStatement removal = SqlDeleteVariantQuantity(c.kind, 4);
        EXPECT_EQ(removal.text, QStringLiteral("DELETE FROM VARIANTS2 WHERE ") + c.condition + " AND QID=?") << code;
        EXPECT_EQ(removal.values, c.kindValues + QVariantList {4}) << code;

        const QList<SqlStatement> shift = SqlShiftVariantQuantityIds(c.kind, 4);
        ASSERT_EQ(shift.size(), 2) << code;
        EXPECT_EQ(shift[0].text, QStringLiteral("UPDATE VARIANTS2 SET QID=-(QID-1) WHERE ") + c.condition + " AND QID>?")
            << code;
        EXPECT_EQ(shift[0].values, c.kindValues + QVariantList {4}) << code;
        EXPECT_EQ(shift[1].text, QStringLiteral("UPDATE VARIANTS2 SET QID=-QID WHERE ") + c.condition + " AND QID<0")
            << code;
        EXPECT_EQ(shift[1].values, c.kindValues) << code;
    }
}

TEST(VariantItemStatement, ARowIsRemovedByTheCodeItWasStoredUnder)
{
    // A concentration row by its component; any other row by its own code,
    // also one that names no kind; the stored code is compared trimmed and
    // in upper case.
    for (const QString& qtp : {QStringLiteral("C"), QStringLiteral(" c ")}) {
        const SqlStatement concentration = SqlDeleteVariantItem(3, qtp, 2, 5, QStringLiteral("VARIANTS2"));
        EXPECT_TRUE(concentration.text.contains(QStringLiteral("UPPER(TRIM(QTP))='C'")))
            << concentration.text.toStdString();
        EXPECT_TRUE(concentration.text.contains(QStringLiteral("CID"))) << qtp.toStdString();
        EXPECT_FALSE(concentration.values.contains(QStringLiteral("C")));
    }
    for (const QString& qtp : {QStringLiteral("MF"), QStringLiteral("XYZ"), QStringLiteral(" mf ")}) {
        const SqlStatement row = SqlDeleteVariantItem(3, qtp, 2, 5, QStringLiteral("VARIANTS2"));
        EXPECT_FALSE(row.text.contains(QStringLiteral("CID"))) << qtp.toStdString();
        EXPECT_TRUE(row.text.contains(QStringLiteral("UPPER(TRIM(QTP))=?"))) << row.text.toStdString();
        EXPECT_TRUE(row.values.contains(qtp.trimmed().toUpper())) << qtp.toStdString();
    }
}

}  // namespace
}  // namespace voran
