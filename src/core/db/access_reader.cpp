// The library's headers come first: glib's names must not meet Qt's keyword
// macros, and glib (C++ where compiled as C++) stays outside the library's
// C block.
#include <glib.h>
#include <mdbtools.h>

#include "core/db/access_reader.h"
#include "core/platform/text_codec.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace voran {

namespace {

constexpr int kJet3Page = 2048;
constexpr int kJet4Page = 4096;
// The catalog's definition is page 2: a smaller file is no database.
constexpr int kCatalogPage = 2;
// Texts longer than this are cut (memo values of a source are short).
constexpr size_t kBindSize = 65536;

MdbHandle* mdbOf(void* handle)
{
    return static_cast<MdbHandle*>(handle);
}

// What the first page tells before the library is asked: an Access database
// of a known format, long enough to hold its catalog; `jet3` for the format
// of Access 97 and before.
bool looksLikeAccessFile(const QString& path, QString& error, bool& jet3)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        error = QStringLiteral("The file '%1' does not exist.").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("The file '%1' cannot be read: %2").arg(path, file.errorString());
        return false;
    }
    const QByteArray head = file.read(0x18);
    const QByteArray engine = head.mid(4, 15);
    if (head.size() < 0x18 || head.at(0) != 0 ||
        (engine != QByteArray("Standard Jet DB") && engine != QByteArray("Standard ACE DB"))) {
        error = QStringLiteral("'%1' is no Access database.").arg(path);
        return false;
    }
    jet3 = head.at(0x14) == 0;
    const int page = jet3 ? kJet3Page : kJet4Page;
    if (info.size() < qint64(page) * (kCatalogPage + 1)) {
        error = QStringLiteral("The Access database '%1' is damaged: it ends before its catalog.").arg(path);
        return false;
    }
    return true;
}

qint64 readSigned(const unsigned char* p, int bytes)
{
    quint64 v = 0;
    for (int k = bytes - 1; k >= 0; --k)
        v = (v << 8) | p[k];
    const int shift = 64 - 8 * bytes;
    return qint64(v << shift) >> shift;
}

