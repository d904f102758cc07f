#pragma once
// The log and report files of a run, kept open from their first line to the
// run's end: each block of lines is one write to the file, so what a line
// reached survives a kill of the program right after it. A file that was
// removed, renamed or replaced meanwhile is opened anew at its path.

#include <QByteArray>
#include <QString>

namespace voran {

// While one lives, AppendKeptBlock keeps the files it writes open; the last
// one to end closes them.
class LogFilesKeptOpen {
public:
    LogFilesKeptOpen();
    ~LogFilesKeptOpen();
    LogFilesKeptOpen(const LogFilesKeptOpen&) = delete;
    LogFilesKeptOpen& operator=(const LogFilesKeptOpen&) = delete;
};

// Appends the block to the file in one write, through the file kept open for
// the run (opened the first time); outside a run the file is opened and
// closed for the block. False when the file cannot be opened.
bool AppendKeptBlock(const QString& path, const QByteArray& block);

}  // namespace voran
