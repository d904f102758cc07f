#include "core/config/ini_file.h"

#include "core/messages/error_report.h"
#include "core/messages/language_texts.h"
#include "core/messages/message_service.h"
#include "core/platform/paths.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <unordered_map>

namespace voran {

namespace {

QString trimBlanks(const QString& s)
{
    int b = 0;
    int e = int(s.size());
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// The system's profile reader removes blanks and tabs around names and values.
QString trimSpace(const QString& s)
{
    int b = 0;
    int e = int(s.size());
    while (b < e && (s[b] == u' ' || s[b] == u'\t'))
        ++b;
    while (e > b && (s[e - 1] == u' ' || s[e - 1] == u'\t'))
        --e;
    return s.mid(b, e - b);
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    // Not UTF-8: a file of an older installation in its Windows code page.
    QStringDecoder legacy("windows-1252");
    if (legacy.isValid()) {
        text = legacy(bytes);
        if (!legacy.hasError())
            return text;
    }
    return QString::fromLatin1(bytes);
}

QString sectionName(const QString& line)
{
    const QString t = trimSpace(line);
    if (!t.startsWith(u'['))
        return {};
    const int close = t.indexOf(u']');
    return trimSpace(close < 0 ? t.mid(1) : t.mid(1, close - 1));
}

bool isSectionLine(const QString& line)
{
    return trimSpace(line).startsWith(u'[');
}

// The key of a KEY=value line; empty for other lines.
QString keyName(const QString& line)
{
    const int eq = line.indexOf(u'=');
    if (eq <= 0 || isSectionLine(line))
        return {};
    return trimSpace(line.left(eq));
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString filePath(const QString& path)
{
    return paths::resolve(paths::fromStored(path));
}

// Forgets the file as last read (ReadIniValue): it is being written.
void forgetReadSettings(const QString& file);

}  // namespace

bool IniDocument::load(const QString& path)
{
    lines_.clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return false;
    QString text = decode(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    lineEnd_ = text.contains(QStringLiteral("\r\n")) || !text.contains(u'\n') ? QStringLiteral("\r\n")
                                                                               : QStringLiteral("\n");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines_ = text.split(u'\n');
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    return true;
}

bool IniDocument::save(const QString& path) const
{
    forgetReadSettings(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += line.toUtf8();
        bytes += lineEnd_.toLatin1();
    }
    if (f.write(bytes) != bytes.size())
        return false;
    return f.commit();
}

int IniDocument::sectionStart(const QString& section) const
{
    for (int i = 0; i < lines_.size(); ++i)
        if (isSectionLine(lines_[i]) && sameName(sectionName(lines_[i]), section))
            return i;
    return -1;
}

int IniDocument::sectionEnd(int start) const
{
    int i = start + 1;
    while (i < lines_.size() && !isSectionLine(lines_[i]))
        ++i;
    return i;
}

int IniDocument::keyLine(const QString& section, const QString& key) const
{
    const int start = sectionStart(section);
    if (start < 0)
        return -1;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i)
        if (sameName(keyName(lines_[i]), key))
            return i;
    return -1;
}

bool IniDocument::hasSection(const QString& section) const
{
    return sectionStart(section) >= 0;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const int i = keyLine(section, key);
    if (i < 0)
        return std::nullopt;
    return trimSpace(lines_[i].mid(lines_[i].indexOf(u'=') + 1));
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const int existing = keyLine(section, key);
    if (existing >= 0) {
        const QString& old = lines_[existing];
        lines_[existing] = old.left(old.indexOf(u'=') + 1) + value;
        return;
    }
    const QString line = key + QLatin1Char('=') + value;
    const int start = sectionStart(section);
    if (start < 0) {
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(line);
        return;
    }
    // After the section's last non-blank line, so blank lines before the next
    // section stay where they are.
    int at = sectionEnd(start);
    while (at > start + 1 && trimSpace(lines_[at - 1]).isEmpty())
        --at;
    lines_.insert(at, line);
}

bool IniDocument::removeKey(const QString& section, const QString& key)
{
    const int i = keyLine(section, key);
    if (i < 0)
        return false;
    lines_.removeAt(i);
    return true;
}

QString CleanIniValue(const QString& raw)
{
    QString v = trimBlanks(raw.left(kIniValueLength));
    v.removeIf([](QChar c) { return c.unicode() < 32; });
    v = trimBlanks(v);
    const int semicolon = v.indexOf(u';');
    if (semicolon >= 0)
        v = trimBlanks(v.left(semicolon));
    return v;
}

namespace {

// A settings file as last read, with the size and time of change it had
// then: a run that reads many keys of one file reads the file once, and a
// file changed since (by this program or another) is read anew.
struct ReadSettings {
    IniDocument doc;
    qint64 size = -1;  // -1: the file did not exist
    QDateTime changed;
};

std::unordered_map<QString, ReadSettings>& readSettings()
{
    static std::unordered_map<QString, ReadSettings> files;
    return files;
}

void forgetReadSettings(const QString& file)
{
    readSettings().erase(file);
}

// The document of the file as it is now; nullptr when it cannot be read.
const IniDocument* currentDocument(const QString& file)
{
    const QFileInfo info(file);
    const qint64 size = info.exists() ? info.size() : -1;
    const QDateTime changed = info.exists() ? info.lastModified() : QDateTime();
    auto& files = readSettings();
    if (const auto it = files.find(file); it != files.end() && it->second.size == size &&
                                          it->second.changed == changed)
        return &it->second.doc;
    ReadSettings read;
    if (!read.doc.load(file)) {
        files.erase(file);
        return nullptr;
    }
    read.size = size;
    read.changed = changed;
    // A program reads a handful of settings files; a long list is started anew.
    constexpr size_t kMostFiles = 64;
    if (files.size() >= kMostFiles)
        files.clear();
    return &(files[file] = std::move(read)).doc;
}


int& settingsRuns()
{
    static int runs = 0;
    return runs;
}

}  // namespace

SettingsReadOnce::SettingsReadOnce()
{
    ++settingsRuns();
}

SettingsReadOnce::~SettingsReadOnce()
{
    if (--settingsRuns() == 0)
        readSettings().clear();
}

bool ReadIniValue(const QString& path, const QString& section, const QString& key, QString& value)
{
    value.clear();
    IniDocument own;
    const IniDocument* doc = &own;
    if (settingsRuns() > 0)
        doc = currentDocument(filePath(path));
    else if (!own.load(filePath(path)))
        doc = nullptr;
    if (!doc) {
        Beep();
        return false;
    }
    value = CleanIniValue(doc->value(section, key).value_or(QString()));
    return true;
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value)
{
    const QString file = filePath(path);
    IniDocument doc;
    if (!doc.load(file) || (doc.setValue(section, key, value), !doc.save(file))) {
        Beep();
        return false;
    }
    return true;
}

bool WriteIniValues(const QString& path, const QString& section, const QList<std::pair<QString, QString>>& values)
{
    const QString file = filePath(path);
    IniDocument doc;
    if (!doc.load(file)) {
        Beep();
        return false;
    }
    for (const auto& [key, value] : values)
        doc.setValue(section, key, value);
    if (!doc.save(file)) {
        Beep();
        return false;
    }
    return true;
}

bool GetProfileString(const QString& path, const QString& section, const QString& key, QString& value,
                      bool emptyAllowed)
{
    value.clear();
    if (ReadIniValue(path, section, key, value))
        return !value.trimmed().isEmpty() || emptyAllowed;
    gLastErrorTitle = QStringLiteral("GetProfileString:");
    gLastErrorText = GetText(1303) + QLatin1Char(' ') + GetText(1304) + QStringLiteral(" [") + section
        + QStringLiteral("] ") + GetText(1306) + QStringLiteral(" '") + key + QStringLiteral("'\r\n '") + path
        + QStringLiteral("' !\r\n\r\n") + GetText(1307);
    ShowError(gLastErrorText, gLastErrorTitle);
    return false;
}

bool SetProfileString(const QString& path, const QString& section, const QString& key, const QString& value)
{
    if (WriteIniValue(path, section, key, value))
        return true;
    gLastErrorTitle = QStringLiteral("SetProfileString:");
    gLastErrorText = GetText(1303) + QLatin1Char(' ') + GetText(1305) + QStringLiteral(" [") + section
        + QStringLiteral("] ") + GetText(1306) + QStringLiteral(" '") + key + QStringLiteral("'\r\n '") + path
        + QStringLiteral("'!\r\n\r\n") + GetText(1307);
    ShowError(gLastErrorText, gLastErrorTitle);
    return false;
}

}  // namespace voran
