#include "reports/manager/report_manager.h"

#include "core/core.h"
#include "reports/books/book_files.h"
#include "reports/books/template_books.h"
#include "reports/check/template_check.h"
#include "reports/report_log.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace voran {

namespace {

const QString kLabelFormat = QStringLiteral("dd.MM.yyyy HH:mm");
const QString kTemporFile = QStringLiteral("TEMPOR.CFG");
constexpr int kRightsForPublic = 5;

double dayStart(const QDate& day)
{
    return DateSerial(day.year(), day.month(), day.day());
}

QString labelOf(double t)
{
    const std::optional<QDateTime> local = ToLocalDateTime(t);
    return local ? local->toString(kLabelFormat) : QString();
}

// The first 13 characters of a label, "dd.mm.yyyy hh", as a date and hour.
QDateTime hourOfLabel(const QString& label)
{
    return QDateTime::fromString(label.left(13), QStringLiteral("dd.MM.yyyy HH"));
}

int taskStartingHour()
{
    bool ok = false;
    const int hour = gTask.StartingHour.trimmed().toInt(&ok);
    return ok && hour >= 0 && hour < 24 ? hour : 0;
}

// One balancing period before t; one hour without a task period, so that a
// closing never reaches into the next day.
double periodBefore(double t)
{
    return gTask.BalancingPeriod > 0 ? PrevIntervalTime(t) : AddMinutes(t, -60);
}

}  // namespace

ReportManager::ReportManager()
{
    ViewMode = gEdit.Mode == 8;
    CurrentPage = std::clamp(gEdit.Kind, 0, 2);
}

bool ReportManager::PublicAllowed() const
{
    return gUser.Rights.trimmed().toInt() >= kRightsForPublic;
}

bool ReportManager::SetPublic(bool isPublic)
{
    if (isPublic && !PublicAllowed())
        return false;
    public_ = isPublic;
    return true;
}

QString ReportManager::TemplatesFolder() const
{
    return public_ ? gFolders.Shared : gFolders.User;
}

QString ReportManager::BooksFolder() const
{
    return public_ ? gFolders.SharedReport : gFolders.UserReport;
}

QString ReportManager::TemplatePath(const QString& name) const
{
    return TemplatesFolder() + name + kTemplateExtension;
}

QString ReportManager::BookPath(const QString& name, const QDate& date) const
{
    return BooksFolder() + FormatBookName(date.isValid(), name, date) + kBookExtension;
}

QStringList ReportManager::BookList() const
{
    if (CurrentPage != ViewPage)
        return ListTemplates(TemplatesFolder());
    return ListAll ? ListBooks(BooksFolder()) : ListBookGroups(BooksFolder());
}

std::optional<QStringList> ReportManager::SheetList(const QString& item) const
{
    if (CurrentPage != ViewPage)
        return ListWorkbookSheets(TemplatePath(item));
    if (ListAll)
        return ListWorkbookSheets(BookPath(item));
    const QStringList dates = ListBookDates(BooksFolder(), item);
    if (dates.isEmpty())
        return std::nullopt;
    return dates;
}

ReportManager::PeriodLabels ReportManager::LabelsOfDays(const QDate& first, const QDate& last) const
{
    const double hour = TimeSerial(taskStartingHour(), 0, 0);
    PeriodLabels labels;
    labels.Opening = labelOf(dayStart(first) + hour);
    labels.Closing = labelOf(periodBefore(dayStart(last) + 1 + hour));
    return labels;
}

QString ReportManager::OpeningProposal(const QString& label, const QDate& lastHistoryDay) const
{
    const int h = taskStartingHour();
    if (!label.trimmed().isEmpty())
        return label.trimmed().size() <= 10 ? label.trimmed() + QStringLiteral(" %1:00").arg(h, 2, 10, QLatin1Char('0'))
                                            : label.trimmed();
    const QDate day = lastHistoryDay.isValid() ? lastHistoryDay : QDate::currentDate();
    return labelOf(dayStart(day) + TimeSerial(h, 0, 0));
}

QString ReportManager::ClosingProposal(const QString& label, const QDate& lastHistoryDay) const
{
    const int h = taskStartingHour();
    if (!label.trimmed().isEmpty())
        return label.trimmed().size() <= 10
                   ? label.trimmed() + (h != 0 ? QStringLiteral(" %1:00").arg(h, 2, 10, QLatin1Char('0'))
                                               : QStringLiteral(" 23:00"))
                   : label.trimmed();
    if (lastHistoryDay.isValid())
        return labelOf(periodBefore(dayStart(lastHistoryDay) + 1 + TimeSerial(h, 0, 0)));
    return labelOf(GetLastIntervalEnd(10, 0));
}

bool ReportManager::MayWrite() const
{
    if (!public_ || PublicAllowed())
        return true;
    ShowError(GetText(9464));
    return false;
}

bool ReportManager::MayChangeTemplates() const
{
    if (ViewMode) {
        ShowError(GetText(9465));
        return false;
    }
    return MayWrite();
}

std::optional<ReportRunResult> ReportManager::CreateReports(std::vector<ReportCodeCell>& cells,
                                                            const QStringList& templates, const QStringList& sheets,
                                                            const QString& openingLabel, const QString& closingLabel)
{
    if (templates.isEmpty() || !MayWrite())
        return std::nullopt;
    const QDateTime opening = hourOfLabel(openingLabel);
    const QDateTime closing = hourOfLabel(closingLabel);
    if (!opening.isValid() || !closing.isValid())
        return std::nullopt;
    gReportFindings.clear();
    ReportRequest request;
    request.Names = templates;
    request.TemplatesFolder = TemplatesFolder();
    request.BooksFolder = BooksFolder();
    request.AppendDate = AppendDate;
    request.Unattended = templates.size() > 1;
    if (templates.size() == 1)
        request.Sheets = sheets;
    const bool previous = gReportRun;
    gReportRun = request.Unattended;
    ReportRunResult result = GenerateReports(cells, request, opening, closing);
    gReportRun = previous;
    if (templates.size() == 1 && !result.SavedBooks.isEmpty() && !result.SavedBooks.first().isEmpty())
        OpenFile(result.SavedBooks.first());
    return result;
}

