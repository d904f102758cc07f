#pragma once
// What a test that needs a server of its own (PostgreSQL, MariaDB) does when
// the server is not there.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <string>

namespace voran::test {

// Why a server of the test's own is not there.
struct ServerAbsence {
    std::string why;
    // The server's programs or drivers are not installed. Otherwise they are,
    // and the server did not start or cannot be reached: `why` then holds the
    // server's own account (the end of its log).
    bool notInstalled = false;
};

// The end of a server's log (its last `lines` lines), for a test that failed
// because the server did not start: the log goes with the server's folder.
inline QString ServerLogEnd(const QString& path, int lines = 40)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("(no server log at ") + path + QLatin1Char(')');
    const QStringList all = QString::fromLocal8Bit(file.readAll()).trimmed().split(QLatin1Char('\n'));
    return QStringLiteral("server log ") + path + QStringLiteral(":\n") + all.mid(qMax(0, int(all.size()) - lines)).join(QLatin1Char('\n'));
}

}  // namespace voran::test

// Ends the test: skipped where the server's packages are not installed,
// failed with the reason and the server's log where the server did not start.
#define VORAN_END_WITHOUT_SERVER(absence)       \
    do {                                        \
        if ((absence).notInstalled)             \
            GTEST_SKIP() << (absence).why;      \
        GTEST_FAIL() << (absence).why;          \
    } while (false)
