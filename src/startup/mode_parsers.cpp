#include "startup/mode_parsers.h"

#include "core/db/db.h"
#include "core/platform/platform.h"
#include "startup/app_startup.h"
#include "startup/command_line.h"
#include "core/util/util.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace voran {

namespace {

const QString kKeyMode = QStringLiteral("a");

// A parser's first test: keys present and the mode word its own.
bool ownMode(const CommandKeys& keys, const QString& mode)
{
    return keys.hasKeys() && keys.value(kKeyMode).trimmed().compare(mode, Qt::CaseInsensitive) == 0;
}

// A whole number of minutes limited to 1..1440; false when the text is no number.
bool stepMinutes(const QString& text, int& minutes)
{
    double value = 0;
    if (!TryParseNumber(text.trimmed(), value))
        return false;
    minutes = int(std::clamp(std::round(value), 1.0, 1440.0));
    return true;
}

// A language number 0..4; an empty text is 0. False for a number outside the
// range, and for a text that is no number unless `notANumberIsZero`.
bool languageNumber(const QString& text, bool notANumberIsZero, int& language)
{
    language = 0;
    if (text.trimmed().isEmpty())
        return true;
    double value = 0;
    if (!TryParseNumber(text.trimmed(), value))
        return notANumberIsZero;
    const double n = std::round(value);
    if (n < 0 || n > 4)
        return false;
    language = int(n);
    return true;
}

// An absolute, cleaned folder path with a trailing "/".
QString absoluteFolder(const QString& folder)
{
    return paths::withSlash(QDir::cleanPath(QFileInfo(paths::fromStored(folder.trimmed())).absoluteFilePath()));
}

}  // namespace

void SplitCommandLineTaskPath(const QString& path, QString& folder, QString& name, QString& extension)
{
    folder.clear();
    name.clear();
    extension.clear();
    const QString stored = paths::fromStored(path.trimmed());
    if (stored.isEmpty())
        return;
    const QString absolute = QDir::cleanPath(QFileInfo(stored).absoluteFilePath());
    folder = paths::folderOf(absolute);
    name = paths::baseName(absolute);
    extension = paths::extension(absolute);
}

bool ParsePumpCommandLine(const QStringList& line, PumpRequest& request)
{
    request = PumpRequest {};
    const CommandKeys keys(line);
    if (!keys.hasKeys())
        return false;
    request.Mode = keys.value(kKeyMode).trimmed().toUpper();
    if (request.Mode != QLatin1String("PUMP"))
        return false;
    request.StartText = keys.value(QStringLiteral("d1"));
    request.EndText = keys.value(QStringLiteral("d2"));
    if (keys.has(QStringLiteral("tS"))) {
        double value = 0;
        TryParseNumber(keys.value(QStringLiteral("tS")), value);
        request.Step = int(std::clamp(std::trunc(value), 1.0, 1440.0));
    }
    request.Source = keys.value(QStringLiteral("sN"));
    request.Target = keys.value(QStringLiteral("tN"));
    request.DefinitionFile = keys.value(QStringLiteral("fN"));
    request.AllValues = keys.has(QStringLiteral("aV"));
    request.ReplaceValues = keys.has(QStringLiteral("rV"));
    const QString root = keys.value(QStringLiteral("pA"));
    if (!root.isEmpty() && paths::isFolder(root))
        gFolders.Root = absoluteFolder(root);
    return !request.Source.isEmpty() && !request.Target.isEmpty() && !request.DefinitionFile.isEmpty() &&
           request.Source.compare(request.Target, Qt::CaseInsensitive) != 0 && !gFolders.Root.isEmpty();
}

bool ParseUserCommandLine(const QStringList& line, UserRequest& request)
{
    request = UserRequest {};
    const CommandKeys keys(line);
    if (!ownMode(keys, QStringLiteral("VM")))
        return false;
    request.UserId = keys.value(QStringLiteral("uN"));
    request.Password = keys.value(QStringLiteral("uP"));
    if (!languageNumber(keys.value(QStringLiteral("uL")), true, request.Language))
        return false;
    return !request.UserId.isEmpty() && !request.Password.isEmpty();
}

bool ParsePortalCommandLine(const QStringList& line, PortalRequest& request)
{
    request = PortalRequest {};
    const CommandKeys keys(line);
    if (!ownMode(keys, QStringLiteral("PAVO")))
        return false;
    request.UserId = keys.value(QStringLiteral("uN"));
    request.Password = keys.value(QStringLiteral("uP"));
    const bool languageOk = languageNumber(keys.value(QStringLiteral("uL")), false, request.Language);
    const QString portal = keys.value(QStringLiteral("dA"));
    if (!portal.isEmpty())
        request.PortalFolder = absoluteFolder(portal);
    if (!InitApplication(QString()))
        return false;
    return languageOk && IsValidUserId(request.UserId.trimmed().toUpper()) && !request.Password.isEmpty();
}

bool ParseBatchCommandLine(const QStringList& line, BatchRequest& batch, TaskFileSpec& taskFile,
                           UserSettings& user)
{
    batch.StartText.clear();
    batch.EndText.clear();
    batch.ExportPref.clear();
    batch.Step = 0;
    batch.MaxStatus = 0;
    batch.NoImport = batch.NoExport = batch.NoHistory = true;
    taskFile.Folder.clear();
    taskFile.Name.clear();
    taskFile.Extension.clear();
    user.Id.clear();
    user.Password.clear();
    user.Language = 0;
    user.Rights = QStringLiteral("1");

    const CommandKeys keys(line);
    if (!keys.hasKeys())
        return false;
    batch.NoImport = batch.NoExport = batch.NoHistory = false;
    if (keys.value(kKeyMode).trimmed().compare(batch.Mode, Qt::CaseInsensitive) != 0)
        return false;

    SplitCommandLineTaskPath(keys.value(QStringLiteral("tN")), taskFile.Folder, taskFile.Name, taskFile.Extension);
    batch.StartText = keys.value(QStringLiteral("d1"));
    batch.EndText = keys.value(QStringLiteral("d2"));
    if (keys.has(QStringLiteral("dS")) && !stepMinutes(keys.value(QStringLiteral("dS")), batch.Step))
        batch.Step = 1;
    batch.NoExport = keys.has(QStringLiteral("nE"));
    batch.NoHistory = keys.has(QStringLiteral("nH"));
    batch.ExportPref = keys.value(QStringLiteral("eP")).trimmed().toUpper();
    if (keys.has(QStringLiteral("mS"))) {
        double value = 0;
        if (TryParseNumber(keys.value(QStringLiteral("mS")), value))
            batch.MaxStatus = value;
    }
    batch.NoImport = keys.has(QStringLiteral("nI"));
    user.Id = keys.value(QStringLiteral("uN"));
    user.Password = keys.value(QStringLiteral("uP"));
    if (!languageNumber(keys.value(QStringLiteral("uL")), false, user.Language))
        return false;
    return !taskFile.Name.isEmpty() && (!batch.StartText.isEmpty() || !batch.EndText.isEmpty() || batch.NoImport);
}

bool ParseSimulationCommandLine(const QStringList& line, SimulationRequest& request)
{
    request = SimulationRequest {};
    const CommandKeys keys(line);
    if (!ownMode(keys, QStringLiteral("AS")))
        return false;
    SplitCommandLineTaskPath(keys.value(QStringLiteral("tN")), request.Folder, request.Name, request.Extension);
    request.SetName = keys.value(QStringLiteral("sN"));
    return !request.Name.isEmpty();
}

}  // namespace voran
