#pragma once
// Initialisation files: bracketed section headers and KEY=value lines. Our own
// small reader and writer: a rewrite changes only the line of the key written,
// keeps every other line (unknown keys, comments, blank lines) and the file's
// line ends, and replaces the file in one step (temporary file, then rename),
// so a failed write never leaves half a file behind. Section and key names are
// compared without regard to case.

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace voran {

class IniDocument {
public:
    // Reads a file; a missing file reads as an empty document. False when the
    // file exists but cannot be read.
    bool load(const QString& path);
    // Writes the document in one step. False when it could not be written.
    bool save(const QString& path) const;

    // The value of a key as the file holds it (blanks around it removed);
    // nullopt when the key is missing.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Sets a key, adding it at the end of its section, or the section at the
    // end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Removes a key; false when it was not there.
    bool removeKey(const QString& section, const QString& key);
    bool hasSection(const QString& section) const;

    const QStringList& lines() const { return lines_; }

private:
    int sectionStart(const QString& section) const;  // index of the header line, -1 when missing
    int sectionEnd(int start) const;                 // index after the section's last line
    int keyLine(const QString& section, const QString& key) const;

    QStringList lines_;
    QString lineEnd_ = QStringLiteral("\r\n");  // new files: CR LF, as the files of older installations
};

// At most this many characters of a value are read.
inline constexpr int kIniValueLength = 99;

// While one lives (a calculation run), ReadIniValue reads each settings file
// once and keeps it, reading it anew only when its size or time of change
// differ from those it had; the last one to end forgets the files.
class SettingsReadOnce {
public:
    SettingsReadOnce();
    ~SettingsReadOnce();
    SettingsReadOnce(const SettingsReadOnce&) = delete;
    SettingsReadOnce& operator=(const SettingsReadOnce&) = delete;
};

// Reads a key with the program's reading rules: the first 99 characters, blanks
// trimmed, control characters removed, trimmed again, cut at the first ";".
// A missing file or key gives the empty text. False (with a beep) when the file
// cannot be read.
bool ReadIniValue(const QString& path, const QString& section, const QString& key, QString& value);
// Writes a key. False (with a beep) when the file could not be written.
bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value);

// Writes several keys of one section in a single write: all of them or, when
// the file cannot be read or written, none (false, with a beep).
bool WriteIniValues(const QString& path, const QString& section, const QList<std::pair<QString, QString>>& values);

// ReadIniValue with the reading message: true when the value is not blank;
// `emptyAllowed` when it is empty or missing; false after an error, which is
// shown (ShowError) and kept in gLastErrorTitle and gLastErrorText.
bool GetProfileString(const QString& path, const QString& section, const QString& key, QString& value,
                      bool emptyAllowed);
// WriteIniValue with the writing message; true when written.
bool SetProfileString(const QString& path, const QString& section, const QString& key, const QString& value);

// The reading rules applied to a raw value.
QString CleanIniValue(const QString& raw);

}  // namespace voran
