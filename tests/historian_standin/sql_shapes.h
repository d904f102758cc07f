#pragma once
// The SQL operations of the stand-in historian (sql.open, sql.query,
// sql.execute, sql.close) for the historians that answer SQL: Ovation, IP.21
// and InSQL. There is no SQL engine: each statement must have exactly one of
// the shapes in the table of sql_shapes.cpp (the statements the program
// sends, "?" where it binds a value), and is answered from the archive.
// Any other statement answers status -1 with "statement not recognised".

#include "archive.h"

#include <QJsonObject>
#include <QList>
#include <QString>

namespace standin {

struct SqlSession {
    QString historian;  // "ovation", "ip21", "insql"; empty: not open
    int server = -1;
};

// False (with why) only for an operation that is not one of sql.*.
bool ServeSql(QList<Server>& servers, SqlSession& session, const QString& op, const QJsonObject& args,
              QJsonObject& result, QString& why);

}  // namespace standin
