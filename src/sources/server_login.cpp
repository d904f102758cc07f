#include "sources/server_login.h"

#include "sources/source_kinds.h"
#include "sources/source_register.h"
#include "sources/source_tables.h"

#include <QRegularExpression>

namespace voran {

bool GetSourceServerLogin(const QString& id, ServerLogin& login)
{
    login = ServerLogin {};
    const int i = FindSourceIndex(id);
    if (i == 0)
        return false;
    const SourceTableEntry& e = gSources[i];
    if (e.SRC == kHistoryServerKind)
        login.kind = ServerKind::PostgreSql;
    else if (e.SRC == SourceKindCode(QStringLiteral("SQL")))
        login.kind = ServerKind::SqlServer;
    else
        return false;
    SplitHostPort(e.SRV, login.host, login.port);
    login.database = e.CNN.trimmed();
    login.user = e.USR;
    login.password = e.PSW;
    return true;
}

void SplitHostPort(const QString& server, QString& host, int& port)
{
    // "host", "host:5432", "[::1]:5432".
    static const QRegularExpression withPort(QStringLiteral("^\\[?([^\\[\\]]*?)\\]?:(\\d{1,5})$"));
    const QString text = server.trimmed();
    port = 0;
    const QRegularExpressionMatch m = withPort.match(text);
    if (m.hasMatch() && (text.startsWith(QLatin1Char('[')) || !m.captured(1).contains(QLatin1Char(':')))) {
        host = m.captured(1);
        port = m.captured(2).toInt();
    } else {
        host = text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')) ? text.mid(1, text.size() - 2) : text;
    }
}

QString RegisteredSourceKindText(const QString& id)
{
    const int i = FindSourceIndex(id);
    return i == 0 ? QString() : GetSourceKindText(gSources[i].SRC);
}

}  // namespace voran
