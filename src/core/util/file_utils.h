#pragma once
// The program's file-system procedures. They never show a message: failures
// come back as false results or empty lists. Paths go through the path module:
// "\" in stored paths reads as "/", and an existing name is also found when it
// differs only in letter case. Patterns use "*" and "?" only (every other
// character of a Linux file name stands for itself) and ignore letter case.
// Hidden files are those whose names begin with ".".
//
// File lists are 1-based: element 0 is the empty text, the names follow from 1.
// Lines read from a file are 0-based.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace voran {

enum FileAttribute {
    AttrNormal = 0,
    AttrReadOnly = 1,
    AttrHidden = 2,
    AttrSystem = 4,
    AttrVolume = 8,
    AttrFolder = 16,
    AttrArchive = 32,
};

// True when the name matches the pattern ("*" and "?"), ignoring case.
bool FileNameMatches(const QString& name, const QString& pattern);

// True when at least one ordinary file (not hidden, not a folder) matches the
// trimmed path; the name part may hold wildcards.
bool FileExists(const QString& path);
// The size of the file in bytes; 0 when there is no such file (a run log
// not written yet).
qint64 FileLength(const QString& path);
// True when the folder exists and may be entered.
bool FolderExists(const QString& path);
// True when the file exists or a file of that name can be created (it is created
// and deleted again); false when the path has no file name.
bool CanCreateFile(const QString& path);
// True when another process holds a lock on the file.
bool IsFileInUse(const QString& path);

// Deletes the file, or every file matching a wildcard path; errors are ignored.
void DeleteFileQuiet(const QString& path);
// Copies source over target. The copy is made beside the target first and then
// put in its place, so a failed copy leaves an existing target as it was.
bool CopyFileReplace(const QString& source, const QString& target);
// Renames or moves a file or folder (a trailing separator is ignored).
bool RenameFile(const QString& oldPath, const QString& newPath);

// Names (upper-cased) of the entries of folder matching pattern whose attributes
// include attributes (0 ordinary files, 1 read-only, 2 hidden, 32 archive: every
// ordinary file; 4 and 8 match nothing here). Any other value, and a folder that
// is blank or missing, give the empty list.
QStringList ListFiles(const QString& folder, const QString& pattern, int attributes = AttrNormal);
// The same with the names as they are; attributes 16 lists the sub-folders (the
// pattern is then ignored).
QStringList ListFilesByAttribute(const QString& folder, const QString& pattern, int attributes);

// first, six random digits, "~~" and last, naming no existing file.
QString GetUniqueFileName(const QString& first, const QString& last);
// The file name without folder and last extension; empty when the name begins
// with its only "." or the path is empty.
QString GetFileBaseName(const QString& path);
// The trimmed name from its last "." on; the whole name when it has no ".".
QString GetFileExtension(const QString& name);
// The folder part of a path that has a head (a root "/", a drive "C:" or a share
// "//server"): everything in front of its last separator behind the head; a bare
// head gets its separator ("/" , "C:/"). Empty for a relative path.
QString GetFolderPart(const QString& path);
// The trimmed path with a trailing "/" (as passed when it is empty or already
// ends with a separator). The argument is trimmed in place.
QString AddTrailingBackslash(QString& path);
// The trimmed path without a trailing separator (as passed when it has none).
// The argument is trimmed in place.
QString RemoveTrailingBackslash(QString& path);
// The path shortened for display to about maxLength characters: the head, the
// file name and as many trailing folders as fit, the rest replaced by ".../".
QString ShortenPath(const QString& path, int maxLength);

// The lines of a text file; the list holding one empty text when the file is
// missing or empty.
QStringList ReadLinesFromFile(const QString& path);
// Writes every element as a line (CR LF); the file is replaced only when the
// whole text was written. False when it could not be written.
bool WriteLinesToFile(const QString& path, const QStringList& lines);
// The same for the texts of values; false for an empty path or list.
bool WriteVariantLinesToFile(const QString& path, const QVariantList& values);
// Writes text as a line and, under it, the first character of the trimmed fill
// as often as the trimmed text is long, indented like the text. Nothing without a
// device; no second line for a blank text.
void PrintUnderlined(QIODevice* file, const QString& text, const QString& fill);

}  // namespace voran
