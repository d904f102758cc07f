#include "core/db/sql_users.h"

#include "core/db/db_schema.h"

namespace voran {

SqlStatement SqlInsertUser(const UserSettings& user)
{
    return SqlStatement(QStringLiteral("INSERT INTO USERS (ID,DSC,RNK,PSW) VALUES(?,?,?,?)"),
                        {user.Id, user.FullName, user.Rights, user.Password});
}

SqlStatement SqlUpdateUser(const UserSettings& user, const QString& oldId)
{
    const QString old = oldId.trimmed().isEmpty() ? user.Id : oldId;
    return SqlStatement(QStringLiteral("UPDATE USERS SET ID=?,DSC=?,RNK=?,PSW=? WHERE ID_KEY=?"),
                        {user.Id, user.FullName, user.Rights, user.Password, FoldedKey(old)});
}

SqlStatement SqlDeleteUser(const QString& id)
{
    return SqlStatement(QStringLiteral("DELETE FROM USERS WHERE ID_KEY=?"), {FoldedKey(id)});
}

SqlStatement SqlSelectUserColumn(const QString& column, const QString& id)
{
    return SqlBuilder()
        .sql(QStringLiteral("SELECT "))
        .name(column)
        .sql(QStringLiteral(" FROM USERS WHERE ID_KEY="))
        .value(FoldedKey(id))
        .build();
}

SqlStatement SqlUpdateUserPassword(const QString& id, const QString& storedPassword)
{
    return SqlStatement(QStringLiteral("UPDATE USERS SET PSW=? WHERE ID_KEY=?"), {storedPassword, FoldedKey(id)});
}

SqlStatement SqlDropTable(const QString& table)
{
    return SqlBuilder().sql(QStringLiteral("DROP TABLE ")).name(table).build();
}

SqlStatement SqlDropIndex(const QString& table, const QString& index)
{
    // Index names are per file here; the table only confirms the name is plain.
    SqlBuilder b;
    b.sql(QStringLiteral("DROP INDEX ")).name(index);
    SqlStatement s = b.build();
    if (!IsPlainIdentifier(table.trimmed()) && s.refusedName.isEmpty())
        s.refusedName = table;
    return s;
}

SqlStatement SqlSelectTopColumn(const QString& table, const QString& column)
{
    return SqlBuilder()
        .sql(QStringLiteral("SELECT "))
        .name(column)
        .sql(QStringLiteral(" FROM "))
        .name(table)
        .sql(QStringLiteral(" LIMIT 1"))
        .build();
}

SqlStatement SqlSelectAllById(const QString& table, const QString& columns)
{
    const QString cols = columns.trimmed().isEmpty() ? QStringLiteral("*") : columns;
    return SqlBuilder()
        .sql(QStringLiteral("SELECT "))
        .names(cols)
        .sql(QStringLiteral(" FROM "))
        .name(table)
        .sql(QStringLiteral(" ORDER BY ID"))
        .build();
}

}  // namespace voran
