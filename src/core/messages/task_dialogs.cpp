#include "core/messages/task_dialogs.h"

#include "core/config/app_state.h"
#include "core/messages/dialog_requests.h"
#include "core/messages/message_service.h"
#include "core/messages/task_texts.h"
#include "core/platform/number_formats.h"
#include "core/platform/paths.h"
#include "core/task/grid_data.h"
#include "core/task/item_names.h"
#include "core/task/task_model.h"
#include "core/util/file_utils.h"

namespace voran {

EditContext gEdit;
EditContext gEditSaved;
NameDialogIO gNameDialog;
OkNoDialogIO gQuestion;
bool gCancelled = false;
bool gEditAccepted = false;
int gGuiMode = 0;
int gGuiAction = 0;
bool gBusy = false;
bool gBusySaved = false;
bool gTaskModifiedSaved = false;
QString gBrowsePath;
QStringList gBrowseLines;
SearchRequest gSearch;

namespace {

// Shows a form; true unless it was cancelled or does not exist.
bool showForm(const QString& form)
{
    gCancelled = false;
    if (!messages().showModal(form))
        return false;
    return !gCancelled;
}

QString taskCaptionWith(int text)
{
    return TaskCaption() + QStringLiteral(" [") + TaskText(text) + u']';
}

}  // namespace

void ResetEditGrid()
{
    gEdit.GridKind.clear();
    gGridChanged = 0;
    gGridRow = 0;
    gGridCol = 0;
    gGridSql.clear();
    ResetGridData();
}

bool EditHeatFunctions()
{
    return showForm(QStringLiteral("frmFunc"));
}

bool EditComponents()
{
    return showForm(QStringLiteral("frmComp"));
}

bool EditVariableList(Kind kind)
{
    gEdit.GridKind = KindCode(kind);
    return showForm(QStringLiteral("frmList"));
}

bool EditUserEquations(int kind)
{
    gEdit.Kind = kind;
    gEdit.GridKind.clear();
    return showForm(QStringLiteral("frmUDE"));
}

bool EditReactions()
{
    gEdit.Kind = 1;
    gEdit.GridKind = QStringLiteral("R");
    return showForm(QStringLiteral("frmReac"));
}

bool EditNode(const QString& caption, int node, int mode)
{
    gEdit.CaptionPrefix = caption;
    gEdit.Description = ValueAt(gTask.Nodes.FullName, node);
    gEdit.Index = node;
    gEdit.Kind = 2;
    gEdit.GridKind.clear();
    gEdit.Mode = mode;
    // Before the editor keeps its copy: the node stays balancing whether the
    // editor is accepted or cancelled.
    if (mode == GuiModeFull && node >= 1 && node < gTask.Nodes.Balancing.size())
        gTask.Nodes.Balancing[node] = 1;
    return showForm(QStringLiteral("frmNode"));
}

bool EditExchanger(const QString& caption, int exchanger, int mode)
{
    if (mode != GuiModeExchangers)
        return false;
    gEdit.CaptionPrefix = caption;
    gEdit.Description = ValueAt(gTask.Exchangers.Description, exchanger);
    gEdit.Index = exchanger;
    gEdit.Kind = 3;
    gEdit.GridKind.clear();
    gEdit.Mode = GuiModeExchangers;
    return showForm(QStringLiteral("frmExch"));
}

bool EditStream(const QString& caption, const QString& status, const QString& measurementText, int stream,
                int mode, double tolerance)
{
    gEdit.CaptionPrefix = caption;
    gEdit.Status = status.toUpper();
    gEdit.Measurement = measurementText;
    gEdit.Tolerance = FormatTolerance(gEdit.Status, tolerance);
    gEdit.FromNode = ValueAt(gTask.Nodes.Id, ValueAt(gTask.FromNode, stream));
    gEdit.ToNode = ValueAt(gTask.Nodes.Id, ValueAt(gTask.ToNode, stream));
    gEdit.Index = stream;
    gEdit.Mode = mode;
    gEdit.GridKind.clear();
    return showForm(QStringLiteral("frmStrm"));
}

void AskEditStocks(bool& ok)
{
    ok = false;
    if (!AskYesNo(TaskText(1804) + QStringLiteral("\n") + TaskText(1170), TaskCaption(), 0))
        return;
    gEdit.GridKind = QStringLiteral("STOCK");
    ok = showForm(QStringLiteral("frmEdit"));
}

QString GetNameLengthHint(int maxLength)
{
    return TaskText(394) + u' ' + QString::number(maxLength) + u' ' + TaskText(395);
}

bool CheckNewItemName(NameList list, int index, const QString& name)
{
    const QString k = NameListCode(list);
    const TaskModel& t = gTask;
    struct Row {
        const char* kind;
        int title, label;
        const QStringList* names;
        int count;
    };
    const Row rows[] = {
        {"S", 365, 295, &t.Streams.Name, t.Streams.Count},
        {"N", 360, 297, &t.Nodes.Id, t.Nodes.Count},
        {"E", 323, 298, &t.Exchangers.Id, t.Exchangers.Count},
        {"G", 557, 558, &t.Groups.Name, t.Groups.Count},
        {"Y", 564, 565, &t.YieldGroups.Name, t.YieldGroups.Count},
        {"D", 531, 532, nullptr, t.Comments.Count},
    };
    gNameDialog.MaxLength = GetNameMaxLength(NameFieldOf(list));
    gNameDialog.Texts = QStringList(5);
    QString proposed;
    int item = 0;
    bool known = false;
    for (const Row& r : rows) {
        if (k != QLatin1String(r.kind))
            continue;
        known = true;
        gNameDialog.Texts[0] = TaskText(r.title);
        gNameDialog.Texts[1] = TaskText(r.label);
        if (r.names)
            proposed = GetFreeNumberedName(k, *r.names);
        item = r.count + 1;
    }
    if (k == QLatin1String("HD") || k == QLatin1String("VARI")) {
        known = true;
        gNameDialog.Texts[0] = taskCaptionWith(k == QLatin1String("HD") ? 886 : 2048);
        gNameDialog.Texts[1] = TaskText(887);
    }
    if (!known) {
        Beep();
        return false;
    }
    gNameDialog.Texts[2] = GetNameLengthHint(gNameDialog.MaxLength);
    gNameDialog.Name = name.trimmed().isEmpty() ? proposed : name;
    gNameDialog.Item = index > -1 ? index : item;
    gNameDialog.KindCode = k;
    return showForm(QStringLiteral("frmName"));
}

bool PrepareRename(NameList list, int index)
{
    const QString k = NameListCode(list);
    const TaskModel& t = gTask;
    NameDialogIO& d = gNameDialog;
    d.MaxLength = GetNameMaxLength(NameFieldOf(list));
    d.Texts = QStringList(5);
    d.Texts[3] = GetNameLengthHint(d.MaxLength);
    d.Texts[1] = TaskText(284);
    d.Texts[2] = TaskText(285);
    d.Item = index;
    d.KindCode = k;
    auto title = [&](int text) { d.Texts[0] = TaskText(text).toUpper(); };
    if (k == QLatin1String("S")) {
        title(111);
        d.Name = ValueAt(t.Streams.Name, index);
    } else if (k == QLatin1String("N")) {
        title(104);
        d.Name = ValueAt(t.Nodes.Id, index);
    } else if (k == QLatin1String("E")) {
        title(152);
        d.Name = ValueAt(t.Exchangers.Id, index);
    } else if (k == QLatin1String("G")) {
        title(248);
        d.Name = ValueAt(t.Groups.Name, index);
    } else if (k == QLatin1String("Y")) {
        title(275);
        d.Name = ValueAt(t.YieldGroups.Name, index);
    } else if (k == QLatin1String("D")) {
        title(245);
        d.Texts[1] = TaskText(529);
        d.Texts[2] = TaskText(530);
        d.Name = ValueAt(t.Comments.Text, index);
    } else if (k == QLatin1String("HD")) {
        d.Texts[0] = taskCaptionWith(888);
        d.Texts[1] = TaskText(889);
        d.Texts[2] = TaskText(890);
        d.Name = t.Title;
    } else if (k == QLatin1String("I")) {
        title(155);
        d.Name.clear();
    } else if (k == QLatin1String("VARI")) {
        title(2048);
    } else {
        Beep();
        d.MaxLength = 0;
        d.Texts[3].clear();
        return false;
    }
    return true;
}

bool RenameModelItem(NameList list, int index)
{
    return PrepareRename(list, index) && showForm(QStringLiteral("frmRenam"));
}

bool AskYesNo(const QString& prompt, const QString& title, int defaultButton)
{
    return AskTaskQuestion(prompt, title, defaultButton == 1);
}

int AskOkNo(const QString& title, const QString& prompt, const QString& okCaption, const QString& noCaption,
            int& option)
{
    gQuestion.Title = title;
    gQuestion.Lines = QStringList {prompt};
    gQuestion.OkCaption = okCaption.trimmed().isEmpty() ? TaskText(617) : okCaption;
    gQuestion.NoCaption = noCaption.trimmed().isEmpty() ? TaskText(618) : noCaption;
    gQuestion.Answer = 0;
    gQuestion.Option = option;
    gCancelled = false;
    messages().showModal(QStringLiteral("frmOkNo"));
    option = gQuestion.Option;
    return gQuestion.Answer;
}

bool AskFileName(int mode, const QString& caption, const QString& okCaption, const QString& folder,
                 const QString& pattern)
{
    TaskFileSpec& f = gTaskFile;
    f.DialogCaption = caption;
    f.DialogPrompt1 = TaskText(450);
    f.DialogPrompt2 = TaskText(794);
    f.DialogList = QStringList {TaskText(36), TaskText(33), TaskText(34), TaskText(32)};
    f.OkCaption = okCaption.isEmpty() ? TaskText(616) : okCaption;
    f.CancelCaption = TaskText(619);
    f.DialogMode = mode;
    if (!folder.isEmpty() && FolderExists(folder))
        f.Folder = paths::withSlash(paths::fromStored(folder));
    QString extension;
    if (pattern.contains(u';')) {
        f.FilePattern = pattern;
    } else {
        const QString base = paths::baseName(pattern);
        extension = paths::extension(pattern);
        if (base.isEmpty() && pattern.startsWith(u'.'))
            extension = pattern;
        f.FilePattern = (base.isEmpty() || base == extension ? QStringLiteral("*") : base)
            + (extension.isEmpty() ? QStringLiteral(".*") : extension);
        if (f.Folder.isEmpty() && extension.compare(QLatin1String(".BDT"), Qt::CaseInsensitive) == 0)
            f.Folder = gFolders.Task;
    }
    f.OptionCaption.clear();
    const bool bdt = extension.compare(QLatin1String(".BDT"), Qt::CaseInsensitive) == 0;
    if (!gUser.Id.trimmed().isEmpty() && gUser.Rights.trimmed() != QLatin1String("1") && bdt) {
        if (mode == 2)
            f.OptionCaption = TaskText(1605);
        else if (mode == 4)
            f.OptionCaption = TaskText(1604);
    }
    f.DialogResult = false;
    f.OptionFlag = false;
    messages().showModal(QStringLiteral("frmLoad"));
    f.DialogCaption.clear();
    f.DialogPrompt1.clear();
    f.DialogPrompt2.clear();
    f.DialogList = QStringList {QString()};
    return f.DialogResult;
}

namespace {

// The logged-in user's rights rank; 0 when nobody is logged in or the rank is unknown.
int userRank()
{
    if (gUser.Id.trimmed().isEmpty())
        return 0;
    bool ok = false;
    const int rights = gUser.Rights.trimmed().toInt(&ok);
    return ok ? rights : 0;
}

bool isOwnFolder(const QString& folder)
{
    const QString own = paths::withSlash(paths::fromStored(gFolders.User));
    return !own.isEmpty() && paths::withSlash(paths::fromStored(folder)) == own;
}

}  // namespace

// The table covers every rights level, so the requested mode never passes unchecked.
int LimitEditModeByRights(int /*mode*/)
{
    const int rights = userRank();
    if (rights <= 2)
        return GuiModeViewOnly;  // nobody, rights 1, 2 and unknown ones: view only
    if (rights == 3)
        return isOwnFolder(gTaskFile.Folder) ? GuiModeNodes : GuiModeViewOnly;
    return GuiModeFull;
}

bool MayEditTasksIn(const QString& folder)
{
    const int rights = userRank();
    return rights >= 4 || (rights == 3 && isOwnFolder(folder));
}

void BrowseTextFile(const QString& path)
{
    if (path.trimmed().isEmpty())
        return;
    gBrowsePath = path;
    if (FileExists(path))
        messages().showModal(QStringLiteral("frmBrow"));
}

}  // namespace voran
