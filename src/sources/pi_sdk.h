#pragma once
// PI servers through the PI SDK, used for PI sources and targets when
// [MERIDO] PISDK is set: one server object for the process, made ready for
// the source at hand, point lists, values read as summaries of the balancing
// interval with a check of their data coverage, and single values written or
// removed. The PI SDK's operations are requests to the historian gateway
// (docs/historian-gateway.md); the server object is a gateway connection
// logged on to the source's server.
//
// The server object belongs to one source: selecting a source with another
// ID, server or user releases it and logs on again, and closing the source
// connections (or loading the register again) releases it, so that a source
// never reads or writes through the server of another.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

namespace voran {

class PiSdkServer;

struct PiSdkSession {
    int SourceIndex = 0;
    QString SourceId;
    QString UserName;
    QString ServerName;
    QString Password;
    std::shared_ptr<PiSdkServer> Server;  // empty until made ready
};

extern PiSdkSession gPiSdk;

// The PI SDK's error numbers that the program tells apart.
inline constexpr std::int32_t kPiSdkPointNotFound = std::int32_t(0x8004040BU);
// A request the gateway did not answer.
inline constexpr std::int32_t kPiSdkNoAnswer = std::int32_t(0x80004005U);

// Makes the server of gPiSdk ready for source i; message says why not.
bool SelectPiSdkServer(int i, QString& message);
bool IsPIServerReadySDK(QString& message);
bool ConnectPiSdkServer(QString& description);
// Drops the server object and forgets the source (the gateway connection
// is closed).
void ReleasePiSdkServer();

// The summary type of a read method: "MIN" 1, "MAX" 2, "SUM" 0 (the
// total), every other method 5 (the time-weighted average).
int PiSdkSummaryType(const QString& method);
// The name of the result of a summary type: "Average", "Minimum", "Maximum",
// "Total".
QString PiSdkSummaryName(int type);

// The value of the tag of source i for the balancing interval that ends at
// time (nothing at all without the PI SDK configured).
void ReadPiSdkValue(int i, const QString& tag, double time, int periodMinutes, bool lastValue, const QString& method,
    QString& valueText, bool& ok);
// The summaries of the tag from start to end in steps of periodSeconds
// (dates as local date-time values), of the summary type; gaps filled for
// 1800 and 3600 seconds (FillPiSdkGaps). ok when an item came back and the
// first begins at most 1 second after start.
void ReadPIServerValsSDK(const QString& tag, double start, double end, int periodSeconds, QList<double>& times,
                         QStringList& values, QList<float>& percentGood, bool& ok, int summaryType = 5);
// Fills the gaps of a series of summaries of the period (see the docs).
void FillPiSdkGaps(int periodSeconds, QList<double>& times, QStringList& values);

// Writes (or, for the missing value, removes) the value of the tag at the
// start of the balancing interval of `periodMinutes` that ends at time; ok
// untouched without the PI SDK configured.
void WritePiSdkValue(
    int i, int targetIndex, const QString& tag, double time, int periodMinutes, double value, bool& ok);
bool UpdatePIVal(const QString& tag, const QString& valueText, double time);
bool DeletePIVal(const QString& tag, double time);

// The engineering unit of the tag on the server of source i, in upper case;
// true when it is not empty.
bool GetPiSdkPointUnit(int i, const QString& tag, QString& unit);

// The point names of the server of source i (types 101, 8, 11, 12, 105),
// sorted; 0, -1 when none was found or no server is ready, else the error.
int SearchPiSdkTags(int i, QStringList& names);
// Nothing without the PI SDK configured; else one row per name, or one
// empty row.
void ListPiSdkTags(int i, QList<QStringList>& table);

}  // namespace voran
