#pragma once
// A text listing being written: whole lines ending with CR LF, in the
// program's file encoding. A listing without a file (the closed state) takes
// every write and does nothing, so that the writers may also run only to
// count. After a failed write the listing stays failed and writes nothing more.

#include <QFile>
#include <QString>

#include <memory>

namespace voran {

class ListingFile {
public:
    // A listing without a file.
    ListingFile() = default;
    // Creates the file (an existing one is replaced) or opens it for appending.
    // isOpen() tells whether that worked.
    static ListingFile create(const QString& path);
    static ListingFile append(const QString& path);
    // Writes the file anew over what it holds (created when missing) and cuts
    // it to what was written at close: the same file as create() gives, but a
    // file rewritten again and again (a report each period) is not emptied
    // first, which some file systems answer by writing it out at each close.
    static ListingFile rewrite(const QString& path);

    bool isOpen() const { return file_ != nullptr; }
    // False after a write failed.
    bool ok() const { return ok_; }
    // The reason of the first failure (the file's error text).
    QString errorText() const { return error_; }

    void line(const QString& text);
    void empty() { line(QString()); }
    // The line and, under its first non-blank character, the first character
    // of the trimmed fill as often as the trimmed line is long; a blank line
    // gets no underline.
    void underlined(const QString& text, const QString& fill);
    // An empty line, one blank followed by the heading spaced out, an empty line.
    void sectionHeading(const QString& heading);
    // Flushes and closes; false when the file could not be written.
    bool close();

private:
    void fail();

    std::unique_ptr<QFile> file_;
    bool cutAtClose_ = false;
    bool ok_ = true;
    QString error_;
    QByteArray bytes_;
};

}  // namespace voran
