/*
 * Keeps the chosen task, variant and data source in step between gTaskFile, the task's
 * configuration file and the label texts. begin comes first, since it clears the object and sets
 * the path of the task list; update then derives the other paths, reads the task and fills the
 * labels. The take methods store one choice at once, while prepareQueries stores both again just
 * before a start. The missing checks work from the labels and the files on disk, so they are
 * meaningful only after update.
 */
#include "scenarios/ui/whatif_launcher.h"

#include "core/core.h"
#include "scenarios/whatif/whatif_db.h"
#include "startup/startup.h"
#include "taskfile/taskfile.h"
#include "ui/equations/selection/selection_lists.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace voran {

namespace {

const QString kSection = QStringLiteral("QIR");

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Folder (with its closing "/"), name and extension of a task path into gTaskFile.
void splitIntoTaskFile(const QString& path)
{
    // Cuts the name at the last dot only: "D:/Work/Plant.v2.BDT" gives folder "D:/Work/", name
    // "Plant.v2" and extension ".BDT". A path without a suffix leaves the extension empty, and
    // update then falls back to its default.
    const QFileInfo file(paths::fromStored(path.trimmed()));
    gTaskFile.Folder = paths::withSlash(file.path());
    gTaskFile.Name = file.completeBaseName();
    gTaskFile.Extension = file.suffix().isEmpty() ? QString() : QStringLiteral(".") + file.suffix();
}

}  // namespace

QString WhatIfSourceLabel(const QString& id, const QString& description)
{
    // Matches two or more blanks, so "Plant   A" with the ID "12" becomes "12  [Plant A]". The two
    // blanks before the bracket are added after the replacement and therefore stay.
    static const QRegularExpression blanks(QStringLiteral(" {2,}"));
    QString text = description;
    text.replace(blanks, QStringLiteral(" "));
    return id + QStringLiteral("  [") + text + QStringLiteral("]");
}

bool WhatIfLauncher::fullRights()
{
    return gUser.Rights.trimmed() == QLatin1String("7");
}

void WhatIfLauncher::begin()
{
    if (gFolders.Root.isEmpty()) {
        gFolders.Root = paths::programRoot();
        SetFolderPaths();
    }
    *this = WhatIfLauncher {};
    // Must follow the reset of the whole object above, which would empty this path again.
    settingsPath_ = gFolders.Conf + QStringLiteral("VORAN.QIR");
    // A task already named in gTaskFile wins over the list. If the list gives nothing either, the
    // name stays empty and update refuses with a beep.
    if (!hasTaskName()) {
        const QString first = LoadFromConfQIR(settingsPath_);
        if (!first.trimmed().isEmpty())
            splitIntoTaskFile(first);
    }
}

bool WhatIfLauncher::hasTaskName() const
{
    return !gTaskFile.Name.trimmed().isEmpty();
}

bool WhatIfLauncher::takeTaskPath(const QString& path)
{
    // Replaces the task in gTaskFile even if the file turns out not to exist; update still returns
    // true in that case.
    splitIntoTaskFile(path);
    return update();
}

bool WhatIfLauncher::update()
{
    if (!hasTaskName()) {
        Beep();
        return false;
    }
    // The default goes into the path only; gTaskFile.Extension stays empty.
    const QString extension = gTaskFile.Extension.isEmpty() ? QStringLiteral(".BDT") : gTaskFile.Extension;
    taskPath_ = gTaskFile.Folder + gTaskFile.Name + extension;
    configPath_ = TaskConfigPath(gTaskFile.Folder, gTaskFile.Name);
    databasePath_ = paths::databaseFile(WhatIfDatabasePath());
    taskExists_ = fileExists(taskPath_);
    // The labels name the chosen task only: a task that is not there shows
    // none, and a data source comes from the task's own settings alone.
    taskLabel_ = taskExists_ ? gTaskFile.Name : QString();
    dataLabel_.clear();

    messages().setBusy(true);
    InitApplicationOnTask(taskPath_);
    // A missing file skips the reading and still goes into this branch. Only a file that exists
    // but cannot be read leads to the deferred message.
    if (!taskExists_ || ReadTaskFile(taskPath_)) {
        gSnapTask = gTask;
        // Has to run before readDataSource, which looks up the data source ID set here.
        readVariants();
        readDataSource();
    } else {
        deferredMessage_ = GetText(1367);
    }
    messages().setBusy(false);
    return true;
}

