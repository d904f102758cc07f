// Seeded mutations of the example tasks, opened as a batch run opens them:
// each mutant is loaded or refused with a run-log line, none crashes or hangs,
// and the task file is never changed. scripts/fuzz-sanitizers.sh runs the same
// mutants under AddressSanitizer and UBSan (VORAN_FUZZ_MUTANTS sets how many
// per example; the default keeps the test well under a minute).
#include "core/config/app_state.h"
#include "core/folders/folder_tree.h"
#include "core/messages/run_log.h"
#include "core/task/task_model.h"
#include "support/test_env.h"
#include "taskfile/task_file.h"
#include "taskfile/task_open.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <random>

namespace voran {
namespace {

// Texts a careless editor or a damaged disk puts into a task file.
const char* const kOddItems[] = {"inf", "-inf", "nan", "1e309", "1.7976931348623157e309", "2147483648", "-32769",
                                 "1e308", "-0", "", "\"", "\"\"", "[NODES]", "[FOO]", "M:inf:2[T/H]",
                                 "\"M:1:1e400[C]\"", "99999", "-1", "0x10", "1,5", "\xff\xfe", "\"unclosed"};

// One mutant of a task file's bytes.
QByteArray mutate(const QByteArray& original, std::mt19937& random)
{
    QByteArray bytes = original;
    QList<QByteArray> lines = bytes.split('\n');
    const auto pick = [&](qsizetype n) { return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random)); };
    const int edits = 1 + int(pick(3));
    for (int e = 0; e < edits && !lines.isEmpty(); ++e) {
        const qsizetype at = pick(lines.size());
        QByteArray& line = lines[at];
        switch (pick(9)) {
        case 0:  // a line removed
            lines.removeAt(at);
            break;
        case 1:  // a line doubled
            lines.insert(at, line);
            break;
        case 2: {  // an item replaced by an odd one
            QList<QByteArray> items = line.split(',');
            items[pick(items.size())] = kOddItems[pick(std::size(kOddItems))];
            line = items.join(',');
            break;
        }
        case 3:  // a count or number one larger or smaller
            for (qsizetype i = 0; i < line.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(line.at(i)))) {
                    line[i] = char(line.at(i) == '9' ? '0' : line.at(i) + 1);
                    break;
                }
            break;
        case 4:  // a quote removed
            if (const qsizetype q = line.indexOf('"'); q >= 0)
                line.remove(q, 1);
            break;
        case 5:  // a byte replaced
            if (!line.isEmpty())
                line[pick(line.size())] = char(pick(256));
            break;
        case 6:  // the file cut
            lines = lines.mid(0, at);
            break;
        case 7:  // two lines swapped
            lines.swapItemsAt(at, pick(lines.size()));
            break;
        default:  // a very long item
            line.append(QByteArray(1 + pick(70000), 'x'));
            break;
        }
    }
    return lines.join('\n');
}

int mutantsPerExample()
{
    const int asked = qEnvironmentVariableIntValue("VORAN_FUZZ_MUTANTS");
    return asked > 0 ? asked : 100;
}

TEST(TaskFileFuzz, MutantsLoadOrAreRefusedWithALogLine)
{
    const QString folder = test::freshFolder(QStringLiteral("fuzz"));
    gFolders.Logbook = test::freshFolder(QStringLiteral("fuzz-log"));
    gFolders.Conf = test::freshFolder(QStringLiteral("fuzz-conf"));
    gAppState = AppState {};
    gAppState.AutomaticMode = true;
    gTaskFile.Folder = folder;
    gTaskFile.Name = QStringLiteral("MUTANT");
    StartRunLog(QDate::currentDate());
    const QString log = gRunFiles.RunLog;

    std::mt19937 random(20240101u);
    int loaded = 0, refused = 0;
    for (const char* example : {"MASSBAL.BDT", "STEAM.BDT", "FURNACE.BDT", "HEATER.BDT"}) {
        const QByteArray original = test::readFile(test::sourceDir() + QStringLiteral("examples/") + example);
        ASSERT_FALSE(original.isEmpty()) << example;
        for (int n = 0; n < mutantsPerExample(); ++n) {
            const QByteArray mutant = mutate(original, random);
            {
                QFile file(folder + QStringLiteral("MUTANT.BDT"));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(mutant);
            }
            QFile::remove(folder + QStringLiteral("MUTANT.CFG"));
            gTaskFile.Folder = folder;
            gTaskFile.Name = QStringLiteral("MUTANT");
            const qint64 logBefore = QFile(log).size();
            if (OpenTask()) {
                ++loaded;
            } else {
                ++refused;
                EXPECT_GT(QFile(log).size(), logBefore) << example << " mutant " << n;
                // A file whose first items cannot be read is refused with the
                // line and field, as every other damaged item is.
                const QString said = QString::fromUtf8(test::readFile(log).mid(logBefore));
                static const QRegularExpression kWhere(QStringLiteral("START:\\s*line \\d+, field \\d+: "));
                EXPECT_TRUE(!said.contains(QStringLiteral("START:")) || said.contains(kWhere))
                    << example << " mutant " << n << ": " << said.left(400).toStdString();
            }
            EXPECT_EQ(test::readFile(folder + QStringLiteral("MUTANT.BDT")), mutant) << example << " mutant " << n;
        }
    }
    // The mutations are strong enough to be refused mostly, yet leave some
    // files that still read.
    EXPECT_GT(refused, loaded);
    EXPECT_GT(loaded, 0);
    gAppState = AppState {};
}

}  // namespace
}  // namespace voran
