#pragma once
// Reports and listings compared byte for byte with the golden files under
// tests/analysis/golden/. Only the program caption (it carries the version)
// is masked.
//
// A golden file is regenerated only when a report must change, and then read
// line by line before it is committed:
//   VORAN_UPDATE_GOLDEN=1 tests/test_analysis --gtest_filter='<the test>'
// (from the build folder).

#include "core/messages/captions.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace voran::test {

inline QByteArray maskedReport(const QByteArray& report)
{
    const QByteArray caption = " " + GetProgramCaption().toUtf8() + "\r\n";
    QByteArray text = report;
    if (text.startsWith(caption))
        text.replace(0, caption.size(), " <program caption>\r\n");
    return text;
}

inline void expectGolden(const QString& path, const char* golden)
{
    const QByteArray text = maskedReport(readFile(path));
    ASSERT_FALSE(text.isEmpty()) << path.toStdString();
    const QString file = sourceDir() + QStringLiteral("tests/analysis/golden/") + QLatin1String(golden);
    if (qEnvironmentVariableIntValue("VORAN_UPDATE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(file).path());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(out.write(text), text.size());
    }
    EXPECT_EQ(text.toStdString(), readFile(file).toStdString()) << file.toStdString();
}

}  // namespace voran::test