void WhatIfLauncher::readVariants()
{
    QList<QStringList> rows = ReadVariantsList();
    variantIds_.clear();
    for (const QStringList& row : rows)
        variantIds_.append(row.value(0));
    variantLines_ = FormatVariantLines(rows);
    // A single row offers no choice, so the variant button stays disabled for it.
    hasVariants_ = rows.size() > 1;
    QString database;
    QString variant;
    if (!ReadQirSection(configPath_, database, variant))
        Beep();
    FindVariantLabel(variantLabel_, variantIds_, variantLines_, variant);
    variant_ = variant;
    dataSourceId_ = database;
}

void WhatIfLauncher::readDataSource()
{
    // Each early return leaves the data label empty, as update cleared it, and missingData then
    // reports the data source as missing.
    if (dataSourceId_.trimmed().isEmpty())
        return;
    const StringTable targets = ListTargets();
    if (IsEmptyTable(targets))
        return;
    // Upper1 is the last row's index, not a count, hence the "<=". The first match wins, and the
    // label shows the table's spelling: a stored "plant1" finds "PLANT1" and is shown as the
    // latter.
    for (int r = 0; r <= targets.Upper1(); ++r)
        if (targets.At(r, 0).trimmed().compare(dataSourceId_.trimmed(), Qt::CaseInsensitive) == 0) {
            dataLabel_ = WhatIfSourceLabel(targets.At(r, 0).trimmed(), targets.At(r, 1));
            return;
        }
}

WhatIfButtons WhatIfLauncher::buttons() const
{
    WhatIfButtons b;
    const bool full = fullRights();
    b.task = fileExists(settingsPath_);
    b.allTasks = full;
    b.dataSource = full;
    b.tables = full;
    b.variant = full && hasVariants_;
    b.kindMark = !variantLabel_.isEmpty() && variant_.trimmed() != QLatin1String("0");
    b.login = !full;
    return b;
}

QString WhatIfLauncher::missingTask() const
{
    if (taskLabel_.isEmpty())
        return GetText(56);
    // The label was filled when update ran; the file may have been removed since, so the disk is
    // asked again.
    if (!fileExists(taskPath_))
        return GetText(57);
    return QString();
}

QString WhatIfLauncher::missingVariant() const
{
    if (variantLabel_.isEmpty())
        return GetText(56);
    // A task that is there but has no what-if tables yet is not a missing task.
    if (!fileExists(databasePath_) && !fileExists(paths::databaseFile(VariantsFilePath())))
        return GetText(fileExists(taskPath_) ? 9540 : 57);
    return QString();
}

QString WhatIfLauncher::missingData() const
{
    return dataLabel_.isEmpty() ? QStringLiteral("Missing name of database") : QString();
}

bool WhatIfLauncher::writeSetting(const QString& key, const QString& value) const
{
    return SetProfileString(configPath_, kSection, key, value);
}

bool WhatIfLauncher::takeVariant(const QString& id, const QString& description)
{
    variant_ = id.trimmed();
    const bool written = writeSetting(QStringLiteral("VARI"), variant_);
    variantLabel_ = variant_ + QStringLiteral("  [") + description + QStringLiteral("]");
    // toInt gives 0 for text that is no number, so the stored header is looked up only for a
    // positive variant number that came without a description.
    if (variant_.toInt() > 0 && description.trimmed().isEmpty()) {
        // The variants file of this task, not one kept open for another.
        CloseVariantsDb();
        QString stored;
        QString param;
        ReadVariantHeader(variant_.toInt(), stored, param);
        CloseVariantsDb();
        // Variant "3" with the stored header "Summer" gives "3  [Summer]"; without one the label
        // is the bare "3", not empty brackets.
        variantLabel_ = stored.isEmpty() ? variant_ : variant_ + QStringLiteral("  [") + stored + QStringLiteral("]");
    }
    return written;
}

bool WhatIfLauncher::takeDataSource(const QString& id, const QString& description)
{
    dataSourceId_ = id.trimmed();
    dataLabel_ = WhatIfSourceLabel(dataSourceId_, description);
    return writeSetting(QStringLiteral("DTB"), dataSourceId_);
}

bool WhatIfLauncher::prepareQueries()
{
    // The section is written first so that the configuration read next already holds the current
    // choice. If the writing fails, nothing is read.
    if (!WriteQirSection(configPath_, dataSourceId_, variant_) || !ReadTaskConfig(configPath_))
        return false;
    // The list of last used tasks is a convenience: failing to save it beeps but does not stop the
    // start.
    if (!SaveToConfQIR(settingsPath_, taskPath_))
        Beep();
    return true;
}

}  // namespace voran
