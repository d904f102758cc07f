#pragma once
// Items of the task file. A record is a sequence of items separated by commas:
// texts in double quotes, 16-bit integers and doubles as plain numbers. A
// record ends with a line end (CR LF), or with a comma when its line stays
// open for the next record.
//
// A text that holds a double quote is written with that quote doubled, so it
// reads back whole; files of older programs never hold two quotes inside a
// text item, so reading them is unchanged.

#include <QString>
#include <QStringList>

namespace voran {

// The text of a double as the task file stores it: no blank, no zero before
// the point (".5", "-.25"), exponent form for large and small magnitudes
// ("8E+29", "1E-05"), 15 significant digits when they read back to the same
// double, otherwise the shortest text that does. A value that is not finite
// is stored as the missing-value marker, so that no unreadable item is written.
QString TaskFileNumberText(double x);

// Builds the text of a task file.
class TaskFileItemWriter {
public:
    void text(const QString& value);
    void integer(int value);
    void number(double value);
    // A section header on a line of its own (or behind an open record).
    void header(const QString& name);
    // Ends the record with a line end.
    void endRecord();
    // Ends the record with a comma; the next record continues on its line.
    void keepLineOpen();

    // True when an integer item lay outside the 16-bit range the file holds.
    bool overflowed() const { return overflowed_; }

    const QString& contents() const { return out_; }
    QString& contents() { return out_; }

private:
    void separate();

    QString out_;
    bool itemPending_ = false;  // an item stands on the current record
    bool overflowed_ = false;
};

// Reads the items of a task file's text one after another. Every read
// reports failure by its result; after the first failure the reader stays
// failed and says why.
class TaskFileItemReader {
public:
    explicit TaskFileItemReader(QString text);

    // With quoted texts required (the current format always quotes them), a
    // text item without its double quotes is refused; older formats leave
    // this off.
    void requireQuotedTexts(bool on) { quotedTexts_ = on; }

    // A quoted text (its quotes removed) or an unquoted item (trimmed).
    bool readText(QString& value);
    // A section header such as "[TITLE]": the next item, quoted or not.
    bool readHeader(QString& value);
    // A number item that is a whole number within the 16-bit range.
    bool readInt16(int& value);
    // A count: a whole number 0 .. 32767.
    bool readCount(int& value);
    bool readDouble(double& value);
    // The items that remain on the current line: the line's items up to its
    // end, quotes removed from texts. False at the end of the text, for an
    // empty line and for a line that is a section header. `quoted`, when
    // given, tells for each item whether it stood in double quotes.
    bool readLineItems(QStringList& items, QList<bool>* quoted = nullptr);
    // Fails unless the item of the last line read (field 1 = index 0) stood in quotes.
    bool expectQuotedLineItem(const QList<bool>& quoted, int index, const QStringList& items);
    // Fails naming field `index` (from 0) of the line read last as the place.
    void failAtLineField(int index, const QString& why);
    // True when only blanks and line ends remain.
    bool atEnd();

    bool failed() const { return failed_; }
    // Why the reader failed, for the error description.
    const QString& failure() const { return failure_; }
    // Where: the line of the file (from 1) and the field of that line (from 1)
    // in which the item stands that was read last when the reader failed.
    int failureLine() const { return failureLine_; }
    int failureField() const { return failureField_; }
    // "line 12, field 5: " followed by the failure; empty while not failed.
    QString failureDescription() const;
    // Marks the reader failed (a check above the item level refused a value).
    void fail(const QString& why);

private:
    enum class End { Comma, LineEnd, TextEnd };
    // Reads one raw item; `quoted` tells whether it was a quoted text.
    bool readItem(QString& value, bool& quoted, End& end);
    void skipBlanks();
    void skipBlanksAndLineEnds();
    End takeSeparator();

    // Refuses an unquoted item that is a section header: the count of the
    // section promised more records than it holds.
    bool refuseHeaderItem(const QString& item, bool quoted);

    QString s_;
    qsizetype pos_ = 0;
    qsizetype itemStart_ = 0;  // where the item read last begins
    bool quotedTexts_ = false;
    bool failed_ = false;
    QString failure_;
    int failureLine_ = 0;
    int failureField_ = 0;
};

// True for an item that reads as a section header: "[", a name, "]".
bool IsSectionHeaderItem(const QString& item);

}  // namespace voran
