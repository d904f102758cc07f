// The export tags of a variant kept in its INI file beside the task.
#include "core/config/app_state.h"
#include "core/task/task_model.h"
#include "scenarios/variants/variant_export_config.h"
#include "scenarios/variants/variant_rows.h"
#include "solver/export_target_fixture.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran {
namespace {

// Each case runs on the task of ExportLists with its target registered and the task file named
// PLANT in a fresh folder, so variant n keeps its tags in PLANT@V<n>.EXP there. The cases write
// gTask through WriteVariantExportConfig, then change the task or the file and read it back,
// comparing both sides. The task, the file name and the message recorder are globals, so the
// set-up and tear-down have to bracket each case.
class VariantExportConfig : public ExportLists {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the tag and switches below are laid over the task
        // it leaves.
        ExportLists::SetUp();
        RegisterTrg();
        gTaskFile.Folder = test::freshFolder(QStringLiteral("variant_exp"));
        gTaskFile.Name = QStringLiteral("PLANT");
        gTask.Exchangers.HtcTag[1] = QStringLiteral("UA1");
        // Ones and zeros are mixed, so a lost or shifted entry shows up in the OUT and OUT2 lines
        // and again after reading.
        gTask.OutOfExport = {1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
        gTask.OutOfExportValues = {0, 1, 1, 0};
    }
    void TearDown() override
    {
        gTaskFile = TaskFileSpec {};
        ExportLists::TearDown();
    }
    // Every tag and switch of the task.
    static QStringList tags()
    {
        const TaskModel& t = gTask;
        // The order is fixed: seven tags, then the 14 and the 4 switches, 25 entries in all. Two
        // such lists can therefore be compared as a whole.
        QStringList out {t.Streams.ExportTag.value(1), t.Streams.ExportTag.value(3),
                         t.Components.ConcExportTag.At(1, 1), t.Temperatures.ExportTag.value(1),
                         t.Exchangers.HeatDutyTag.value(1), t.Exchangers.HtcTag.value(1), t.QminTag};
        for (int s : t.OutOfExport)
            out << QString::number(s);
        for (int s : t.OutOfExportValues)
            out << QString::number(s);
        return out;
    }
    static void clearAll()
    {
        TaskModel& t = gTask;
        for (QString& tag : t.Streams.ExportTag)
            tag.clear();
        t.Components.ConcExportTag(1, 1).clear();
        t.Temperatures.ExportTag[1].clear();
        t.Exchangers.HeatDutyTag[1].clear();
        t.Exchangers.HtcTag[1].clear();
        // Filling without a size keeps the length, so 14 and 4 places remain for the read to set.
        t.OutOfExport.fill(0);
        t.OutOfExportValues.fill(0);
    }
};

TEST_F(VariantExportConfig, TagsAndSwitchesComeBackAsWritten)
{
    // A tag longer than the INI routines' 99 characters comes back whole.
    const QString longTag = QStringLiteral("AREA.UNIT.").repeated(12) + QStringLiteral("T1");
    // Twelve times ten characters and "T1" make 122, well over the 99.
    gTask.Temperatures.ExportTag[1] = longTag;
    // Taken after the long tag is set, so that the comparison at the end covers it too.
    const QStringList written = tags();
    ASSERT_TRUE(WriteVariantExportConfig(gTask, 3));
    const QByteArray file = test::readFile(gTaskFile.Folder + "PLANT@V3.EXP");
    // The heat-transfer coefficient and the heat duty of one exchanger have
    // keys of their own in the section without a name.
    EXPECT_TRUE(file.contains("HTC<E1>=UA1")) << file.constData();
    EXPECT_TRUE(file.contains("Q<E1>=QE1[kj/h]")) << file.constData();
    EXPECT_TRUE(file.contains("OUT=1,0,1,1,0,0,1,0,1,0,0,1,1,0")) << file.constData();
    // The key OUT2= itself ends in "T2=", so the check below looks for a line break in front of
    // T2=.
    EXPECT_TRUE(file.contains("OUT2=0,1,1,0")) << file.constData();
    // A variable without a tag has no key.
    EXPECT_FALSE(file.contains("\nT2=")) << file.constData();
    clearAll();
    // T2 has no key in the file. The read has to empty it, not just pass over it, or the old tag
    // would survive.
    gTask.Temperatures.ExportTag[2] = QStringLiteral("STALE");
    ASSERT_TRUE(ReadVariantExportConfig(gTask, 3));
    EXPECT_EQ(tags(), written);
    EXPECT_EQ(gTask.Temperatures.ExportTag[1], longTag);
    EXPECT_TRUE(gTask.Temperatures.ExportTag[2].isEmpty());
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(VariantExportConfig, FewerSwitchesChangeOnlyTheFirst)
{
    ASSERT_TRUE(WriteVariantExportConfig(gTask, 1));
    const QString path = gTaskFile.Folder + "PLANT@V1.EXP";
    QByteArray text = test::readFile(path);
    // Only two of the 14 switches stay in the file: the first two places become 0 and 1, and the
    // other twelve keep what the task holds.
    text.replace("OUT=1,0,1,1,0,0,1,0,1,0,0,1,1,0", "OUT=0,1");
    QFile f(path);
    // Opening with WriteOnly truncates the file, so nothing of the longer old text remains behind
    // the new one.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // All ones before the read, so the 0 in the first place can only come from the file.
    gTask.OutOfExport.fill(1);
    ASSERT_TRUE(ReadVariantExportConfig(gTask, 1));
    EXPECT_EQ(gTask.OutOfExport, (QList<int> {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST_F(VariantExportConfig, AnUnknownTargetIsRefusedAndTheOldFileStays)
{
    ASSERT_TRUE(WriteVariantExportConfig(gTask, 2));
    const QByteArray before = test::readFile(gTaskFile.Folder + "PLANT@V2.EXP");
    gTask.Target = QStringLiteral("NOWHERE");
    // With a changed tag, a file written in spite of the refusal would differ from the bytes kept
    // above.
    gTask.Streams.ExportTag[1] = QStringLiteral("CHANGED");
    EXPECT_FALSE(WriteVariantExportConfig(gTask, 2));
    ASSERT_EQ(test::recorder().shown.size(), 1u);
    EXPECT_EQ(test::recorder().shown[0].text, QStringLiteral("Unknown export target \"NOWHERE\" !"));
    EXPECT_EQ(test::recorder().shown[0].title, QStringLiteral("ExportCFG_To"));
    EXPECT_EQ(test::readFile(gTaskFile.Folder + "PLANT@V2.EXP"), before);
}

TEST_F(VariantExportConfig, WithoutATargetNoFileIsWrittenOrRead)
{
    // An empty target differs from an unknown one: both calls just return false, and no message
    // appears.
    gTask.Target.clear();
    EXPECT_FALSE(WriteVariantExportConfig(gTask, 1));
    EXPECT_FALSE(QFile::exists(gTaskFile.Folder + "PLANT@V1.EXP"));
    EXPECT_FALSE(ReadVariantExportConfig(gTask, 1));
    EXPECT_TRUE(test::recorder().shown.empty());
}

TEST_F(VariantExportConfig, DeletingAVariantTakesItsTagsAlong)
{
    ASSERT_TRUE(WriteVariantExportConfig(gTask, 4));
    // The variants file is not involved here; the copy takes the .EXP file of variant 4 to number
    // 5 byte for byte.
    ASSERT_TRUE(CopyVariantFile(4, 5, QStringLiteral(".EXP")));
    EXPECT_EQ(test::readFile(gTaskFile.Folder + "PLANT@V5.EXP"), test::readFile(gTaskFile.Folder + "PLANT@V4.EXP"));
    // No variants file at all: the tags of the number go all the same.
    DeleteVariant(5);
    EXPECT_FALSE(QFile::exists(gTaskFile.Folder + "PLANT@V5.EXP"));
    EXPECT_TRUE(QFile::exists(gTaskFile.Folder + "PLANT@V4.EXP"));
}

}  // namespace
}  // namespace voran
