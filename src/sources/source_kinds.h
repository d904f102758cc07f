#pragma once
// The kinds of registered data sources (column SRC of the register): codes 1
// to 14 for the plant data sources, each with its key and its caption among
// the language texts, and code 15 for a PostgreSQL server that holds the
// shared history and nothing else.

#include <QString>

namespace voran {

// The PostgreSQL server of the shared history (key "PGS"): SRV host[:port],
// CNN database, USR and PSW. Values are never read from or written to it.
inline constexpr int kHistoryServerKind = 15;

// The codes of the plant data source kinds (column SRC).
namespace source_kind {
inline constexpr int kOracle = 1;
inline constexpr int kSqlServer = 2;
inline constexpr int kAccess = 3;
inline constexpr int kExcel = 4;
inline constexpr int kDbf = 5;
inline constexpr int kText = 6;
inline constexpr int kInSql = 7;
inline constexpr int kPi = 8;
inline constexpr int kPhd = 9;
inline constexpr int kOpcHda = 10;
inline constexpr int kIp21 = 11;
inline constexpr int kLims = 12;
inline constexpr int kOvation = 13;
inline constexpr int kMySql = 14;
}  // namespace source_kind

// The caption of a source kind; empty for a code outside 1 to 15.
QString GetSourceKindText(int kind);
// The code of a kind key ("ORA", "SQL", ... "MSQL", "PGS"), compared without
// regard to case; 0 for any other text.
int SourceKindCode(const QString& key);
// The key of a kind code; empty for a code outside 1 to 15.
QString SourceKindKey(int kind);

// Empty when values may be read from or written to a source of the kind;
// else the message that readers, writers and the source check give.
QString SourceKindRefusal(int kind);

}  // namespace voran
