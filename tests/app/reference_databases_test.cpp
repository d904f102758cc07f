// The reference databases of a root (the components database DATA/VFCH.DB
// and the texts database DATA/VORAN.DB) as batch runs meet them: empty,
// damaged, and written by several runs that start together in a new root.
#include "batch_process.h"
#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "support/damaged_files.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace voran;
using namespace voran::test;

namespace {

const QString kFurnace = QStringLiteral("FURNACE");

QStringList furnaceRun(const QString& home)
{
    return calculation(home, "01.01.2024", "01.01.2024", kFurnace);
}

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

// An empty components database is filled, a damaged one kept and written
// anew; the run log names each, and the furnace's components are found.
TEST(ReferenceDatabases, AnEmptyOrDamagedComponentsDatabaseIsWrittenAnew)
{
    const QString home = rootWithTask("refdb-components", kFurnace, kFurnace);
    ASSERT_EQ(runProgram(home, furnaceRun(home)).exitCode, 0);
    const QString file = home + "DATA/VFCH.DB";
    const struct {
        const char* what;
        QByteArray bytes;
        QString said;
    } cases[] = {
        {"no bytes", QByteArray(), "The components database " + file + " is empty (it holds no compounds)"},
        {"no database", QByteArray(4096, 'x'),
         "The components database " + file + " is damaged: it is kept as " + file + ".BAK and was written anew"},
    };
    for (const auto& c : cases) {
        overwrite(file, c.bytes);
        removeRunLog(home, kFurnace);
        const Finished run = runProgram(home, furnaceRun(home));
        EXPECT_EQ(run.exitCode, 0) << c.what << run.errors.toStdString();
        const QString log = runLog(home, kFurnace);
        EXPECT_TRUE(log.contains(c.said)) << c.what << log.toStdString();
        EXPECT_FALSE(log.contains("was not found")) << c.what;
        EXPECT_TRUE(PassesIntegrityCheck(file)) << c.what;
    }
    EXPECT_EQ(readFile(file + ".BAK"), QByteArray(4096, 'x'));
}

// The auxiliary tables database as a start meets it: no bytes, another
// file's bytes, a destroyed header or list of tables. Each is written anew
// with its tables and the water tables; the run log says what was done, and
// a damaged file is kept beside it as it was.
TEST(ReferenceDatabases, AnEmptyOrDamagedTablesDatabaseIsWrittenAnew)
{
    const QString home = rootWithTask("refdb-straps", kFurnace, kFurnace);
    ASSERT_EQ(runProgram(home, furnaceRun(home)).exitCode, 0);
    const QString file = home + "DATA/STRAPS.DB";
    const QByteArray sound = readFile(file);
    const QString kept = "The auxiliary tables database " + file + " is damaged: it is kept as " + file;
    const struct {
        const char* what;
        std::function<bool()> damage;
        QString said;
    } cases[] = {
        {"no bytes", [&] { overwrite(file, QByteArray()); return true; },
         "The auxiliary tables database " + file + " holds none of its tables"},
        {"no database", [&] { overwrite(file, QByteArray(4096, 'x')); return true; }, kept + ".BAK and"},
        {"header", [&] { overwrite(file, sound); return DestroyFileHeader(file); }, kept + ".BAK2 and"},
        {"table list", [&] { overwrite(file, sound); return DestroyTableList(file); }, kept + ".BAK3 and"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.damage()) << c.what;
        const QByteArray damaged = readFile(file);
        removeRunLog(home, kFurnace);
        const Finished run = runProgram(home, furnaceRun(home));
        EXPECT_EQ(run.exitCode, 0) << c.what << run.errors.toStdString();
        const QString log = runLog(home, kFurnace);
        EXPECT_EQ(log.count("The auxiliary tables database"), 1) << c.what << log.toStdString();
        EXPECT_TRUE(log.contains(c.said)) << c.what << log.toStdString();
        EXPECT_FALSE(log.contains("Access file")) << c.what << log.toStdString();
        EXPECT_TRUE(PassesIntegrityCheck(file)) << c.what;
        Db db = Db::openFile(file, false, nullptr, true);
        EXPECT_EQ(RetrieveStrValue(db, SqlStatement(QStringLiteral("SELECT count(*) FROM DENS2")), false), "20")
            << c.what;
        db.close();
        const QRegularExpressionMatch backup = QRegularExpression("kept as (\\S+) and").match(c.said);
        if (backup.hasMatch())
            EXPECT_EQ(readFile(backup.captured(1)), damaged) << c.what;
    }
}

// Fifty bits flipped in the texts database: the next run writes it anew and
// its run log has its words.
TEST(ReferenceDatabases, ADamagedTextsDatabaseIsWrittenAnew)
{
    const QString home = rootWithTask("refdb-texts", kFurnace, kFurnace);
    ASSERT_EQ(runProgram(home, furnaceRun(home)).exitCode, 0);
    const QString file = home + "DATA/VORAN.DB";
    QByteArray bytes = readFile(file);
    ASSERT_FALSE(bytes.isEmpty());
    // The same bits every time: a linear congruential sequence.
    quint64 x = 124;
    for (int i = 0; i < 50; ++i) {
        x = x * 6364136223846793005ULL + 1442695040888963407ULL;
        const qsizetype at = qsizetype((x >> 33) % quint64(bytes.size()));
        bytes[at] = char(bytes[at] ^ (1 << ((x >> 29) & 7)));
    }
    overwrite(file, bytes);
    removeRunLog(home, kFurnace);
    const Finished run = runProgram(home, furnaceRun(home));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    const QString log = runLog(home, kFurnace);
    EXPECT_TRUE(log.contains(": FURNACE - Start\r\n")) << log.toStdString();
    EXPECT_TRUE(log.contains("Balance: [01.01.2024 00:00; 01.01.2024 01:00)")) << log.toStdString();
    EXPECT_TRUE(PassesIntegrityCheck(file));
}

// Six runs of different tasks started together in an empty root all succeed,
// five times over, and leave one sound components database behind.
TEST(ReferenceDatabases, RunsStartedTogetherInANewRootShareItsDatabases)
{
    const QStringList tasks = {"FURNACE", "FURNACE2", "FURNACE3", "HEATER", "MASSBAL", "STEAM"};
    for (int round = 1; round <= 5; ++round) {
        const QString home = freshFolder(QStringLiteral("refdb-together-%1").arg(round));
        ASSERT_TRUE(QDir().mkpath(home + "TASK"));
        for (const QString& task : tasks) {
            const QString example = task.startsWith(kFurnace) ? kFurnace : task;
            ASSERT_TRUE(QFile::copy(sourceDir() + "examples/" + example + ".BDT", home + "TASK/" + task + ".BDT"));
        }
        std::vector<std::unique_ptr<QProcess>> runs;
        for (const QString& task : tasks) {
            runs.push_back(std::make_unique<QProcess>());
            startProgram(*runs.back(), home, calculation(home, "01.01.2024", "01.01.2024", task));
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            const Finished f = finish(*runs[i]);
            const QString task = tasks[qsizetype(i)];
            EXPECT_EQ(f.exitCode, 0) << "round " << round << ", " << task.toStdString() << ": "
                                     << f.errors.toStdString() << runLog(home, task).toStdString();
            EXPECT_TRUE(runLog(home, task).contains(": " + task + " - End\r\n")) << round << task.toStdString();
        }
        EXPECT_EQ(QDir(home + "DATA").entryList({"VFCH*", "VORAN.DB*"}, QDir::Files, QDir::Name),
                  (QStringList {"VFCH.DB", "VORAN.DB"}))
            << round;
        EXPECT_TRUE(PassesIntegrityCheck(home + "DATA/VFCH.DB")) << round;
    }
}
