// The list of sources that a register holding nothing yet takes in at a
// start (CONF/DSOURCES.INI, written by the example root's script).
#include "register_fixture.h"
#include "sources/register_seed.h"
#include "sources/source_kinds.h"

#include <QFile>

namespace voran {
namespace {

using test::Register;

class SeedList : public Register {
protected:
    void writeList(const QByteArray& text) const
    {
        QFile f(SeedSourcesFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    static QByteArray exampleList()
    {
        return "[EXAMPLE]\r\nKIND=TXT\r\nCNN=/plant/data/\r\nVTAB=HEATERVAL\r\nTCOL=Tag\r\nVCOL=Value\r\n"
               "[NOKIND]\r\nCNN=/x/\r\n"
               "[HIST]\r\nKIND=PGS\r\nCNN=history\r\n";
    }
    QString bak() const { return SeedSourcesFile() + QStringLiteral(".BAK"); }
};

TEST_F(SeedList, AnEmptyRegisterTakesTheListedSourcesOnce)
{
    LoadSources(QString());
    ResetSourceTables();
    writeList(exampleList());
    // A source without a kind, and the history server kind, are left out.
    EXPECT_EQ(RegisterSeedSources(), 1);
    EXPECT_FALSE(QFile::exists(SeedSourcesFile()));
    EXPECT_TRUE(QFile::exists(bak()));
    LoadSources(QString());
    ASSERT_EQ(gSources.Count, 1);
    const SourceTableEntry& e = gSources[1];
    EXPECT_EQ(e.ID, "EXAMPLE");
    EXPECT_EQ(e.SRC, source_kind::kText);
    EXPECT_EQ(e.CNN, "/plant/data/");
    EXPECT_EQ(e.VTAB, "HEATERVAL");
    EXPECT_EQ(e.TCOL, "Tag");
    EXPECT_EQ(e.VCOL, "Value");
    // The list is read once; only a new list is read again (the example
    // root's script writes it only while neither it nor its .BAK is there).
    EXPECT_EQ(RegisterSeedSources(), 0);
    LoadSources(QString());
    EXPECT_EQ(gSources.Count, 1);
}

TEST_F(SeedList, ARegisterThatHoldsASourceIsNeverChanged)
{
    storeSource(QStringLiteral("MINE"), source_kind::kText, QStringLiteral("/mine/"));
    ResetSourceTables();
    writeList(exampleList());
    EXPECT_EQ(RegisterSeedSources(), 0);
    EXPECT_EQ(rows(QStringLiteral("SOURCES")), 1);
    EXPECT_TRUE(QFile::exists(bak()));
    LoadSources(QString());
    ASSERT_EQ(gSources.Count, 1);
    EXPECT_EQ(gSources[1].ID, "MINE");
}

TEST_F(SeedList, WithoutARegisterOrAListNothingHappens)
{
    writeList(exampleList());
    EXPECT_EQ(RegisterSeedSources(), 0) << "no register yet";
    EXPECT_TRUE(QFile::exists(SeedSourcesFile()));
    QFile::remove(SeedSourcesFile());
    LoadSources(QString());
    EXPECT_EQ(RegisterSeedSources(), 0);
}

}  // namespace
}  // namespace voran
