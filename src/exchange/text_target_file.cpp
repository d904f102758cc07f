/*
 * Changes single cells of a delimited text file while keeping the rest as raw bytes. load splits
 * the bytes into line bodies and line ends, the two setters find or add a line and replace one
 * field in it, and save joins the pieces again. Text is decoded only for comparing and encoded
 * only for what is newly written. load comes first, since it settles the encoding and the
 * separator that the other steps use. The setters share an index from keys to line numbers, which
 * holds because lines are only ever added at the end.
 */
#include "exchange/text_target_file.h"

#include "core/platform/platform.h"
#include "core/util/util.h"
#include "exchange/export_targets.h"
#include "exchange/text_source_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>

namespace voran {

namespace {

const QByteArray kBom("\xEF\xBB\xBF");

}  // namespace

QString TextTargetKey(const QString& field)
{
    QString key = field;
    // Quotes go before the trim, so blanks inside them go too: "\" 7:00:00 \"" becomes "07:00:00".
    key.remove(QLatin1Char('"'));
    key = key.trimmed().toUpper();
    if (key.indexOf(QLatin1Char(':')) == 1)
        key.prepend(QLatin1Char('0'));
    return key;
}

QString TextFileSeparator(const QString& path)
{
    QFile file(path);
    QByteArray first;
    // Blank lines are skipped. A missing or empty file leaves no text to judge by, and the
    // separator belonging to the path is used.
    if (file.open(QIODevice::ReadOnly))
        while (!file.atEnd() && first.trimmed().isEmpty())
            first = file.readLine();
    return TextFileSeparator(path, DecodeFileText(first));
}

bool TextTargetFile::load(const QString& path, const QString& separator)
{
    // Everything kept from an earlier file is dropped before the open, so a failed load leaves no
    // lines behind.
    path_ = path;
    lines_.clear();
    changed_ = false;
    indexColumn_ = -1;
    index_.clear();
    bom_.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray all = file.readAll();
    file.close();
    QStringDecoder probe(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work only when its result becomes a QString, so this variable is needed
    // for hasError below to tell anything. One invalid sequence makes the whole file legacy; plain
    // ASCII counts as UTF-8.
    const QString decoded = probe(all);
    utf8_ = !probe.hasError();
    // The mark is taken off so that it does not become part of the first header name; bytes() puts
    // it back.
    if (utf8_ && all.startsWith(kBom)) {
        bom_ = kBom;
        all.remove(0, kBom.size());
    }
    // Encoded after utf8_ is known, as it is searched for in raw bytes. An empty separator is
    // replaced because fieldsOf would find it at every position and never advance.
    separator_ = encode(separator.isEmpty() ? QStringLiteral(";") : separator);
    qsizetype from = 0;
    while (from < all.size()) {
        const qsizetype nl = all.indexOf('\n', from);
        Line line;
        if (nl < 0) {
            line.body = all.mid(from);
            from = all.size();
        } else {
            line.body = all.mid(from, nl - from);
            line.end = "\n";
            from = nl + 1;
        }
        // The '\r' moves from the body to the line end, or it would stick to the last field.
        // "a\r\nb" becomes "a" with "\r\n" and "b" with no end.
        if (line.body.endsWith('\r')) {
            line.body.chop(1);
            line.end.prepend('\r');
        }
        lines_.append(line);
    }
    return true;
}

QString TextTargetFile::text(const QByteArray& bytes) const
{
    if (utf8_)
        return QString::fromUtf8(bytes);
    QStringDecoder legacy(LegacyCodePage().toLatin1().constData());
    return legacy.isValid() ? legacy(bytes) : QString::fromLatin1(bytes);
}

QByteArray TextTargetFile::encode(const QString& text) const
{
    if (utf8_)
        return text.toUtf8();
    QStringEncoder legacy(LegacyCodePage().toLatin1().constData());
    return legacy.isValid() ? QByteArray(legacy(text)) : text.toLatin1();
}

// Gives one field more than there are separators: "a;;b" has three, "a;" has two with the last
// empty, and an empty body has one.
QList<QByteArray> TextTargetFile::fieldsOf(int line) const
{
    const QByteArray& body = lines_.at(line).body;
    QList<QByteArray> fields;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = body.indexOf(separator_, from);
        if (at < 0) {
            fields.append(body.mid(from));
            return fields;
        }
        fields.append(body.mid(from, at - from));
        from = at + separator_.size();
    }
}

void TextTargetFile::setFields(int line, const QList<QByteArray>& fields)
{
    QByteArray body = fields.value(0);
    for (qsizetype i = 1; i < fields.size(); ++i)
        body += separator_ + fields.at(i);
    // Writing the value that already stands there leaves changed_ alone, so save does not touch
    // the file for it.
    if (body != lines_[line].body) {
        lines_[line].body = body;
        changed_ = true;
    }
}

int TextTargetFile::headerLine() const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (!text(lines_.at(i).body).trimmed().isEmpty())
            return i;
    return -1;
}

