// The first start of an installation that brings the register of an older
// version (CONF/SOURCES.MDB, passwords scrambled) or of a Windows installation
// (CONF/DSOURCES.MDB, passwords enciphered under the installation's key):
// the rows become the register CONF/DSOURCES.DB, passwords enciphered again.

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "register_fixture.h"
#include "sources/jet_writer.h"
#include "sources/register_statements.h"
#include "sources/source_kinds.h"

#include <QFile>

namespace voran {
namespace {

using test::JetColumn;
using test::JetTable;
using test::JetType;
using test::recorder;

struct OldSource {
    const char* id;
    int kind;
    const char* password;  // in clear
    const char* table;
};
const OldSource kSources[] = {
    {"ORA1", 1, "tajne", "VALS"},
    {"PLANT", 3, "", "MVALUES"},
    {"SQL1", 2, "Heslo 2!", "DATA"},
};

QString scrambled(const QString& password)
{
    qint16 state = kScrambleSeed;
    return ScrambleText(password, QStringLiteral("E"), state).value_or(QString());
}

// The SOURCES table as the older layout kept it (no STAMP) or as a Windows
// installation keeps it; `stored` makes the stored form of a password.
JetTable sourcesTable(bool withStamp, const std::function<QString(const QString&)>& stored,
                      const QList<OldSource>& sources)
{
    JetTable t{QStringLiteral("SOURCES"), {}, {}};
    const QStringList texts = SqlSourceColumns().split(QLatin1Char(','));
    for (const QString& name : texts) {
        if (name == QLatin1String("SRC") || name == QLatin1String("FMT") || name == QLatin1String("BASIS") ||
            name == QLatin1String("STAMP")) {
            if (name != QLatin1String("STAMP") || withStamp)
                t.columns.append(JetColumn{name, JetType::Short});
        } else {
            t.columns.append(JetColumn{name, JetType::Text, name == QLatin1String("CNN") ? 255 : 48});
        }
    }
    for (const OldSource& s : sources) {
        QVariantList row;
        for (const JetColumn& c : t.columns) {
            if (c.name == QLatin1String("ID"))
                row << QString::fromLatin1(s.id);
            else if (c.name == QLatin1String("CNN"))
                row << QStringLiteral("/plant/%1").arg(QString::fromLatin1(s.id));
            else if (c.name == QLatin1String("PSW"))
                row << (*s.password ? QVariant(stored(QString::fromUtf8(s.password))) : QVariant());
            else if (c.name == QLatin1String("VTAB"))
                row << QString::fromLatin1(s.table);
            else if (c.name == QLatin1String("SRC"))
                row << s.kind;
            else if (c.name == QLatin1String("FMT") || c.name == QLatin1String("BASIS"))
                row << 0;
            else if (c.name == QLatin1String("STAMP"))
                row << 2;
            else
                row << QVariant();
        }
        t.rows.append(row);
    }
    return t;
}

// TARGETS in the older layout (without M and RE).
JetTable targetsTable(const QStringList& ids)
{
    JetTable t{QStringLiteral("TARGETS"), {}, {}};
    for (const QString& raw : SqlTargetColumns().split(QLatin1Char(','))) {
        const QString name = raw.trimmed();
        if (name == QLatin1String("M") || name == QLatin1String("RE"))
            continue;
        const bool number = name == QLatin1String("PREF") || name == QLatin1String("PREF2");
        t.columns.append(JetColumn{name, number ? JetType::Short : JetType::Text, name == QLatin1String("CSV") ? 255 : 16});
    }
    for (const QString& id : ids) {
        QVariantList row;
        for (const JetColumn& c : t.columns) {
            if (c.name == QLatin1String("ID"))
                row << id;
            else if (c.name == QLatin1String("MF"))
                row << QStringLiteral("FL");
            else if (c.name == QLatin1String("PREF2"))
                row << 1;
            else if (c.name == QLatin1String("PREF"))
                row << 0;
            else if (c.name == QLatin1String("DELIM"))
                row << QStringLiteral(":");
            else
                row << QVariant();
        }
        t.rows.append(row);
    }
    return t;
}

class Conversion : public test::Register {
protected:
    QString older() const { return gFolders.Conf + QStringLiteral("SOURCES.MDB"); }
    QString windows() const { return gFolders.Conf + QStringLiteral("DSOURCES.MDB"); }

