#include "core/xlsx/xlsx_parts.h"

#include "core/xlsx/xml_nodes.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace voran::xlsx {

namespace {
// A part larger than this is taken for a damaged or hostile file.
constexpr zip_uint64_t kMaxPartBytes = 512ull * 1024 * 1024;
}  // namespace

bool fail(QString* error, const QString& why)
{
    if (error)
        *error = why;
    return false;
}

// One part of the package; false when it is missing or cannot be read whole.
bool readPart(zip_t* zip, const QString& name, QByteArray& bytes, bool& missing)
{
    missing = false;
    const QByteArray entry = name.toUtf8();
    const zip_int64_t index = zip_name_locate(zip, entry.constData(), 0);
    if (index < 0) {
        missing = true;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(zip, zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartBytes)
        return false;
    zip_file_t* file = zip_fopen_index(zip, zip_uint64_t(index), 0);
    if (!file)
        return false;
    bytes.resize(qsizetype(st.size));
    zip_int64_t got = 0;
    while (zip_uint64_t(got) < st.size) {
        const zip_int64_t n = zip_fread(file, bytes.data() + got, st.size - zip_uint64_t(got));
        if (n <= 0)
            break;
        got += n;
    }
    // Reading on to the end makes the archive check the part's checksum.
    char probe;
    const bool whole = zip_uint64_t(got) == st.size && zip_fread(file, &probe, 1) == 0;
    zip_fclose(file);
    return whole;
}

// An attribute by local name ("r:id" and "id" alike).
pugi::xml_attribute attribute(const pugi::xml_node& node, const char* name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        const char* colon = std::strrchr(a.name(), ':');
        if (std::strcmp(colon ? colon + 1 : a.name(), name) == 0)
            return a;
    }
    return {};
}

// Characters that XML cannot hold are written as _xHHHH_.
QString decodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x")))
        return text;
    static const QRegularExpression escape(QStringLiteral("_x([0-9A-Fa-f]{4})_"));
    QString out;
    qsizetype last = 0;
    auto it = escape.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += QChar(char16_t(m.captured(1).toUShort(nullptr, 16)));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

// The text of a string item: its <t>, or the <t> of each rich-text run
// (phonetic hints left out).
QString itemText(const pugi::xml_node& item)
{
    QString text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (is(c, "t"))
            text += QString::fromUtf8(c.child_value());
        else if (is(c, "r"))
            text += QString::fromUtf8(child(c, "t").child_value());
    }
    return decodeEscapes(text);
}

bool parse(const QByteArray& bytes, pugi::xml_document& doc)
{
    return doc.load_buffer(bytes.constData(), size_t(bytes.size()), pugi::parse_default | pugi::parse_ws_pcdata);
}

// A relationship target relative to the folder of the part that names it.
QString partPath(const QString& folder, const QString& target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = folder.isEmpty() ? QStringList() : folder.split(QLatin1Char('/'));
    for (const QString& p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            parts.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            parts.append(p);
    }
    return parts.join(QLatin1Char('/'));
}

QString folderOfPart(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash);
}

QString relsOf(const QString& part)
{
    const QString folder = folderOfPart(part);
    const QString file = part.mid(folder.isEmpty() ? 0 : folder.size() + 1);
    return (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + QStringLiteral("_rels/") + file + QStringLiteral(".rels");
}


QHash<QString, Relationship> readRelationships(zip_t* zip, const QString& part)
{
    QHash<QString, Relationship> rels;
    QByteArray bytes;
    bool missing = false;
    pugi::xml_document doc;
    if (!readPart(zip, relsOf(part), bytes, missing) || !parse(bytes, doc))
        return rels;
    for (pugi::xml_node r = child(doc, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (!is(r, "Relationship"))
            continue;
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        rels.insert(QString::fromUtf8(r.attribute("Id").value()),
                    {type.section(QLatin1Char('/'), -1), partPath(folderOfPart(part), QString::fromUtf8(r.attribute("Target").value()))});
    }
    return rels;
}

// Built-in number formats that show a date or a time (ECMA-376, 18.8.30,
// with the East Asian ones).
bool isBuiltInDateFormat(int id)
{
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58);
}

// A format code shows a date or a time when, outside quoted texts, escaped
// characters and bracketed sections (colours, currencies), it holds a day,
// month, year, hour or second part.
bool isDateFormatCode(const QString& code)
{
    bool quoted = false;
    int bracket = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i;
        else if (c == QLatin1Char('['))
            ++bracket;
        else if (c == QLatin1Char(']'))
            bracket = std::max(0, bracket - 1);
        else if (bracket == 0 && QStringLiteral("dmyhsDMYHS").contains(c))
            return true;
    }
    return false;
}

// The date-time of a serial day number of the workbook's date system,
// rounded to the second.
QDateTime serialDateTime(double serial, bool base1904)
{
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const long long seconds = std::llround(serial * 86400.0);
    const long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const long long rest = seconds - days * 86400;
    // In UTC: a workbook's date-time belongs to no zone, and a local one would
    // move the hours that a change to summer time leaves out.
    return QDateTime(base.addDays(days), QTime(0, 0).addSecs(int(rest)), Qt::UTC);
}


double dateTimeSerial(const QDateTime& when, bool base1904)
{
    const QDate base = base1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const double days = double(base.daysTo(when.date()));
    return days + double(when.time().msecsSinceStartOfDay()) / 86400000.0;
}

QByteArray numberText(double value)
{
    return QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
}

}  // namespace voran::xlsx
