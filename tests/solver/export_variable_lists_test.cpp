#include "exchange/export_variable_lists.h"

#include "core/config/app_state.h"
#include "core/config/task_config.h"
#include "core/messages/language_texts.h"
#include "core/task/kind_units.h"
#include "core/task/missing_value.h"
#include "core/task/task_model.h"
#include "export_target_fixture.h"
#include "solver/export_tag_names.h"
#include "solver/results/result_status.h"
#include "sources/target_row.h"
#include "support/qt_print.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace voran {
namespace {

QStringList Tags(const ResultVariableList& list)
{
    QStringList tags;
    for (const ResultEntry& e : list.Entries)
        tags << e.Tag;
    return tags;
}

TEST_F(ExportLists, ResultListHoldsTheSpecifiedEntries)
{
    RegisterTrg();
    const double missing = kMissingValue;
    const QString htc = GetKindUnit(QuantityCode::HTC);
    const struct {
        QString tag, valueKind;
        double value;
        QString unit, importTag, importUnit, kind;
        int index, subIndex;
    } expected[] = {
        {"P_F:S1.M", "M", 10, "T/H", "FI1", "KG/H", "MF", 1, 0},
        {"P_F:S1.C", "C", 10.5, "T/H", "", "", "MF", 1, 0},
        {"P_F:S1.E", "E", .2, "T/H", "", "", "MF", 1, 0},
        {"XA1.M", "M", 40, "%", "", "", "C", 1, 1},
        {"XA1.C", "C", 41, "%", "", "", "C", 1, 1},
        {"XA1.E", "E", .3, "%", "", "", "C", 1, 1},
        {"P_C:B<S1>.C", "C", 59, "%", "", "", "C", 1, 2},
        {"P_C:B<S1>.E", "E", 0, "%", "", "", "C", 1, 2},
        {"P_H:S2.C", "C", missing, "KJ/H", "", "", "HF", 2, 0},
        {"OWN3.M", "M", 5, "T", "LT3", "T", "M", 3, 0},
        {"OWN3.C", "C", 5.5, "T", "", "", "M", 3, 0},
        {"OWN3.E", "E", 0, "T", "", "", "M", 3, 0},
        {"XA1.M", "M", 40, "%", "", "", "C", 3, 1},
        {"XA1.C", "C", 41, "%", "", "", "C", 3, 1},
        {"XA1.E", "E", .3, "%", "", "", "C", 3, 1},
        {"P_C:B<S3>.C", "C", 59, "%", "", "", "C", 3, 2},
        {"P_C:B<S3>.E", "E", 0, "%", "", "", "C", 3, 2},
        {"TT1.M", "M", 373.15, "K", "", "", "T", 1, 0},
        {"TT1.C", "C", 374.15, "K", "", "", "T", 1, 0},
        {"TT1.E", "E", 2, "K", "", "", "T", 1, 0},  // the offset of C against K cancels
        {"P_T:T2.C", "C", missing, "C", "", "", "T", 2, 0},
        {"P_RE:R1<N1>.C", "C", 2.5, "T/H", "", "T/H", "RE", 1, 1},
        {"P_HTC:E1.C", "C", 250, htc, "", htc, "HTC", 1, 0},
        {"QE1.C", "C", 1000, "KJ/H", "", "KJ/H", "Q", 1, 0},
        {"P_QMIN", "C", .5, "", "", "", "QMIN", 1, 0},
    };
    ResultVariableList list;
    ASSERT_EQ(GetResultVariableList(list), 0);
    ASSERT_EQ(list.Entries.size(), qsizetype(std::size(expected))) << Tags(list).join(u' ').toStdString();
    for (qsizetype i = 0; i < list.Entries.size(); ++i) {
        const ResultEntry& e = list.Entries[i];
        const auto& x = expected[i];
        EXPECT_EQ(e.Tag, x.tag) << i;
        EXPECT_EQ(e.ValueKind, x.valueKind) << i;
        EXPECT_NEAR(e.Value, x.value, 1e-9 * std::max(1.0, std::fabs(x.value))) << i;
        EXPECT_EQ(e.Unit, x.unit) << i;
        EXPECT_EQ(e.ImportTag, x.importTag) << i;
        EXPECT_EQ(e.ImportUnit, x.importUnit) << i;
        EXPECT_EQ(KindCode(e.Kind), x.kind) << i;
        EXPECT_EQ(e.Index, x.index) << i;
        EXPECT_EQ(e.SubIndex, x.subIndex) << i;
    }
    EXPECT_EQ(list.Entries[0].Description, QStringLiteral("Stream S1"));
    EXPECT_EQ(list.Entries[23].Description, QStringLiteral("Cooler"));
    EXPECT_EQ(list.Entries.back().Description, GetText(1631));
    EXPECT_EQ(list.Qmin, .5);
}

TEST_F(ExportLists, OtherCodesAndSwitchesChangeTheEntries)
{
    // Name first, value code first; no code for measured values: no measured
    // entries at all, also for variables with an export tag of their own.
    RegisterTrg({{"PREF", "1"}, {"PREF2", "0"}, {"DELIM", "- "}, {"MSRD", ""}});
    gTask.QminTag = QStringLiteral("QM1");
    ResultVariableList list;
    ASSERT_EQ(GetResultVariableList(list), 0);
    QStringList tags = Tags(list);
    EXPECT_EQ(tags.mid(0, 4), QStringList({"C.P_S1-F", "E.P_S1-F", "C.XA1", "E.XA1"}));
    for (const ResultEntry& e : list.Entries)
        EXPECT_NE(e.ValueKind, QStringLiteral("M")) << e.Tag.toStdString();
    // The import tag of S1 belonged to its measured entry, which got no tag:
    // it appears nowhere.
    for (const ResultEntry& e : list.Entries)
        EXPECT_TRUE(e.ImportTag.isEmpty()) << e.Tag.toStdString();
    EXPECT_EQ(tags.back(), QStringLiteral("QM1"));
    EXPECT_EQ(list.Entries.back().Unit, QStringLiteral("1"));

    // Only variables with an export tag of their own.
    gTask.OutOfExportValues[3] = 1;
    gTask.QminTag = QStringLiteral("QM1[%]");
    ASSERT_EQ(GetResultVariableList(list), 0);
    EXPECT_EQ(Tags(list),
        QStringList({"C.XA1", "E.XA1", "C.OWN3", "E.OWN3", "C.XA1", "E.XA1", "C.TT1", "E.TT1", "C.QE1", "QM1"}));
    EXPECT_EQ(list.Entries.back().Unit, QStringLiteral("%"));
}

TEST_F(ExportLists, WithoutEntriesTheResultSaysWhy)
{
    const struct {
        const char* target;
        bool registered;
        const char* qminTag;
        int result;
    } cases[] = {
        {"", false, "", kResultListNoTarget},
        {"TRG", false, "", kResultListUnknownTarget},
        {"TRG", false, "QM1", 0},
        {"TRG", true, "", kResultListNoEntry},
    };
    for (const auto& c : cases) {
        gFolders.Conf = test::freshFolder(QStringLiteral("export_conf"));
        if (c.registered)
            RegisterTrg({{"MSRD", ""}, {"CALC", ""}, {"ERR", ""}});
        gTask.Target = QString::fromLatin1(c.target);
        gTask.QminTag = QString::fromLatin1(c.qminTag);
        gTask.OutOfExportValues[3] = 0;
        // Own tags without codes give nothing either.
        ResultVariableList list;
        EXPECT_EQ(GetResultVariableList(list), c.result) << c.target << c.registered << c.qminTag;
        ASSERT_EQ(list.Entries.size(), 1);
        if (c.result != 0)
            EXPECT_EQ(list.Entries[0], ResultEntry {});
        else
            EXPECT_EQ(list.Entries[0].Tag, QStringLiteral("QM1"));
    }
}

TEST_F(ExportLists, ConcentrationsLeftOutOfAnExport)
{
    ComponentList& c = gTask.Components;
    EXPECT_FALSE(IsConcentrationExcluded(Kind::T, 3, 2));
    EXPECT_FALSE(IsConcentrationExcluded(Kind::C, 3, 1));  // own export tag at the master
    EXPECT_TRUE(IsConcentrationExcluded(Kind::C, 3, 2));  // composition of another stream
    EXPECT_FALSE(IsConcentrationExcluded(Kind::C, 1, 2));  // fixed at 60 %
    const struct {
        const char* type;
        double measured, reconciled, maxError;
        bool excluded;
    } cases[] = {
        {"F", 0, 0, 0, true},
        {"F", 0, 0, -2, true},  // relative: 2 % of 0
        {"F", 0, 5, -2, false},  // relative: 2 % of 5
        {"F", 0, 0, 1, false},
        {"F", 1e-20, 0, 0, true},
        {"N", 0, 0, 0, false},
        {"M", 0, 0, 0, false},
    };
    for (const auto& x : cases) {
        c.ConcType(1, 2) = QString::fromLatin1(x.type);
        c.ConcMeasured(1, 2) = x.measured;
        c.ConcCalculated(1, 2) = x.reconciled;
        c.ConcMaxError(1, 2) = x.maxError;
        EXPECT_EQ(IsConcentrationExcluded(Kind::C, 1, 2), x.excluded)
            << x.type << " " << x.reconciled << " " << x.maxError;
    }
}

TEST_F(ExportLists, MeasuredVariablesWithTheirDefinitions)
{
    TaskModel& t = gTask;
    t.Streams.Source[1] = QStringLiteral("pi1 : FI1 [kg/h] 2.5L");
    t.Streams.Source[2] = QStringLiteral("PI1:Q2");  // no unit bracket: no definition
    t.Components.ConcSource(1, 2) = QStringLiteral("AI:B1[]");
    t.Temperatures.Source[2] = QStringLiteral("LAB:TI2[*]");
    QList<MeasuredVariable> list;
    ASSERT_EQ(GetTaskVariableArrays(list, ListedError::Maximum), 0);
    const QList<MeasuredVariable> expected = {
        {"PI1", "FI1", 1, 0, "MF", "MC", 10, 10.5, .5, "KG/H", "2.5", "L", ""},
        {"AI", "B1", 1, 2, "C", "F", 60, 59, 0, "%", "", "", ""},
        {"PI1", "LT3", 3, 0, "M", "F", 5, 5.5, 0, "T", "", "", ""},
        {"LAB", "TI2", 2, 0, "T", "N", 0, 50, 0, "C", "", "", ""},
    };
    EXPECT_EQ(list, expected);

    ASSERT_EQ(GetTaskVariableArrays(list, ListedError::Calculated), 0);
    EXPECT_EQ(list[0].Error, .2);
    EXPECT_EQ(list[3].Error, -1);

    for (int i = 1; i <= t.Streams.Count; ++i)
        t.Streams.Source[i].clear();
    t.Components.ConcSource(1, 2).clear();
    t.Temperatures.Source[2].clear();
    EXPECT_EQ(GetTaskVariableArrays(list, ListedError::Maximum), kNoImportTag);
    EXPECT_EQ(list, QList<MeasuredVariable>({MeasuredVariable {}}));
}

}  // namespace
}  // namespace voran