    // An older register is a file of Access 97 (Jet 3).
    void writeOlder(const QList<OldSource>& sources, const QStringList& targets) const
    {
        QString error;
        ASSERT_TRUE(test::WriteJetDatabase(older(), {sourcesTable(false, scrambled, sources), targetsTable(targets)},
                                           &error, test::JetFormat::Jet3))
            << error.toStdString();
    }
    static QList<OldSource> threeSources() { return {std::begin(kSources), std::end(kSources)}; }

    // The stored IDs of a table in order, "|"-joined.
    QString storedIds(const QString& table) const
    {
        Db db = Db::openFile(file(), false);
        const Recordset rs = OpenRecordset(db, SqlStatement(QStringLiteral("SELECT ID FROM ") + table + QStringLiteral(" ORDER BY ID")));
        db.close();
        QStringList ids;
        for (const QVariantList& row : rs.rows)
            ids << row.value(0).toString();
        return ids.join(QLatin1Char('|'));
    }
    void expectPasswordsInClear(const QList<OldSource>& sources)
    {
        LoadSources(QString());
        for (const OldSource& s : sources) {
            const int i = FindSourceIndex(QString::fromLatin1(s.id));
            ASSERT_GT(i, 0) << s.id;
            EXPECT_EQ(gSources[i].PSW, QString::fromUtf8(s.password)) << s.id;
            const QString psw = stored(SqlStatement(QStringLiteral("SELECT PSW FROM SOURCES WHERE ID=?"), {QString::fromLatin1(s.id)}));
            EXPECT_EQ(psw, *s.password ? CryptText(QString::fromUtf8(s.password), QStringLiteral("E")) : QString()) << s.id;
        }
    }
};

TEST_F(Conversion, AnOlderRegisterBecomesTheRegisterAndItsBackup)
{
    writeOlder(threeSources(), {QStringLiteral("ORA1"), QStringLiteral("SQL1")});
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(storedIds(QStringLiteral("SOURCES")), QStringLiteral("ORA1|PLANT|SQL1"));
    EXPECT_EQ(storedIds(QStringLiteral("TARGETS")), QStringLiteral("ORA1|SQL1"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT CNN FROM SOURCES WHERE ID='SQL1'"))), QStringLiteral("/plant/SQL1"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT SRC FROM SOURCES WHERE ID='PLANT'"))), QStringLiteral("3"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT STAMP FROM SOURCES WHERE ID='PLANT'"))), QStringLiteral("0"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT MF FROM TARGETS WHERE ID='SQL1'"))), QStringLiteral("FL"));
    // A target without its own table takes its source's.
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT VTAB FROM TARGETS WHERE ID='SQL1'"))), QStringLiteral("DATA"));
    expectPasswordsInClear(threeSources());
    EXPECT_FALSE(QFile::exists(older()));
    EXPECT_TRUE(QFile::exists(gFolders.Conf + QStringLiteral("SOURCES.BAK")));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('\n')).toStdString();
    // The tables are left empty for their first user.
    ResetSourceTables();

    // A second start changes nothing.
    const QByteArray converted = test::readFile(file());
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(test::readFile(file()), converted);
}

TEST_F(Conversion, ARefusedRowIsNamedAndTheOlderRegisterStays)
{
    QList<OldSource> sources = threeSources();
    sources.append({"PLANT", 5, "", "OTHER"});
    writeOlder(sources, {QStringLiteral("ORA1"), QStringLiteral("GONE")});
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(storedIds(QStringLiteral("SOURCES")), QStringLiteral("ORA1|PLANT|SQL1"));
    EXPECT_EQ(storedIds(QStringLiteral("TARGETS")), QStringLiteral("ORA1"));
    EXPECT_TRUE(QFile::exists(older()));
    EXPECT_FALSE(QFile::exists(gFolders.Conf + QStringLiteral("SOURCES.BAK")));
    ASSERT_EQ(recorder().shown.size(), 1);
    const MessageRequest& shown = recorder().shown.front();
    EXPECT_EQ(shown.title, QStringLiteral("DSOURCES.DB"));
    EXPECT_EQ(shown.text, GetText(9973) + QStringLiteral("\r\n '") + older() + QStringLiteral("'\r\n\r\n") +
                              GetText(9974) + QStringLiteral(" PLANT\r\n\r\n") + GetText(9975) + QStringLiteral(" GONE"));

    const QByteArray converted = test::readFile(file());
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(test::readFile(file()), converted);
    EXPECT_EQ(recorder().shown.size(), 1);
}

