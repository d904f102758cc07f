#pragma once
// A text file that an export writes values into, held in memory from the
// first value of an export to its end and then written once, through a
// temporary file renamed over the old one.
//
// Only the cells written change: every other line, field, quote, letter case,
// line end and the file's encoding (UTF-8, else the legacy code page) stay as
// they were, byte for byte. Fields are separated by the file's separator
// without regard to quotes, as the reader of text sources splits them; names,
// tags and times are compared without double quotes and blanks at their
// ends, and without regard to case.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace voran {

class TextTargetFile {
public:
    // Reads the file; false when it cannot be read.
    bool load(const QString& path, const QString& separator);

    const QString& path() const { return path_; }
    bool changed() const { return changed_; }

    // Common layout: one line per tag and time stamp under a header line
    // naming the columns. The value goes into the value column of the line
    // of the tag whose date cell lies on the day of `start` and less than 2
    // seconds from it (without a date column: the line of the tag); without
    // such a line a new one is added at the end with dateText, the tag and
    // the value, every other field empty. False when the header names no tag
    // or value column.
    bool setCommonValue(const QString& tagColumn, const QString& valueColumn, const QString& tag, double start,
                        const QString& dateText, const QString& valueText);

    // One line per tag (its first field) and one column per time of day, the
    // header's fields being the times ("hh:nn:ss"). A missing line is added
    // at the end with as many fields as the header; a missing column is
    // added at the right of every line.
    bool setDatedValue(const QString& tag, const QString& columnTime, const QString& valueText);

    // Writes the file when a value changed it: beside it, then renamed over
    // it. False when it could not be written (the old file stays).
    bool save(QString* why = nullptr);

    // The lines as they would be written (for tests).
    QByteArray bytes() const;

private:
    struct Line {
        QByteArray body;
        QByteArray end;  // "\r\n", "\n" or "" (the last line without one)
    };
    QList<QByteArray> fieldsOf(int line) const;
    void setFields(int line, const QList<QByteArray>& fields);
    QString text(const QByteArray& bytes) const;
    QByteArray encode(const QString& text) const;
    int headerLine() const;
    QStringList headerNames(int header) const;
    void append(const QByteArray& body);
    // The lines below the header by the key of their field `column`, built
    // on first use and kept as lines are added.
    const QList<int>& linesOfKey(int header, int column, const QString& key);

    QString path_;
    QByteArray separator_;
    QList<Line> lines_;
    QByteArray bom_;
    bool utf8_ = true;
    bool changed_ = false;
    int indexColumn_ = -1;
    QHash<QString, QList<int>> index_;
};

// The separator of a text file by its first non-empty line, as text sources
// are read (TextFileSeparator of text_source_reading.h).
QString TextFileSeparator(const QString& path);

// The name as compared: without double quotes, trimmed, in capitals; a time
// like "7:00:00" written "07:00:00".
QString TextTargetKey(const QString& field);

}  // namespace voran
