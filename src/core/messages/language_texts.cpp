#include "core/messages/language_texts.h"
#include "core/messages/shipped_texts.h"

#include "core/config/app_state.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"
#include "core/platform/shared_file_writes.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <atomic>
#include <cmath>
#include <set>

namespace voran {

LanguageTexts gTexts;

void LanguageTexts::reset()
{
    for (auto& column : cells_)
        column.assign(1, QString());
}

void LanguageTexts::grow(int n)
{
    if (n <= highest())
        return;
    for (auto& column : cells_)
        column.resize(size_t(n) + 1);
}

QString LanguageTexts::cell(int language, int n) const
{
    if (language < 0 || language >= kLanguageCount || n < 0 || n > highest())
        return {};
    return cells_[size_t(language)][size_t(n)];
}

void LanguageTexts::set(int language, int n, const QString& text)
{
    if (language < 0 || language >= kLanguageCount || n < 0)
        return;
    grow(n);
    cells_[size_t(language)][size_t(n)] = text;
}

bool LanguageTexts::hasTexts(int language) const
{
    if (language < 0 || language >= kLanguageCount)
        return false;
    for (const QString& text : cells_[size_t(language)])
        if (!text.isEmpty())
            return true;
    return false;
}

namespace {

// A private connection per use, so that nothing stays open between calls.
class SqliteConnection {
public:
    explicit SqliteConnection(const QString& path)
    {
        static std::atomic<int> counter {0};
        name_ = QStringLiteral("voran-texts-%1").arg(++counter);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
    }
    ~SqliteConnection()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            if (db.isOpen())
                db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }

private:
    QString name_;
};

// The text number of an IDX1 value: its leading number, rounded, kept to 16 bits.
int textNumberOf(const QString& value)
{
    const QString t = value.trimmed();
    int end = 0;
    while (end < t.size() && (t[end].isDigit() || (end == 0 && (t[end] == u'-' || t[end] == u'+')) || t[end] == u'.'))
        ++end;
    bool ok = false;
    const double d = t.left(end).toDouble(&ok);
    if (!ok)
        return 0;
    const double r = std::nearbyint(d);
    return r < -32768 || r > 32767 ? -1 : int(r);
}

struct ShippedText {
    int number;
    QStringList languages;  // 0..4
};

QByteArray shippedTable()
{
    QFile f(QStringLiteral(":/texts/TEXTS.tsv"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

std::vector<ShippedText> parseShipped(const QByteArray& data)
{
    std::vector<ShippedText> rows;
    for (const QByteArray& raw : data.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList fields = line.split(u'\t');
        bool ok = false;
        const int n = fields.value(0).trimmed().toInt(&ok);
        if (!ok || n < 0)
            continue;
        fields.removeFirst();
        while (fields.size() < kLanguageCount)
            fields.append(QString());
        rows.push_back({n, fields.mid(0, kLanguageCount)});
    }
    return rows;
}

QString stampOf(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
}

// True when the file holds the shipped texts of this stamp whole: it passes
// SQLite's quick check and has a row for every shipped text number.
bool holdsShippedTexts(const QString& path, const QString& stamp, qsizetype numbers)
{
    if (!QFileInfo::exists(path))
        return false;
    SqliteConnection c(path);
    QSqlDatabase db = c.db();
    if (!db.open())
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT STAMP FROM TEXTS_SOURCE")) || !q.next() || q.value(0).toString() != stamp)
        return false;
    if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next() || q.value(0).toString() != QLatin1String("ok"))
        return false;
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM TEXTS")) && q.next() && q.value(0).toLongLong() == numbers;
}

qsizetype distinctNumbers(const std::vector<ShippedText>& rows)
{
    std::set<int> numbers;
    for (const ShippedText& row : rows)
        numbers.insert(row.number);
    return qsizetype(numbers.size());
}

bool writeDatabase(const QString& path, const std::vector<ShippedText>& rows, const QString& stamp)
{
    QFile::remove(path);
    SqliteConnection c(path);
    QSqlDatabase db = c.db();
    if (!db.open())
        return false;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE TEXTS (IDX1 TEXT(4) PRIMARY KEY, LANG0 TEXT, LANG1 TEXT, LANG2 TEXT, "
                               "LANG3 TEXT, LANG4 TEXT)"))
        || !q.exec(QStringLiteral("CREATE TABLE TEXTS_SOURCE (STAMP TEXT)")))
        return false;
    if (!db.transaction())
        return false;
    q.prepare(QStringLiteral("INSERT OR REPLACE INTO TEXTS (IDX1, LANG0, LANG1, LANG2, LANG3, LANG4) "
                             "VALUES (?, ?, ?, ?, ?, ?)"));
    for (const ShippedText& row : rows) {
        q.addBindValue(QStringLiteral("%1").arg(row.number, 4, 10, QLatin1Char('0')));
        for (const QString& text : row.languages)
            q.addBindValue(text);
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    QSqlQuery s(db);
    s.prepare(QStringLiteral("INSERT INTO TEXTS_SOURCE (STAMP) VALUES (?)"));
    s.addBindValue(stamp);
    if (!s.exec()) {
        db.rollback();
        return false;
    }
    return db.commit();
}

}  // namespace

QString LanguageDatabasePath()
{
    if (gFolders.Data.isEmpty())
        gFolders.Data = paths::join(paths::programRoot(), QStringLiteral("DATA/"));
    return paths::resolve(paths::databaseFile(gFolders.Data + QStringLiteral("VORAN.MDB")));
}

// A database of the current set is written anew as well when it fails
// SQLite's quick check or lacks rows of the shipped texts.
bool EnsureLanguageDatabase(const QString& path)
{
    const QByteArray data = shippedTable();
    if (data.isEmpty())
        return false;
    const QString stamp = stampOf(data);
    const std::vector<ShippedText> rows = parseShipped(data);
    const qsizetype numbers = distinctNumbers(rows);
    if (holdsShippedTexts(path, stamp, numbers))
        return true;
    if (!QDir().mkpath(paths::folderOf(path)))
        return false;
    // One process writes the file; one that started with it waits and then
    // finds it written. The old file stays in place until the new one is whole.
    SharedFileWriteLock lock(path);
    const bool locked = lock.acquire();
    if (locked && holdsShippedTexts(path, stamp, numbers))
        return true;
    const QString temp = PrivateBuildName(path);
    if (!writeDatabase(temp, rows, stamp)) {
        QFile::remove(temp);
        return false;
    }
    return PutInPlace(temp, path);
}

void LoadTexts(const QString& path)
{
    gTexts.reset();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return;
    SqliteConnection c(path);
    QSqlDatabase db = c.db();
    if (!db.open())
        return;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT * FROM TEXTS")))
        return;
    const QSqlRecord rec = q.record();
    int idxColumn = -1;
    std::array<int, kLanguageCount> langColumn {-1, -1, -1, -1, -1};
    for (int i = 0; i < rec.count(); ++i) {
        const QString name = rec.fieldName(i).toUpper();
        if (name == QLatin1String("IDX1"))
            idxColumn = i;
        for (int l = 0; l < kLanguageCount; ++l)
            if (name == QStringLiteral("LANG%1").arg(l))
                langColumn[size_t(l)] = i;
    }
    if (idxColumn < 0)
        return;
    while (q.next()) {
        const int n = textNumberOf(q.value(idxColumn).toString());
        if (n < 0)
            continue;
        gTexts.grow(n);
        for (int l = 0; l < kLanguageCount; ++l)
            if (langColumn[size_t(l)] >= 0)
                gTexts.set(l, n, q.value(langColumn[size_t(l)]).toString());
    }
}

void LoadShippedTexts()
{
    gTexts.reset();
    for (const ShippedText& row : parseShipped(shippedTable())) {
        gTexts.grow(row.number);
        for (int l = 0; l < kLanguageCount; ++l)
            gTexts.set(l, row.number, row.languages.value(l));
    }
    gAppState.TextsLoaded = gTexts.highest() > 0;
}

void ResetLanguageTexts()
{
    gTexts.reset();
    gAppState.TextsLoaded = false;
}

namespace {
void loadTextsOnce()
{
    messages().setBusy(true);
    gTexts.reset();
    const QString path = LanguageDatabasePath();
    EnsureLanguageDatabase(path);
    LoadTexts(path);
    messages().setBusy(false);
    gAppState.TextsLoaded = gTexts.highest() > 0;
}
}  // namespace

QString GetText(int n, int language)
{
    if (language < 0)
        language = gUser.Language;
    // A language number from outside (a command line, a settings file) may be
    // anything; outside 0..4 the English text is given.
    if (language >= kLanguageCount)
        language = 0;
    if (!gAppState.TextsLoaded)
        loadTextsOnce();
    if (!gAppState.TextsLoaded)
        return {};
    return gTexts.cell(language, n);
}

std::vector<int> LanguagesWithTexts()
{
    if (!gAppState.TextsLoaded)
        loadTextsOnce();
    std::vector<int> result;
    for (int l = 0; l < kLanguageCount; ++l)
        if (gTexts.hasTexts(l))
            result.push_back(l);
    return result;
}

}  // namespace voran