TEST_F(Conversion, AWindowsRegisterKeepsItsPasswordsUnderTheSameKey)
{
    auto enciphered = [](const QString& p) { return CryptText(p, QStringLiteral("E")); };
    QString error;
    ASSERT_TRUE(test::WriteJetDatabase(windows(), {sourcesTable(true, enciphered, threeSources()),
                                                   targetsTable({QStringLiteral("PLANT")})},
                                       &error))
        << error.toStdString();
    // An older register beside it is left alone.
    writeOlder({kSources[0]}, {});
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(storedIds(QStringLiteral("SOURCES")), QStringLiteral("ORA1|PLANT|SQL1"));
    EXPECT_EQ(storedIds(QStringLiteral("TARGETS")), QStringLiteral("PLANT"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT STAMP FROM SOURCES WHERE ID='ORA1'"))), QStringLiteral("2"));
    expectPasswordsInClear(threeSources());
    EXPECT_TRUE(QFile::exists(gFolders.Conf + QStringLiteral("DSOURCES.BAK")));
    EXPECT_FALSE(QFile::exists(windows()));
    EXPECT_TRUE(QFile::exists(older()));
    EXPECT_TRUE(shownTexts().isEmpty()) << shownTexts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(Conversion, APasswordThatCannotBeReadIsStoredEmptyAndNamed)
{
    // Enciphered under another installation's key, and a scrambled text
    // that gives no readable password.
    ASSERT_TRUE(InitCipherKey(QStringLiteral("another installation")));
    const QString foreign = CryptText(QStringLiteral("tajne"), QStringLiteral("E"));
    ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey)));
    QString error;
    auto storedFor = [&](const QString& p) { return p == QLatin1String("tajne") ? foreign : CryptText(p, QStringLiteral("E")); };
    ASSERT_TRUE(test::WriteJetDatabase(windows(), {sourcesTable(true, storedFor, threeSources())}, &error))
        << error.toStdString();
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(storedIds(QStringLiteral("SOURCES")), QStringLiteral("ORA1|PLANT|SQL1"));
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT PSW FROM SOURCES WHERE ID='ORA1'"))), QString());
    // Every row went in: the older register becomes the backup all the same.
    EXPECT_TRUE(QFile::exists(gFolders.Conf + QStringLiteral("DSOURCES.BAK")));
    ASSERT_EQ(recorder().shown.size(), 1);
    EXPECT_EQ(recorder().shown.front().text, GetText(9977) + QStringLiteral("\r\n '") + windows() +
                                                 QStringLiteral("'\r\n\r\n") + GetText(9976) + QStringLiteral(" ORA1"));

    // The older scrambler: a stored text whose first character unscrambles
    // to a control character is no password.
    recorder().clear();
    QFile::remove(file());
    auto unreadable = [](const QString& p) { return p == QLatin1String("tajne") ? QString(QChar(1)) : scrambled(p); };
    ASSERT_TRUE(test::WriteJetDatabase(older(), {sourcesTable(false, unreadable, threeSources())}, &error));
    EXPECT_TRUE(AreSourcesConverted());
    EXPECT_EQ(stored(SqlStatement(QStringLiteral("SELECT PSW FROM SOURCES WHERE ID='ORA1'"))), QString());
    LoadSources(QString());
    EXPECT_EQ(gSources[FindSourceIndex(QStringLiteral("SQL1"))].PSW, QStringLiteral("Heslo 2!"));
    ASSERT_EQ(recorder().shown.size(), 1);
    EXPECT_TRUE(recorder().shown.front().text.endsWith(GetText(9976) + QStringLiteral(" ORA1")));
}

TEST_F(Conversion, AnOlderRegisterThatCannotBeReadGivesTheConversionMessage)
{
    QFile bad(older());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(9000, 'x'));
    bad.close();
    EXPECT_FALSE(AreSourcesConverted());
    EXPECT_TRUE(QFile::exists(older()));
    EXPECT_EQ(gLastErrorTitle, QStringLiteral("[AreSourcesConverted]    ") + gErrorCaption);
    // The message names the older file that could not be read.
    EXPECT_EQ(gLastErrorText,
              GetText(1431) + QStringLiteral("\r\n\r\n '") + older() + QStringLiteral("' \r\n\r\n") + GetText(1425));
    ASSERT_EQ(recorder().shown.size(), 1);
    EXPECT_EQ(recorder().shown.front().text, gLastErrorText);
    EXPECT_EQ(rows(QStringLiteral("SOURCES")), 0);
}

}  // namespace
}  // namespace voran
