#pragma once
// PI servers through the PI API: the program's thin layer over the PI API
// library, which is loaded at run time under the name that the settings give
// ([GATEWAY] PIAPI, historian_gateway.h). Our own library of that kind
// forwards every routine to the historian gateway; a vendor's library that
// exports the same routines may take its place.
//
// One connection serves the whole process (PiSessionOpen of gSources); the
// login (when the source has a user) and the choice of the server node are
// made again before every value. Every wrapper returns the routine's status
// (0 success); a library that cannot be loaded gives status 53 and a routine
// missing from it 453, each with a debug-log entry. With [MERIDO] PISDK set
// the PI SDK (pi_sdk.h) serves PI sources instead and the callers of this
// layer return at once.

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace voran {

class StatusPanels;

// The connection name the program gives the PI API.
inline constexpr const char* kPiConnectionName = "VRN11";
// The statuses of a library that is not there and of a routine it lacks.
inline constexpr int kPiLibraryMissing = 53;
inline constexpr int kPiRoutineMissing = 453;

// What the value routines fill.
struct PiValueRecord {
    float value = 0;
    std::int32_t status = 0;   // the value's own status; 0 a good value
    std::int32_t time = 0;     // PI time of a snapshot, or the time asked for
    float percentGood = 0;
    std::int32_t start = 0;    // the interval of a summary
    std::int32_t end = 0;
};

// Month, day, year (four digits), hour, minute, second of a local time.
using PiTimeArray = std::array<std::int32_t, 6>;

// True when the PI SDK serves PI sources ([MERIDO] PISDK not 0).
bool UsePiSdk();

int ConnectPIServer(const QString& name);
int LoginPIServer(const QString& user, const QString& password, int& valid);
int SetPIServer(const QString& node);
int DisconnectPiServer();
// The point number of the tag (cut to 80 characters); 0 when not found or on
// any error.
int FindPiPoint(const QString& tag);
// The point's engineering unit in upper case; empty on any error.
QString GetPiPointUnit(int point);
int PiGetSnapshot(int point, PiValueRecord& record);
// Interpolated value at record.time; count in: values asked (1), out: given.
int PiInterpValues(int point, int& count, PiValueRecord& record);
// The summary of record.start .. record.end by the method: "AVG" 5, "MIN" 1,
// "MAX" 2, any other text 0 (the total).
int PiSummary(const QString& method, int point, PiValueRecord& record);
int PiSummaryCode(const QString& method);
// The PI time of the parts of a local time; 0 on an error.
std::int32_t PiIntSec(const PiTimeArray& parts);
// The parts of a date-time value.
PiTimeArray PiTimeArrayOf(double t);
// The local date-time of a PI time (seconds since 1970 UTC).
double PiTimeToDate(std::int32_t piTime);
// piar_putvalue and piar_deletevalue, their status unchecked.
int PiPutValue(int point, float value, std::int32_t status, std::int32_t time);
int PiDeleteValue(int point, std::int32_t time);

// Every point name of the server in the server's order; the status of the
// first search.
int SearchPiTags(QStringList& names);
// Nothing with the PI SDK configured; else one row per point name (column 0),
// or one empty row when the search found none.
void ListPiApiTags(QList<QStringList>& table);

// Writes "Error in <routine>: status = <status>" to the debug log for a
// status other than 0; returns the status.
int CheckPiStatus(const QString& routine, int status);

// Connects once per process, logs in with the source's USR and PSW when USR
// is set, and selects the source's SRV as the server node. True when the
// server is ready; otherwise message says why (the password never appears).
bool IsValidPIServer(StatusPanels* bar, int i, QString& message, const QString& connectionName);

// Ends the PI API session when one is open (the register is emptied or
// loaded again).
void EndPiApiSession();

}  // namespace voran