double readDouble(const unsigned char* p)
{
    quint64 bits = quint64(readSigned(p, 8));
    double d = 0;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

float readFloat(const unsigned char* p)
{
    const quint32 bits = quint32(readSigned(p, 4));
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Days since 30 December 1899, the time of day as the fraction (of the
// absolute value for days before that), to the second.
QVariant jetDateTime(double days)
{
    if (!std::isfinite(days) || std::fabs(days) > 3.0e6)
        return QVariant();
    const double whole = std::trunc(days);
    qint64 seconds = std::llround(std::fabs(days - whole) * 86400.0);
    qint64 day = qint64(whole);
    if (seconds >= 86400) {
        seconds -= 86400;
        day += days < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(day);
    return QDateTime(date, QTime(0, 0).addSecs(int(seconds)), Qt::UTC);
}

bool boundToText(int type)
{
    switch (type) {
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_NUMERIC:
    case MDB_REPID:
    case MDB_BOOL: return true;
    default: return false;
    }
}

// The value of a column of the row just fetched.
QVariant valueOf(MdbHandle* mdb, MdbColumn* col, const char* bound)
{
    if (col->col_type == MDB_BOOL)
        return QVariant(bound[0] != '0' && bound[0] != 'f' && bound[0] != 'F' && bound[0] != '\0');
    if (col->cur_value_len <= 0)
        return QVariant();
    if (boundToText(col->col_type))
        return QVariant(QString::fromUtf8(bound));
    const int size = col->col_type == MDB_BYTE ? 1
                     : col->col_type == MDB_INT ? 2
                     : (col->col_type == MDB_LONGINT || col->col_type == MDB_FLOAT) ? 4
                     : 8;
    if (col->cur_value_start < 0 || col->cur_value_len < size ||
        col->cur_value_start + size > int(mdb->fmt->pg_size))
        return QVariant();
    const unsigned char* p = mdb->pg_buf + col->cur_value_start;
    switch (col->col_type) {
    case MDB_BYTE: return QVariant(qint64(p[0]));
    case MDB_INT: return QVariant(readSigned(p, 2));
    case MDB_LONGINT: return QVariant(readSigned(p, 4));
    case MDB_FLOAT: return QVariant(double(readFloat(p)));
    case MDB_DOUBLE: return QVariant(readDouble(p));
    case MDB_MONEY: return QVariant(double(readSigned(p, 8)) / 10000.0);
    case MDB_DATETIME: return jetDateTime(readDouble(p));
    default: return QVariant();
    }
}

struct TableDef {
    MdbTableDef* def = nullptr;
    ~TableDef()
    {
        if (def)
            mdb_free_tabledef(def);
    }
};

}  // namespace

AccessFile::~AccessFile()
{
    close();
}

void AccessFile::close()
{
    if (handle_)
        mdb_close(mdbOf(handle_));
    handle_ = nullptr;
    tables_.clear();
    path_.clear();
}

bool AccessFile::open(const QString& path, QString& error)
{
    close();
    bool jet3 = false;
    if (!looksLikeAccessFile(path, error, jet3))
        return false;
    // Texts of the older format are in the code page of the Windows that
    // wrote them: the program's legacy code page, unless the library's own
    // setting names another.
    static const char* const kJet3Charset = "MDB_JET3_CHARSET";
    const bool setCharset = jet3 && qEnvironmentVariableIsEmpty(kJet3Charset);
    if (setCharset)
        qputenv(kJet3Charset, LegacyCodePage().toLatin1());
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (setCharset)
        qunsetenv(kJet3Charset);
    if (!mdb) {
        error = QStringLiteral("'%1' cannot be opened as an Access database.").arg(path);
        return false;
    }
    handle_ = mdb;
    path_ = path;
    mdb_set_bind_size(mdb, kBindSize);
    if (!mdb_read_catalog(mdb, MDB_TABLE)) {
        error = QStringLiteral("The catalog of the Access database '%1' cannot be read.").arg(path);
        close();
        return false;
    }
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry && entry->object_type == MDB_TABLE && mdb_is_user_table(entry))
            tables_.append(QString::fromUtf8(entry->object_name));
    }
    return true;
}

QString AccessFile::tableNamed(const QString& name) const
{
    const QString wanted = name.trimmed().toCaseFolded();
    for (const QString& t : tables_)
        if (t.toCaseFolded() == wanted)
            return t;
    return QString();
}

bool AccessFile::read(const QString& table, AccessTable& out, QString& error)
{
    out = AccessTable{};
    MdbHandle* mdb = mdbOf(handle_);
    if (!mdb) {
        error = QStringLiteral("No Access database is open.");
        return false;
    }
    const QString name = tableNamed(table);
    MdbCatalogEntry* entry = nullptr;
    for (unsigned int i = 0; !name.isEmpty() && i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e && e->object_type == MDB_TABLE && QString::fromUtf8(e->object_name) == name)
            entry = e;
    }
    if (!entry) {
        error = QStringLiteral("The Access database '%1' has no table %2.").arg(path_, table);
        return false;
    }
    TableDef def;
    def.def = mdb_read_table(entry);
    if (!def.def || !mdb_read_columns(def.def)) {
        error = QStringLiteral("The table %1 of the Access database '%2' cannot be read.").arg(name, path_);
        return false;
    }
    MdbTableDef* t = def.def;
    const int columns = int(t->num_cols);
    std::vector<std::unique_ptr<char[]>> bound(static_cast<size_t>(columns));
    std::vector<int> lengths(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
        out.columns.append(QString::fromUtf8(col->name));
        if (boundToText(col->col_type)) {
            bound[size_t(c)] = std::make_unique<char[]>(kBindSize);
            bound[size_t(c)][0] = '\0';
            mdb_bind_column(t, c + 1, bound[size_t(c)].get(), &lengths[size_t(c)]);
        }
    }
    mdb_rewind_table(t);
    while (mdb_fetch_row(t)) {
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c));
            row.append(valueOf(mdb, col, bound[size_t(c)] ? bound[size_t(c)].get() : ""));
        }
        out.rows.append(row);
    }
    return true;
}

}  // namespace voran
