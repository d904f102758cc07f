#include "analysis/epanet/epanet_run.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace voran {

EpanetInput gInpSections;
epanet::EpanetResults gEpanetResults;

namespace {

const QString kSolverTitle = QStringLiteral("Epanet2d");
constexpr int kDefaultTimeoutSeconds = 120;
const QString kNode = QStringLiteral("node");

QString Setting(const char* key)
{
    QString value;
    ReadIniValue(ProgramConfigPath(), QStringLiteral("EPANET"), QLatin1String(key), value);
    return value.trimmed();
}

// A path as given (letter case looked up), a bare name on the PATH or in
// the program folder; empty when there is no such program.
QString FindProgram(const QString& program)
{
    if (program.contains(QLatin1Char('/'))) {
        const QString path = paths::resolve(program);
        return QFileInfo(path).isFile() ? path : QString();
    }
    const QString onPath = QStandardPaths::findExecutable(program);
    if (!onPath.isEmpty())
        return onPath;
    const QString inRoot = paths::resolve(paths::join(gFolders.Root, program));
    return QFileInfo(inRoot).isFile() ? inRoot : QString();
}

// "This program 'name' was not found." and on a line of its own what to do.
QString MissingProgram(const QString& name, int whatToDo)
{
    return GetText(1392) + QStringLiteral(" '") + name + QStringLiteral("' ") + GetText(488) + QStringLiteral("\r\n") +
           GetText(whatToDo);
}

// The last line that is not empty of what the solver wrote.
QString LastLine(const QByteArray& output)
{
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        const QString text = line->trimmed();
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

QString OutputProblem(epanet::OutputStatus status)
{
    switch (status) {
    case epanet::OutputStatus::TooShort: return QStringLiteral("shorter than its fixed parts");
    case epanet::OutputStatus::BadCounts: return QStringLiteral("its counts do not fit together");
    case epanet::OutputStatus::SizeMismatch: return QStringLiteral("its size differs from what its counts give");
    case epanet::OutputStatus::BadMagic: return QStringLiteral("its end does not match its start");
    case epanet::OutputStatus::Ok: break;
    }
    return QString();
}

}  // namespace

EpanetSolverSettings ReadEpanetSolverSettings()
{
    EpanetSolverSettings s;
    s.program = Setting("SOLVER");
    if (s.program.isEmpty()) {
        s.program = DefaultEpanetRunner();
        s.nodeRunner = true;
    }
    s.arguments = QProcess::splitCommand(Setting("ARGUMENTS"));
    bool ok = false;
    const int seconds = Setting("TIMEOUT").toInt(&ok);
    s.timeoutSeconds = ok && seconds > 0 ? seconds : kDefaultTimeoutSeconds;
    return s;
}

QString DefaultEpanetRunner()
{
    return paths::executableFolder() + QStringLiteral("epanet/voran-epanet");
}

EpanetFiles EpanetFilesOfTask()
{
    const QString base = gTaskFile.Folder + gTaskFile.Name;
    return {base + QStringLiteral(".INP"), base + QStringLiteral(".RPT"), base + QStringLiteral(".OUT")};
}

SolverOutcome RunEpanetSolver(const EpanetSolverSettings& settings, const EpanetFiles& files, QString& message)
{
    message.clear();
    QString program = FindProgram(settings.program);
    if (program.isEmpty()) {
        message = MissingProgram(settings.program, 1394);
        return SolverOutcome::Missing;
    }
    QStringList arguments = settings.arguments;
    if (settings.nodeRunner) {
        arguments.prepend(program);
        program = QStandardPaths::findExecutable(kNode);
        if (program.isEmpty()) {
            message = MissingProgram(kNode, 9997);
            return SolverOutcome::Missing;
        }
    }
    // An output of an earlier run is never taken for this run's.
    QFile::remove(files.report);
    QFile::remove(files.output);
    QProcess process;
    process.setWorkingDirectory(QFileInfo(files.input).absolutePath());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments + QStringList {files.input, files.report, files.output});
    if (!process.waitForStarted()) {
        message = GetText(9490).arg(process.errorString(), files.report);
        return SolverOutcome::Failed;
    }
    if (!process.waitForFinished(settings.timeoutSeconds * 1000)) {
        process.kill();
        process.waitForFinished(5000);
        message = GetText(9489).arg(settings.timeoutSeconds);
        return SolverOutcome::TimedOut;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QString reason = process.exitStatus() == QProcess::NormalExit ? QString::number(process.exitCode())
                                                                      : process.errorString();
        const QString said = LastLine(process.readAll());
        if (!said.isEmpty())
            reason += QStringLiteral(": ") + said;
        message = GetText(9490).arg(reason, files.report);
        return SolverOutcome::Failed;
    }
    if (!QFileInfo(files.output).isFile()) {
        message = GetText(9491).arg(files.report);
        return SolverOutcome::NoOutput;
    }
    return SolverOutcome::Finished;
}

bool ReadEpanetOutput(const QString& path, epanet::EpanetResults& results, QString& message)
{
    results = epanet::EpanetResults {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        message = GetText(9492).arg(path, file.errorString());
        return false;
    }
    const QByteArray data = file.readAll();
    const std::vector<unsigned char> bytes(data.begin(), data.end());
    const epanet::OutputStatus status = epanet::ReadEpanetOutputBytes(bytes, results);
    if (status != epanet::OutputStatus::Ok) {
        message = GetText(9492).arg(path, OutputProblem(status));
        return false;
    }
    return true;
}

bool RunEpanetExport(const epanet::MapExtents& extents)
{
    const EpanetFiles files = EpanetFilesOfTask();
    BuildEpanetInput(gInpSections, extents);
    if (!gInpSections.notes.isEmpty() && !gRunFiles.RunLog.isEmpty())
        AppendToLog(gRunFiles.RunLog, gInpSections.notes);
    gEpanetResults = epanet::EpanetResults {};
    if (!WriteEpanetInput(gInpSections, files.input)) {
        ShowError(GetText(9500).arg(files.input), kSolverTitle);
        return false;
    }
    QString message;
    messages().setBusy(true);
    const SolverOutcome outcome = RunEpanetSolver(ReadEpanetSolverSettings(), files, message);
    messages().setBusy(false);
    if (outcome != SolverOutcome::Finished) {
        ShowError(message, kSolverTitle);
        return false;
    }
    if (!ReadEpanetOutput(files.output, gEpanetResults, message)) {
        ShowError(message, kSolverTitle);
        return false;
    }
    ShowInfo(GetText(9493).arg(gEpanetResults.nodes).arg(gEpanetResults.links).arg(gEpanetResults.periods.size()),
             kSolverTitle);
    return true;
}

}  // namespace voran
