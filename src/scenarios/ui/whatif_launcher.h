#pragma once
// The work of the what-if application's window frmQiR, without widgets: the
// model task (gTaskFile, read afresh into gSnapTask at every change), its
// variant and the data source of its [QIR] section, the list of the tasks
// last used (CONF/VORAN.QIR), which controls the user may use, the checks
// before a start and what a start stores.

#include <QString>
#include <QStringList>

namespace voran {

// Which controls of frmQiR may be used (SetButtons); the user's rights are
// checked again by every command.
struct WhatIfButtons {
    bool task = false;        // cmdTask: the list of tasks last used exists
    bool allTasks = false;    // cmdAllTask
    bool variant = false;     // cmdVari: full rights and more than one variant
    bool dataSource = false;  // cmdData
    bool tables = false;      // cmdInputs and cmdOutputs
    bool kindMark = false;    // the mark "Kind" beside a variant other than the base task
    bool login = false;       // the login picture: rights other than "7"

    bool operator==(const WhatIfButtons&) const = default;
};

class WhatIfLauncher {
public:
    // True when the logged-in user has full rights ("7").
    static bool fullRights();

    // The start of the window: the folders, the list's path and, when
    // gTaskFile names no task (the application's start), the task of the
    // list's first line.
    void begin();
    bool hasTaskName() const;

    // Reads the task of gTaskFile afresh (UpdateForm): the application
    // started on it, the task read into gTask and gSnapTask, its variants,
    // data source and variant. False, after the beep, without a task name;
    // a task file that cannot be read leaves the deferred message.
    bool update();
    // A task chosen by its full path (the list of tasks last used), then update.
    bool takeTaskPath(const QString& path);

    WhatIfButtons buttons() const;

    // The checks before an action: the refusal's text, empty when all is in order.
    QString missingTask() const;
    QString missingVariant() const;
    QString missingData() const;

    // A variant chosen in the picker (ID and the description it gave); false
    // when [QIR] VARI could not be written (the variant is still taken).
    bool takeVariant(const QString& id, const QString& description);
    // A data source chosen in the picker; false when [QIR] DTB could not be
    // written (the source is still taken).
    bool takeDataSource(const QString& id, const QString& description);

    // What a start stores before the queries window opens: [QIR] DTB and
    // VARI, the task's configuration read, the task on top of the list.
    // False when the section could not be written or the configuration read.
    bool prepareQueries();

    // The window's texts.
    const QString& taskLabel() const { return taskLabel_; }
    const QString& variantLabel() const { return variantLabel_; }
    const QString& dataLabel() const { return dataLabel_; }
    const QString& variant() const { return variant_; }
    const QString& dataSourceId() const { return dataSourceId_; }
    const QString& settingsPath() const { return settingsPath_; }
    const QString& taskPath() const { return taskPath_; }
    bool taskExists() const { return taskExists_; }
    bool hasVariants() const { return hasVariants_; }

    // The error shown when the window is next activated (then it closes).
    const QString& deferredMessage() const { return deferredMessage_; }
    void clearDeferredMessage() { deferredMessage_.clear(); }

private:
    void readVariants();
    void readDataSource();
    bool writeSetting(const QString& key, const QString& value) const;

    QString settingsPath_;
    QString taskPath_;
    QString configPath_;
    QString databasePath_;
    bool taskExists_ = false;
    QString dataSourceId_;
    QString variant_;
    QStringList variantIds_;
    QStringList variantLines_;
    bool hasVariants_ = false;
    QString taskLabel_;
    QString variantLabel_;
    QString dataLabel_;
    QString deferredMessage_;
};

// "ID  [description]" with runs of blanks in the description made one.
QString WhatIfSourceLabel(const QString& id, const QString& description);

}  // namespace voran
