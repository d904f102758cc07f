#pragma once
// Connecting the sources of the historians that answer SQL (Ovation, IP.21,
// InSQL) and of the laboratory kind, into the source entry's slot.
//
// Ovation, IP.21 and InSQL are reached through the historian gateway's SQL
// operations (sql_historian.h). An InSQL source is reached directly through
// FreeTDS, as a SQL Server source is, when no gateway is set up (section
// [GATEWAY] without a PORT). A laboratory source is never connected: its
// primitive beeps and fails whenever the source names a server.
//
// The primitives take the entry and a description out and answer true when
// the slot holds an open connection afterwards; a failure leaves the slot
// empty, so that the next call tries again. The connectors build the message
// of a failure: the kind's text (2257 IP.21, 2258 laboratory, 2312 Ovation),
// " ", text 719, " ", the source ID, " ... " and the description; they skip
// when the slot is already set. The openers answer only true or false.

#include <QString>

namespace voran {

class StatusPanels;
struct SourceTableEntry;

// Ovation: user USR, data source CNN, location SRV, password PSW.
bool ConnectOvationAdo(SourceTableEntry& e, QString& description);
// IP.21: the host SRV (fails at once when it is empty); PSW is not used.
bool ConnectIP21Odbc(SourceTableEntry& e, QString& description);
// InSQL: user USR, password PSW, server SRV, database CNN.
bool ConnectInSqlOdbc(SourceTableEntry& e, QString& description);
// The laboratory kind: fails at once when SRV is empty, else beeps and fails.
bool ConnectLimsServer(SourceTableEntry& e, QString& description);

bool ConnectOvationSource(StatusPanels* bar, int i, QString& message);
bool ConnectIP21Source(StatusPanels* bar, int i, QString& message);
bool ConnectLimsSource(StatusPanels* bar, int i, QString& message);
// InSQL: the message begins with the text of a database source (881).
bool ConnectInSqlSource(StatusPanels* bar, int i, QString& message);

bool OpenOvationSource(int i);
bool OpenInSqlSource(int i);

}  // namespace voran
