#pragma once
// The stand-in historian of the tests (tests/historian_standin), started on
// 127.0.0.1 at a free port with a JSON fixture and stopped again when the
// object goes; and a client for its request log and its faults.

#include "gateway/gateway_client.h"
#include "sources/source_tables.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace voran::test {

class StandInHistorian {
public:
    StandInHistorian() = default;
    ~StandInHistorian() { stop(); }
    StandInHistorian(const StandInHistorian&) = delete;
    StandInHistorian& operator=(const StandInHistorian&) = delete;

    // Writes the fixture and starts the program; false with the reason. With
    // a certificate and its key (PEM files) it answers over TLS only (its
    // request log and faults are then not reachable).
    bool start(const QJsonObject& fixture, QString& why, const QString& certificate = QString(),
               const QString& key = QString());
    void stop();
    int port() const { return port_; }
    QString token() const { return token_; }

    // Every request received (oldest first), and their operation names
    // without the "hello" of each connection.
    QJsonArray requests();
    QStringList operations();
    // The requests of one operation.
    QList<QJsonObject> requestsOf(const QString& op);
    // standin.fault and standin.clear.
    bool fault(const QJsonObject& fault);
    bool clear();

private:
    gateway::Client& control();

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<gateway::Client> control_;
    int port_ = 0;
    QString token_;
};

// A test suite whose tests share one stand-in historian, started from the
// suite's fixture before its first test and stopped after its last.
template <class Base>
class WithStandIn : public Base {
protected:
    static void startStandIn(const QJsonObject& fixture)
    {
        standIn() = std::make_unique<StandInHistorian>();
        if (!standIn()->start(fixture, startFailure()))
            standIn().reset();
    }
    static void TearDownTestSuite() { standIn().reset(); }
    static std::unique_ptr<StandInHistorian>& standIn()
    {
        static std::unique_ptr<StandInHistorian> s;
        return s;
    }
    // Why the stand-in did not start.
    static QString& startFailure()
    {
        static QString why;
        return why;
    }
};

// The token of the stand-in fixtures.
inline const QString kStandInToken = QStringLiteral("standin-token");

// An event of a fixture on 01.03.2024: time of day, value and status (0 good).
inline QJsonArray StandInEvent(const QString& time, double value, int status = 0)
{
    return QJsonArray {QStringLiteral("01.03.2024 ") + time, value, status};
}

// The InSQL history layout of a source: table History with TagName, DateTime
// and Value, good values those whose QualityDetail is at least 192.
inline void UseInSqlHistoryLayout(SourceTableEntry& e)
{
    e.VTAB = QStringLiteral("History");
    e.TCOL = QStringLiteral("TagName");
    e.DCOL = QStringLiteral("DateTime");
    e.VCOL = QStringLiteral("Value");
    e.QCOL = QStringLiteral("QualityDetail");
    e.QVAL = QStringLiteral("192");
}

}  // namespace voran::test