QStringList TextTargetFile::headerNames(int header) const
{
    QStringList names;
    for (const QByteArray& f : fieldsOf(header))
        names.append(TextTargetKey(text(f)));
    return names;
}

void TextTargetFile::append(const QByteArray& body)
{
    // The new line ends as the file's first line does.
    QByteArray end = "\r\n";
    for (const Line& l : std::as_const(lines_))
        if (!l.end.isEmpty()) {
            end = l.end;
            break;
        }
    // A last line without an end gets one first; otherwise the new line would run on from it.
    if (!lines_.isEmpty() && lines_.last().end.isEmpty())
        lines_.last().end = end;
    lines_.append(Line{body, end});
    changed_ = true;
}

// Expects the key in the form of TextTargetKey. The reference leads into index_, so it must not be
// used after the index is added to or rebuilt. Line numbers ascend, so the first is the topmost
// line.
const QList<int>& TextTargetFile::linesOfKey(int header, int column, const QString& key)
{
    // The index serves one column at a time; asking for another builds it anew.
    if (indexColumn_ != column) {
        index_.clear();
        indexColumn_ = column;
        for (int l = header + 1; l < lines_.size(); ++l) {
            if (text(lines_.at(l).body).trimmed().isEmpty())
                continue;
            index_[TextTargetKey(text(fieldsOf(l).value(column)))].append(l);
        }
    }
    static const QList<int> none;
    const auto it = index_.constFind(key);
    return it == index_.constEnd() ? none : it.value();
}

bool TextTargetFile::setCommonValue(const QString& tagColumn, const QString& valueColumn, const QString& tag,
                                    double start, const QString& dateText, const QString& valueText)
{
    const int header = headerLine();
    if (header < 0)
        return false;
    const QStringList names = headerNames(header);
    const int tagAt = int(names.indexOf(TextTargetKey(tagColumn)));
    const int valueAt = int(names.indexOf(TextTargetKey(valueColumn)));
    // Blank column names are refused because they would match an empty header field.
    if (tagAt < 0 || valueAt < 0 || tagColumn.trimmed().isEmpty() || valueColumn.trimmed().isEmpty())
        return false;
    // The date column is chosen as ReadTextSourceValue chooses it, so a written value is looked
    // for in the same place when read.
    int dateAt = int(names.indexOf(QStringLiteral("DATUM")));
    for (int i = 0; dateAt < 0 && i < names.size(); ++i)
        if (i != tagAt && i != valueAt)
            dateAt = i;
    const QString wanted = TextTargetKey(tag);
    const double day = std::floor(start);
    const QList<int> candidates = linesOfKey(header, tagAt, wanted);
    for (const int l : candidates) {
        QList<QByteArray> fields = fieldsOf(l);
        if (dateAt >= 0) {
            QString date = text(fields.value(dateAt));
            date.remove(QLatin1Char('"'));
            bool ok = false;
            const double stamp = ParseDateTimeText(date.trimmed(), ok);
            if (!ok || std::floor(stamp) != day || std::fabs(stamp - start) * 86400.0 >= 2.0)
                continue;
        }
        // A line shorter than the header is filled up to the value column.
        while (fields.size() <= valueAt)
            fields.append(QByteArray());
        fields[valueAt] = encode(valueText);
        setFields(l, fields);
        // Only the first fitting line is changed; further ones with the same tag and time stay.
        return true;
    }
    QList<QByteArray> fields(names.size());
    if (dateAt >= 0)
        fields[dateAt] = encode(dateText);
    fields[tagAt] = encode(tag.trimmed());
    fields[valueAt] = encode(valueText);
    QByteArray body = fields.value(0);
    for (qsizetype i = 1; i < fields.size(); ++i)
        body += separator_ + fields.at(i);
    append(body);
    // Without this the next value for the same tag and time would miss the new line and add a
    // second one.
    if (indexColumn_ == tagAt)
        index_[wanted].append(int(lines_.size()) - 1);
    return true;
}

