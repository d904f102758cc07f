#include "taskfile/task_file_items.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace voran {

namespace {

// The shortest digits that read back to x, in the file's notation.
QString shortestNumberText(double x)
{
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific);
    const QLatin1StringView s(buf, res.ptr - buf);
    const qsizetype e = s.indexOf(u'e');
    QString digits;
    for (qsizetype i = 0; i < e; ++i)
        if (s.at(i) != u'.')
            digits += s.at(i);
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    const int exp10 = s.mid(e + 1).toString().toInt();
    QString body;
    if (exp10 < -4 || exp10 >= 15) {
        body = digits.left(1);
        if (digits.size() > 1)
            body += u'.' + digits.mid(1);
        body += QLatin1String(exp10 < 0 ? "E-" : "E+");
        body += QStringLiteral("%1").arg(std::abs(exp10), 2, 10, QLatin1Char('0'));
    } else if (exp10 < 0) {
        body = u'.' + QString(-exp10 - 1, u'0') + digits;
    } else {
        const qsizetype intDigits = exp10 + 1;
        if (digits.size() <= intDigits)
            body = digits + QString(intDigits - digits.size(), u'0');
        else
            body = digits.left(intDigits) + u'.' + digits.mid(intDigits);
    }
    return (x < 0 ? QStringLiteral("-") : QString()) + body;
}

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}

}  // namespace

QString TaskFileNumberText(double x)
{
    if (!std::isfinite(x))
        x = kMissingValue;
    const QString text = FileNumberText(x);
    double back = 0;
    if (TryParseNumber(text, back) && back == x)
        return text;
    return shortestNumberText(x);
}

// ---------------------------------------------------------------- writing

void TaskFileItemWriter::separate()
{
    if (itemPending_)
        out_ += u',';
    itemPending_ = true;
}

void TaskFileItemWriter::text(const QString& value)
{
    separate();
    out_ += u'"';
    if (value.contains(u'"')) {
        QString doubled = value;
        doubled.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        out_ += doubled;
    } else {
        out_ += value;
    }
    out_ += u'"';
}

void TaskFileItemWriter::integer(int value)
{
    if (value < -32768 || value > 32767)
        overflowed_ = true;
    separate();
    out_ += QString::number(value);
}

void TaskFileItemWriter::number(double value)
{
    separate();
    out_ += TaskFileNumberText(value);
}

void TaskFileItemWriter::header(const QString& name)
{
    out_ += name;
    out_ += QStringLiteral("\r\n");
    itemPending_ = false;
}

void TaskFileItemWriter::endRecord()
{
    out_ += QStringLiteral("\r\n");
    itemPending_ = false;
}

void TaskFileItemWriter::keepLineOpen()
{
    out_ += u',';
    itemPending_ = false;
}

// ---------------------------------------------------------------- reading

TaskFileItemReader::TaskFileItemReader(QString text)
    : s_(std::move(text))
{
}

bool IsSectionHeaderItem(const QString& item)
{
    if (item.size() < 3 || !item.startsWith(u'[') || !item.endsWith(u']'))
        return false;
    for (qsizetype i = 1; i + 1 < item.size(); ++i)
        if (!item.at(i).isLetterOrNumber() && item.at(i) != u'_')
            return false;
    return true;
}

void TaskFileItemReader::fail(const QString& why)
{
    if (failed_)
        return;
    failed_ = true;
    failure_ = why;
    // The line from 1, and the field: commas outside quotes before the item.
    const qsizetype at = std::min(itemStart_, s_.size());
    int line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < at; ++i) {
        const QChar c = s_.at(i);
        if (c == u'\n' || (c == u'\r' && (i + 1 >= s_.size() || s_.at(i + 1) != u'\n'))) {
            ++line;
            lineStart = i + 1;
        }
    }
    int field = 1;
    bool inQuotes = false;
    for (qsizetype i = lineStart; i < at; ++i) {
        const QChar c = s_.at(i);
        if (c == u'"')
            inQuotes = !inQuotes;
        else if (c == u',' && !inQuotes)
            ++field;
    }
    failureLine_ = line;
    failureField_ = field;
}

QString TaskFileItemReader::failureDescription() const
{
    if (!failed_)
        return QString();
    return QStringLiteral("line %1, field %2: %3").arg(failureLine_).arg(failureField_).arg(failure_);
}

bool TaskFileItemReader::refuseHeaderItem(const QString& item, bool quoted)
{
    if (quoted || !IsSectionHeaderItem(item))
        return false;
    fail(QStringLiteral("The section header %1 stands where a record belongs: the count of the section "
                        "does not match its records.")
             .arg(EchoedText(item)));
    return true;
}

void TaskFileItemReader::skipBlanks()
{
    while (pos_ < s_.size() && isBlank(s_.at(pos_)))
        ++pos_;
}

void TaskFileItemReader::skipBlanksAndLineEnds()
{
    while (pos_ < s_.size() && (isBlank(s_.at(pos_)) || isLineEnd(s_.at(pos_))))
        ++pos_;
}

TaskFileItemReader::End TaskFileItemReader::takeSeparator()
{
    if (pos_ >= s_.size())
        return End::TextEnd;
    const QChar c = s_.at(pos_);
    if (c == u',') {
        ++pos_;
        return End::Comma;
    }
    if (c == u'\r') {
        ++pos_;
        if (pos_ < s_.size() && s_.at(pos_) == u'\n')
            ++pos_;
        return End::LineEnd;
    }
    ++pos_;  // '\n'
    return End::LineEnd;
}

