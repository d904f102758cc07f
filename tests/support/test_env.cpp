#include "support/test_env.h"

#include "core/db/users_db.h"
#include "core/platform/platform_services.h"
#include "core/task/task_model.h"
#include "core/task/task_sizing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace voran::test {

namespace {
QTemporaryDir& tempHome()
{
    static QTemporaryDir dir;
    // Without its own folder (a full disk, an unwritable temp folder) every
    // path below home() would name a folder of the machine's root, and the
    // tests that clear their folders would clear those: stop at once.
    if (!dir.isValid()) {
        std::fprintf(stderr, "The tests' temporary home cannot be made: %s\n",
                     qPrintable(dir.errorString()));
        std::abort();
    }
    return dir;
}
RecordingMessageService* gRecorder = nullptr;
void (*gInstallProgramServices)() = nullptr;
}  // namespace

ProgramServices::ProgramServices(void (*install)())
{
    gInstallProgramServices = install;
}

void installTestEnvironment()
{
    qputenv("VORAN_HOME", tempHome().path().toUtf8());
    auto rec = std::make_unique<RecordingMessageService>();
    gRecorder = rec.get();
    installMessageService(std::move(rec));
    // No test opens documents on the desktop; RecordingLauncher records them.
    desktopServices().openTarget = [](const QString&) { return true; };
    // The layers reach each other through the services the program installs.
    if (gInstallProgramServices)
        gInstallProgramServices();
}

RecordingMessageService& recorder()
{
    return *gRecorder;
}

QString home()
{
    return tempHome().path() + QLatin1Char('/');
}

QString freshFolder(const QString& name)
{
    const QString path = home() + name;
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path + QLatin1Char('/');
}

QString sourceDir()
{
    // The environment (set by CTest) first; a test program started by hand
    // from any folder falls back to the tree it was built from.
    QString dir = qEnvironmentVariable("VORAN_SOURCE_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(VORAN_TEST_SOURCE_DIR);
    return QDir::cleanPath(dir) + QLatin1Char('/');
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void StartEmptyTask()
{
    SetModelLimits();
    gTask = gTaskEmpty;
    ClearModel();
}

bool SaveTestUser(const QString& id, const QString& rights, const QString& password)
{
    UserSettings user;
    user.Id = id;
    user.Rights = rights;
    user.Password = password;
    return SaveUser(user, false) == kUserSaved;
}

}  // namespace voran::test