bool TextTargetFile::setDatedValue(const QString& tag, const QString& columnTime, const QString& valueText)
{
    int header = headerLine();
    if (header < 0) {
        // An empty file gets the header of its one column.
        append(separator_ + encode(columnTime) + separator_);
        // The header just added starts with an empty field for the tag, so the time stands at
        // column 1.
        header = int(lines_.size()) - 1;
    }
    QStringList names = headerNames(header);
    int column = int(names.indexOf(TextTargetKey(columnTime)));
    // Field 0 belongs to the tags, so a match there is no time column either.
    if (column <= 0) {
        // A header ending in a separator keeps that form: "T;07:00:00;" has three names and
        // becomes "T;07:00:00;08:00:00;" with the new column at 2. An open "T;07:00:00" has two
        // names and also puts it at 2.
        const bool closed = names.size() > 1 && names.last().isEmpty();
        lines_[header].body += closed ? encode(columnTime) + separator_ : separator_ + encode(columnTime);
        column = closed ? int(names.size()) - 1 : int(names.size());
        // One separator more per data line keeps its field count in step with the header. Line
        // numbers and first fields stay, so the index remains valid.
        for (int l = header + 1; l < lines_.size(); ++l)
            if (!text(lines_.at(l).body).trimmed().isEmpty())
                lines_[l].body += separator_;
        changed_ = true;
        // Read again so that a new line below gets the field for the added column.
        names = headerNames(header);
    }
    const QString wanted = TextTargetKey(tag);
    const QList<int>& rows = linesOfKey(header, 0, wanted);
    // The row number is taken out before anything is added to the index, which could invalidate
    // the reference.
    int row = rows.isEmpty() ? -1 : rows.first();
    if (row < 0) {
        QList<QByteArray> fields(names.size());
        fields[0] = encode(tag.trimmed());
        QByteArray body = fields.value(0);
        for (qsizetype i = 1; i < fields.size(); ++i)
            body += separator_ + fields.at(i);
        append(body);
        row = int(lines_.size()) - 1;
        index_[wanted].append(row);
    }
    QList<QByteArray> fields = fieldsOf(row);
    while (fields.size() <= column)
        fields.append(QByteArray());
    fields[column] = encode(valueText);
    setFields(row, fields);
    return true;
}

QByteArray TextTargetFile::bytes() const
{
    QByteArray out = bom_;
    for (const Line& l : lines_)
        out += l.body + l.end;
    return out;
}

// A write that fails makes commit fail as well, so checking commit covers both. changed_ is
// cleared only after success, which lets a failed save be tried again.
bool TextTargetFile::save(QString* why)
{
    if (!changed_)
        return true;
    QSaveFile file(path_);
    if (!file.open(QIODevice::WriteOnly)) {
        if (why)
            *why = file.errorString();
        return false;
    }
    file.write(bytes());
    if (!file.commit()) {
        if (why)
            *why = file.errorString();
        return false;
    }
    changed_ = false;
    return true;
}

}  // namespace voran
