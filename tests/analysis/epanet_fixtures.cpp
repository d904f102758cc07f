/*
 * Builds the example network as plain data, serialises such data into the bytes of an EPANET
 * binary output file, and writes the tank's strapping table to a database. The byte writer emits
 * fields strictly one after another, with no offsets or tags, so the order of its calls is the
 * file layout. The counts in the header come from the sizes of the spec's lists and tell a reader
 * how long each later block is. The table writer works on the global data folder and hands the
 * earlier one back, for the caller to restore.
 */
#include "analysis/epanet_fixtures.h"

#include "analysis/kernel/epanet/epanet_output.h"
#include "core/config/app_state.h"
#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/db/db_openers.h"
#include "core/db/sql_straps.h"
#include "equations/tables/strap_tables.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <cstring>

namespace voran::test {

namespace {

class Writer {
public:
    void integer(int v)
    {
        char b[4];
        qToLittleEndian<qint32>(v, b);
        bytes.append(b, 4);
    }
    void real(float v)
    {
        // The float's bits are copied unchanged into an integer, so both kinds of number share one
        // little-endian path of four bytes.
        quint32 u = 0;
        std::memcpy(&u, &v, 4);
        integer(int(u));
    }
    void text(const QString& s, int width)
    {
        // Longer text is cut to the width and shorter text filled with zero bytes, so each field
        // has its fixed size; text that fills the width has no closing zero.
        QByteArray t = s.toLatin1().left(width);
        t.append(QByteArray(width - t.size(), '\0'));
        bytes.append(t);
    }
    QByteArray bytes;
};

}  // namespace

EpanetOutputSpec ExampleNetworkOutput()
{
    EpanetOutputSpec s;
    s.nodeIds = {"R1", "J1", "J2", "T1"};
    s.elevations = {98.4252f, 16.4042f, 19.685f, 65.6168f};
    s.linkIds = {"P1", "P2", "PU1"};
    s.linkStart = {1, 2, 3};
    s.linkEnd = {2, 3, 4};
    s.linkType = {1, 1, 2};
    // R1 is listed beside T1: reservoirs count as tanks here.
    s.tankNodes = {1, 4};
    s.pumpLinks = {3};
    s.flows = {{6.0f, 0.0f, 40.0f}, {5.5f, 0.0f, 38.25f}};
    return s;
}

QByteArray WriteEpanetOutputBytes(const EpanetOutputSpec& s)
{
    const int nodes = int(s.nodeIds.size()), links = int(s.linkIds.size());
    const int tanks = int(s.tankNodes.size()), pumps = int(s.pumpLinks.size());
    Writer w;
    w.integer(epanet::kOutputMagic);
    w.integer(20200);
    for (int v : {nodes, tanks, links, pumps, 0, 0, 0, 1, 0, 0, 0, 3600, 3600})
        w.integer(v);
    for (int k = 0; k < 3; ++k)
        w.text(QStringLiteral("title line %1").arg(k + 1), epanet::kTitleBytes);
    w.text(QStringLiteral("NET.INP"), epanet::kFileNameBytes);
    w.text(QStringLiteral("NET.RPT"), epanet::kFileNameBytes);
    w.text(QStringLiteral("Chlorine"), epanet::kIdBytes);
    w.text(QStringLiteral("mg/L"), epanet::kIdBytes);
    for (const QString& id : s.nodeIds)
        w.text(id, epanet::kIdBytes);
    for (const QString& id : s.linkIds)
        w.text(id, epanet::kIdBytes);
    for (const auto* list : {&s.linkStart, &s.linkEnd, &s.linkType, &s.tankNodes})
        for (int v : *list)
            w.integer(v);
    for (int k = 0; k < tanks; ++k)
        w.real(100.0f);
    for (float e : s.elevations)
        w.real(e);
    for (int k = 0; k < 2 * links; ++k)
        w.real(1.0f);
    for (int link : s.pumpLinks) {
        w.integer(link);
        for (float v : {100.0f, 75.0f, 0.2f, 1.5f, 1.75f, 0.0f})
            w.real(v);
    }
    w.real(0.0f);
    for (const std::vector<float>& flows : s.flows) {
        // Each value names its block and node: block 2 at the second node gives 2 * 10 + 1 = 21.
        for (int part = 0; part < 4; ++part)
            for (int n = 0; n < nodes; ++n)
                w.real(float(part * 10 + n));
        for (float f : flows)
            w.real(f);
        // Starts at 1 because the flows just written are the first of the eight link blocks.
        for (int part = 1; part < 8; ++part)
            for (int l = 0; l < links; ++l)
                w.real(part == 4 ? 3.0f : float(part));  // status 3: open
    }
    for (int k = 0; k < 4; ++k)
        w.real(0.0f);
    // The period count follows the data, so two flow lists give 2.
    w.integer(int(s.flows.size()));
    w.integer(0);
    w.integer(epanet::kOutputMagic);
    return w.bytes;
}

QString WriteExampleTankTable()
{
    const QString saved = gFolders.Data;
    gFolders.Data = freshFolder(QStringLiteral("EPANET_STRAPS"));
    CloseStrapTables();
    Db db;
    // EXPECT is used because gtest's ASSERT macros need a function returning void.
    EXPECT_TRUE(OpenStrapsTable(db));
    EXPECT_TRUE(ExecuteDML(db, SqlInsertStrapRow(0, "T1", "TANK", {"T1", "Tank T1", "M", "M3", "", "0.5", "3", "", ""}),
                           true));
    for (const auto& [x, y] : {std::pair {"0.5", "4"}, {"1.5", "10"}, {"3", "4"}})
        EXPECT_TRUE(ExecuteDML(db, SqlInsertStrapRow(1, "T1", "TANK2", {"T1", x, y}), true));
    CloseObject(db);
    return saved;
}

}  // namespace voran::test
