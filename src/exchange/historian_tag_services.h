#pragma once
// The historian kinds' part of listing tags and looking up a tag's unit: PI,
// PHD, OPC HDA, Ovation, IP.21 and the laboratory kind. Each kind has one
// entry here, the one place that reaches its connector or server calls.
//
// Ovation and IP.21 answer SQL: their connectors put a connection through the
// historian gateway into the source's slot (historian_connectors.h), and
// their statements run on it here. PI sources are served through the
// historian gateway (pi_api.h, pi_sdk.h), and so are PHD (phd_source.h) and
// OPC HDA sources (opc_hda.h). A laboratory source is never connected: its
// lister beeps and lists nothing.
//
// The server listers answer 0, or the number of the error they met (written
// to the debug log with their name and the error's description).

#include <QString>
#include <QStringList>

namespace voran {

// The connection step of a listing for the historian kinds (PI, PHD, OPC,
// Ovation, IP.21, laboratory). True when the source may be listed; false with
// the connector's message.
bool ConnectHistorianForListing(int i, QString& message);

// The server listers; `tags` is cleared first.
// PI: the point list through the PI API, or through the PI SDK when the
// configuration says so.
int ListPiServerTags(int i, QStringList& tags);
// PHD: the tag names the gateway reports without a check error, trimmed and
// without a trailing NUL character, sorted.
int ListPHDServerTags(int i, QStringList& tags);
// OPC HDA: the browsed item IDs, sorted.
int ListOPCServerTags(int i, QStringList& tags);
// Ovation: the point names (cfg_pt_name), sorted.
int ListOPHServerTags(int i, QStringList& tags);
// Laboratory: a beep and no tags.
int ListLIMSServerTags(int i, QStringList& tags);

// The unit look-ups; true when a unit was found (not empty).
// PI: the point's engineering unit, through the interface the configuration
// names (the PI SDK when it is switched on, else the PI API), so that a site
// with only the SDK gets units too.
bool GetPiTagUnit(int i, const QString& tag, QString& unit);
// PHD: the Units of the fetched tag.
bool GetPhdTagUnit(int i, const QString& tag, QString& unit);
// OPC HDA: the first value of the item's attribute 3 (engineering units).
bool GetOpcTagUnit(int i, const QString& tag, QString& unit);
// Ovation: the point's engineering_units (pt_attrib).
bool GetOvationTagUnit(int i, const QString& tag, QString& unit);

}  // namespace voran
