#include "solver/export_tag_names.h"

#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "export_target_fixture.h"
#include "sources/target_row.h"
#include "support/qt_print.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

TEST_F(ExportLists, ANewTargetStartsWithTheDefaultSymbols)
{
    RegisterTrg();
    ExportTargetRow stored;
    ASSERT_TRUE(ReadExportTarget(QStringLiteral("TRG"), stored));
    ExportTargetRow fresh;
    fresh.ID = stored.ID;
    fresh.Kind = stored.Kind;
    fresh.FMT = stored.FMT;
    fresh.BASIS = stored.BASIS;
    fresh.VTAB = stored.VTAB;
    fresh.SourceValueColumn = stored.SourceValueColumn;
    fresh.CSV = QStringLiteral("old");
    SetDefaultTargetSymbols(fresh);
    EXPECT_EQ(fresh, stored) << "the symbols the register fixture gives a new target";
}

TEST_F(ExportLists, TheTargetRowIsFoundWithoutRegardToCaseAndOnlyWithItsSource)
{
    ExportTargetRow row;
    EXPECT_FALSE(ReadExportTarget(QStringLiteral("TRG"), row));  // no register
    test::RegisterSource(QStringLiteral("SRC1"));
    test::RegisterTarget(QStringLiteral("ORPHAN"), test::DefaultTargetColumns());
    test::RegisterTarget(QStringLiteral("SRC1"), {{"MF", "FL"}, {"DELIM", " -"}, {"VTAB", ""}, {"PREF", "1"}, {"PREF2", ""}});
    EXPECT_FALSE(ReadExportTarget(QStringLiteral("ORPHAN"), row));
    EXPECT_FALSE(ReadExportTarget(QString(), row));
    ASSERT_TRUE(ReadExportTarget(QStringLiteral("src1"), row));
    EXPECT_EQ(row.ID, QStringLiteral("SRC1"));
    EXPECT_EQ(row.MF, QStringLiteral("FL"));
    EXPECT_EQ(row.DELIM, QStringLiteral(" -"));
    EXPECT_TRUE(row.MSRD.isEmpty());  // no default for a stored row
    EXPECT_EQ(row.PREF2, 0);  // an empty setting reads as 0
    EXPECT_EQ(row.VTAB, QStringLiteral("VALUES"));  // the source's table
    EXPECT_EQ(row.Kind, 3);
    EXPECT_EQ(row.FMT, 1);
}

TEST_F(ExportLists, GeneratedTagsFollowTheCodesDelimitersAndOrder)
{
    ExportTargetRow target;
    target.MF = QStringLiteral("F");
    target.HF = QStringLiteral("H");
    target.M = QStringLiteral("M");
    target.C = QStringLiteral("C");
    target.T = QStringLiteral("T");
    target.RE = QStringLiteral("RE");
    target.Q = QStringLiteral("Q");
    target.DELIM = QStringLiteral(" : ");
    target.MSRD = QStringLiteral("M");
    target.CALC = QStringLiteral("C");
    target.DELIM2 = QStringLiteral(" . ");
    target.PREF2 = 1;
    const struct {
        const char* kind;
        int index, subIndex, pref;
        const char* tag;
    } cases[] = {
        {"S", 1, 0, 0, "P_F:S1"}, {"S", 2, 0, 0, "P_H:S2"}, {"S", 3, 0, 0, "P_M:S3"}, {"MF", 3, 0, 0, "P_F:S3"},
        {"S", 1, 0, 1, "P_S1:F"}, {"C", 3, 2, 0, "P_C:B<S3>"}, {"T", 2, 0, 0, "P_T:T2"}, {"RE", 1, 1, 0, "P_RE:R1<N1>"},
        {"Q", 1, 0, 1, "P_E1:Q"}, {"P", 1, 0, 0, ""},  // no code for pressures
        {"T", 3, 0, 0, ""},  // no such temperature
        {"HTC", 1, 0, 0, ""},  // no code
        {"QMIN", 0, 0, 0, ""},  // the task has no QMIN tag
    };
    for (const auto& c : cases) {
        target.PREF = c.pref;
        EXPECT_EQ(
            GetTargetTagText(ParseKind(QString::fromLatin1(c.kind)), c.index, c.subIndex, target), QString::fromLatin1(c.tag))
            << c.kind << c.index;
    }
    gTask.QminTag = QStringLiteral("Q_MIN");
    EXPECT_EQ(GetTargetTagText(Kind::QMIN, 0, 0, target), QStringLiteral("P_Q_MIN"));
    EXPECT_EQ(test::recorder().beeps, 0);
    EXPECT_TRUE(GetTargetTagText(Kind::IMB, 1, 0, target).isEmpty());
    EXPECT_EQ(test::recorder().beeps, 1);

    EXPECT_EQ(GetTargetColumnText(QStringLiteral(" P_F:S1 "), target, kExportReconciled), QStringLiteral("P_F:S1.C"));
    target.PREF2 = 0;
    EXPECT_EQ(GetTargetColumnText(QStringLiteral("P_F:S1"), target, kExportMeasured), QStringLiteral("M.P_F:S1"));
    EXPECT_TRUE(GetTargetColumnText(QStringLiteral("P_F:S1"), target, kExportError).isEmpty());  // no ERR code
    EXPECT_TRUE(GetTargetColumnText(QStringLiteral("  "), target, kExportMeasured).isEmpty());
}

}  // namespace
}  // namespace voran
