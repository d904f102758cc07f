#pragma once
// The mass-balance example ready for an import: streams 1, 2, 4 and 6
// defined in KG/H on the text source TXT, registered in a fresh
// configuration folder, whose values stand in VAL.TXT of a data folder of
// their own, at 09:00 and 10:00 of 08.03.2024.

#include "core/config/app_state.h"
#include "core/platform/cipher.h"
#include "core/task/task_model.h"
#include "exchange/text_source_reading.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"
#include "support/example_run.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QFile>
#include <QList>

#include <utility>

#include <gtest/gtest.h>

namespace voran::test {

using TagValues = QList<std::pair<const char*, const char*>>;

// Each value at the start and at the end of the hour, so that the reading
// finds it whichever end of the period the layout keys on.
inline void WriteTextSourceValues(const QString& data, const TagValues& values)
{
    QByteArray text = "Datum;Tag;Value\n";
    for (const char* time : {"08.03.2024 09:00:00", "08.03.2024 10:00:00"})
        for (const auto& [tag, value] : values)
            text += QByteArray(time) + ';' + tag + ';' + value + '\n';
    QFile f(data + QStringLiteral("VAL.TXT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// Loads the example into the fresh folder `name` (its path into folder) and
// registers TXT on the fresh data folder (its path into data).
inline void LoadTextSourceExample(const QString& name, QString& folder, QString& data)
{
    folder = freshFolder(name);
    ASSERT_TRUE(loadExampleForRun(folder, QStringLiteral("MASSBAL")));
    gRunFiles.InteractiveLog = folder + QStringLiteral("VORAN.ERR");
    gTask.BalancingPeriod = 60;
    gTask.Streams.Source[1] = QStringLiteral("TXT:FI101[KG/H]");
    gTask.Streams.Source[2] = QStringLiteral("TXT:FI102[KG/H]");
    gTask.Streams.Source[4] = QStringLiteral("TXT:FI103[KG/H]");
    gTask.Streams.Source[6] = QStringLiteral("TXT:FI104[KG/H]");

    gFolders.Conf = freshFolder(name + QStringLiteral("_conf"));
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    ResetSourceTables();
    ClearTextSourceCache();
    data = freshFolder(name + QStringLiteral("_data"));
    ++gSources.Count;
    ResizeSourceTableArrays();
    SourceTableEntry& e = gSources[1];
    e.ID = QStringLiteral("TXT");
    e.SRC = 6;
    e.CNN = data;
    e.VTAB = QStringLiteral("VAL");
    e.TCOL = QStringLiteral("Tag");
    e.VCOL = QStringLiteral("Value");
    ASSERT_EQ(SaveSourceRecord(1, QString()), 0);
    ResetSourceTables();
}

}  // namespace voran::test
