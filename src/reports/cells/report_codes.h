#pragma once
// The codes of report code cells: every name a template may write in the code
// field, the canonical code it stands for, and the kinds of cell (D, E, S, R)
// it is allowed in. An alias may be allowed in fewer kinds than its canonical
// code (the "24" aliases of the period and day values only in S and R).

#include <QString>

#include <vector>

namespace voran {

struct ReportCodeName {
    QString name;       // as written in a template (upper case)
    QString canonical;  // the code the evaluators work with
    QString kinds;      // letters of the kinds the name is allowed in
    bool alias = false;
};

// The whole table, canonical codes and aliases, in the order of lookup.
const std::vector<ReportCodeName>& ReportCodeTable();

struct ReportCodeLookup {
    QString code;   // canonical code, or the text as typed (trimmed, upper case)
    bool known = false;
    QString kinds;  // empty for an unknown code
};

// Looks up the trimmed, upper-cased text.
ReportCodeLookup LookUpReportCode(const QString& text);

}  // namespace voran