bool ReportManager::OpenFile(const QString& path) const
{
    if (!QFileInfo::exists(path))
        return false;
    OpenExportedFile(path);
    return true;
}

bool ReportManager::confirmDeletion(const QString& fileName) const
{
    return MsgBox(GetText(611), MsgButtons::OkCancel, MsgIcon::Question,
                  GetText(1917) + QStringLiteral(" '") + fileName + QStringLiteral("':")) == MsgAnswer::Ok;
}

bool ReportManager::DeleteBook(const QString& book, const QDate& date)
{
    if (ViewMode && gUser.Id.trimmed().isEmpty()) {
        ShowError(GetText(9465));
        return false;
    }
    if (book.isEmpty() || !MayWrite())
        return false;
    const QString path = BookPath(book, date);
    if (!confirmDeletion(QFileInfo(path).fileName()))
        return false;
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

bool ReportManager::DeleteTemplate(const QString& name)
{
    if (name.isEmpty() || !MayChangeTemplates())
        return false;
    const QString path = TemplatePath(name);
    if (!confirmDeletion(name + kTemplateExtension))
        return false;
    QFile::remove(path);
    return !QFileInfo::exists(path);
}

bool ReportManager::SaveTemporCfg() const
{
    const QString folder = TemplatesFolder();
    if (!FolderExists(folder))
        return false;
    return WriteLinesToFile(folder + kTemporFile,
                            {QString::number(gUser.Language), gTaskFile.Name, gFolders.Conf, gTaskFile.Folder,
                             BooksFolder()});
}

std::optional<ReportManager::NewTemplate> ReportManager::CreateNewTemplate()
{
    if (!MayChangeTemplates() || !AskText)
        return std::nullopt;
    SaveTemporCfg();
    const QString title = gAppTitle + QLatin1Char(':');
    const QStringList existing = ListTemplates(TemplatesFolder());
    QString name;
    while (true) {
        const std::optional<QString> answer = AskText(GetText(1949), title);
        if (!answer)
            return std::nullopt;
        name = QFileInfo(answer->trimmed()).completeBaseName().trimmed();
        if (name.endsWith(kTemplateExtension, Qt::CaseInsensitive))
            name.chop(kTemplateExtension.size());
        if (name.isEmpty())
            return std::nullopt;
        QString refusal;
        if (name.compare(gAppTitle, Qt::CaseInsensitive) == 0)
            refusal = GetText(425) + QStringLiteral(" '") + name + QStringLiteral("' ") + GetText(1948);
        else if (existing.contains(name, Qt::CaseInsensitive))
            refusal = GetText(1917) + QStringLiteral(" '") + name + QStringLiteral("' ") + GetText(426);
        else if (!IsValidFileName(name) || !CanCreateFile(TemplatePath(name)))
            refusal = QLatin1Char('\'') + name + QStringLiteral("' - ") + GetText(450);
        if (refusal.isEmpty())
            break;
        ShowReportMessage(refusal + QLatin1Char('\n') + GetText(1921), false);
        gReportFindings.clear();
    }
    const std::optional<QString> sheetAnswer =
        AskText(GetText(1917) + QStringLiteral(" '") + name + QStringLiteral("' - ") + GetText(1950), title);
    if (!sheetAnswer)
        return std::nullopt;
    QString error;
    const std::optional<QString> sheet = AddNamedWorkbook(TemplatePath(name), *sheetAnswer, &error);
    if (!sheet) {
        ShowError(GetText(9466) + QLatin1Char('\n') + TemplatePath(name) + QLatin1Char('\n') + error);
        return std::nullopt;
    }
    OpenFile(TemplatePath(name));
    return NewTemplate {name, *sheet};
}

std::optional<int> ReportManager::CheckTemplate(const QString& name, const QString& sheet)
{
    if (name.isEmpty() || sheet.isEmpty())
        return std::nullopt;
    gReportFindings.clear();
    const std::optional<int> faulty =
        CheckTemplateFile(TemplatePath(name), {sheet}, TaskCodeCellContext(), false);
    if (faulty && *faulty > 0)
        ShowTemplateFindings();
    gReportFindings.clear();
    return faulty;
}

void ReportManager::TakeSnapshot()
{
    QStringList& snapshot = public_ ? publicSnapshot_ : privateSnapshot_;
    if (snapshot.isEmpty())
        snapshot = SnapshotFiles(TemplatesFolder(), kTemplateExtension);
}

QStringList ReportManager::ChangedTemplates() const
{
    const QStringList& earlier = public_ ? publicSnapshot_ : privateSnapshot_;
    return FindChangedTemplates(earlier, SnapshotFiles(TemplatesFolder(), kTemplateExtension));
}

void ReportManager::CloseTemplates()
{
    CheckTemplates(TemplatesFolder(), ChangedTemplates(), TaskCodeCellContext());
    // What was offered once is the state the next leaving compares with.
    (public_ ? publicSnapshot_ : privateSnapshot_) = SnapshotFiles(TemplatesFolder(), kTemplateExtension);
}

}  // namespace voran