bool TaskFileItemReader::readItem(QString& value, bool& quoted, End& end)
{
    value.clear();
    quoted = false;
    if (failed_)
        return false;
    itemStart_ = pos_;
    if (pos_ >= s_.size()) {
        fail(QStringLiteral("The file ends before the item."));
        return false;
    }
    if (s_.at(pos_) == u'"') {
        quoted = true;
        ++pos_;
        for (;;) {
            const qsizetype q = s_.indexOf(u'"', pos_);
            if (q < 0) {
                fail(QStringLiteral("A text has no closing quote."));
                return false;
            }
            value += QStringView(s_).mid(pos_, q - pos_);
            pos_ = q + 1;
            if (pos_ < s_.size() && s_.at(pos_) == u'"') {
                value += u'"';
                ++pos_;
                continue;
            }
            break;
        }
        skipBlanks();
        if (pos_ < s_.size() && s_.at(pos_) != u',' && !isLineEnd(s_.at(pos_))) {
            fail(QStringLiteral("Characters follow a text item."));
            return false;
        }
    } else {
        const qsizetype start = pos_;
        while (pos_ < s_.size() && s_.at(pos_) != u',' && !isLineEnd(s_.at(pos_)))
            ++pos_;
        qsizetype stop = pos_;
        while (stop > start && isBlank(s_.at(stop - 1)))
            --stop;
        value = s_.mid(start, stop - start);
    }
    end = takeSeparator();
    if (end == End::TextEnd) {
        // Every record of a whole file ends with a line end.
        fail(QStringLiteral("The file ends inside a record."));
        return false;
    }
    return true;
}

bool TaskFileItemReader::readText(QString& value)
{
    skipBlanksAndLineEnds();
    bool quoted = false;
    End end {};
    if (!readItem(value, quoted, end))
        return false;
    if (quotedTexts_ && !quoted) {
        if (!refuseHeaderItem(value, quoted))
            fail(QStringLiteral("The text %1 is not in double quotes.").arg(EchoedText(value)));
        value.clear();
        return false;
    }
    return true;
}

bool TaskFileItemReader::readHeader(QString& value)
{
    skipBlanksAndLineEnds();
    bool quoted = false;
    End end {};
    return readItem(value, quoted, end);
}

bool TaskFileItemReader::readDouble(double& value)
{
    value = 0;
    skipBlanksAndLineEnds();
    QString item;
    bool quoted = false;
    End end {};
    if (!readItem(item, quoted, end))
        return false;
    if (refuseHeaderItem(item, quoted))
        return false;
    if (item.isEmpty() || !TryParseNumber(item, value)) {
        // The parser refuses infinities and numbers beyond the double range.
        fail(QStringLiteral("'%1' is not a finite number.").arg(EchoedText(item)));
        value = 0;
        return false;
    }
    return true;
}

bool TaskFileItemReader::readInt16(int& value)
{
    value = 0;
    double d = 0;
    if (!readDouble(d))
        return false;
    if (d != std::trunc(d) || d < -32768 || d > 32767) {
        fail(QStringLiteral("'%1' is not a 16-bit whole number.").arg(TaskFileNumberText(d)));
        return false;
    }
    value = int(d);
    return true;
}

bool TaskFileItemReader::readCount(int& value)
{
    if (!readInt16(value))
        return false;
    if (value < 0) {
        fail(QStringLiteral("The count %1 is negative.").arg(value));
        value = 0;
        return false;
    }
    return true;
}

bool TaskFileItemReader::readLineItems(QStringList& items, QList<bool>* quotedItems)
{
    items.clear();
    if (quotedItems)
        quotedItems->clear();
    if (failed_)
        return false;
    skipBlanks();
    if (pos_ >= s_.size() || isLineEnd(s_.at(pos_))) {
        itemStart_ = pos_;
        fail(QStringLiteral("A record line is missing."));
        return false;
    }
    for (;;) {
        skipBlanks();
        QString item;
        bool quoted = false;
        End end {};
        if (!readItem(item, quoted, end))
            return false;
        if (items.isEmpty() && refuseHeaderItem(item, quoted))
            return false;
        items.append(item);
        if (quotedItems)
            quotedItems->append(quoted);
        if (end == End::LineEnd)
            return true;
    }
}

bool TaskFileItemReader::expectQuotedLineItem(const QList<bool>& quoted, int index, const QStringList& items)
{
    if (failed_)
        return false;
    if (!quotedTexts_ || index >= quoted.size() || quoted.at(index))
        return true;
    failAtLineField(index, QStringLiteral("The text %1 is not in double quotes.").arg(EchoedText(items.value(index))));
    return false;
}

void TaskFileItemReader::failAtLineField(int index, const QString& why)
{
    if (failed_)
        return;
    const qsizetype lineStart = [&] {
        qsizetype i = std::min(itemStart_, s_.size());
        while (i > 0 && !isLineEnd(s_.at(i - 1)))
            --i;
        return i;
    }();
    qsizetype at = lineStart;
    bool inQuotes = false;
    for (int field = 0; at < s_.size() && !isLineEnd(s_.at(at)); ++at) {
        if (field == index)
            break;
        if (s_.at(at) == u'"')
            inQuotes = !inQuotes;
        else if (s_.at(at) == u',' && !inQuotes)
            ++field;
    }
    itemStart_ = at;
    fail(why);
}

bool TaskFileItemReader::atEnd()
{
    skipBlanksAndLineEnds();
    return pos_ >= s_.size();
}

}  // namespace voran
