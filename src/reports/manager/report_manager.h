#pragma once
// The report manager's logic, without widgets: the three pages (creating
// reports, viewing report books, configuring templates), the private and the
// public location with their folders, the lists of templates, books, sheets
// and book dates, the period of a run from the chosen days, and the commands
// (create reports, open, delete, new template, check template, the offer to
// check changed templates on leaving). frmRep lays it out.
//
// Rights are checked where a command runs: whatever writes or deletes in the
// public location needs the rights 5 or more. The view mode of the portal
// start only views: no template commands, and deletions only for a user
// the start verified by password.

#include "reports/run/report_run.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace voran {

class ReportManager {
public:
    enum Page { CreatePage = 0, ViewPage = 1, TemplatesPage = 2 };

    ReportManager();

    // The question of a name (prompt, title, proposal); nothing when cancelled.
    std::function<std::optional<QString>(const QString& prompt, const QString& title)> AskText;

    bool ViewMode = false;  // opened by the portal start
    int CurrentPage = CreatePage;
    bool ListAll = false;    // view page: every book by file name, else dated groups
    bool AppendDate = true;  // new books carry the closing day

    bool PublicAllowed() const;
    bool IsPublic() const { return public_; }
    // False (nothing changes) when the public location is not allowed.
    bool SetPublic(bool isPublic);

    QString TemplatesFolder() const;
    QString BooksFolder() const;
    QString TemplatePath(const QString& name) const;
    QString BookPath(const QString& name, const QDate& date = QDate()) const;

    // The items of the page's book list: templates on pages 0 and 2, books or
    // dated book groups on page 1.
    QStringList BookList() const;
    // The items of the sheet list for one item: the sheets of the template or
    // book, or the dates of the dated books of a group; nothing when the file
    // (or every dated book) is missing.
    std::optional<QStringList> SheetList(const QString& item) const;

    // The period labels from the chosen days (dd.mm.yyyy hh:nn): opening at
    // the task's starting hour of the first day, closing one balancing
    // period before that hour of the day after the last.
    struct PeriodLabels {
        QString Opening;
        QString Closing;
    };
    PeriodLabels LabelsOfDays(const QDate& first, const QDate& last) const;
    // The same for the proposals of the Opening and Closing buttons.
    QString OpeningProposal(const QString& label, const QDate& lastHistoryDay) const;
    QString ClosingProposal(const QString& label, const QDate& lastHistoryDay) const;

    // Creates the books of the templates for the period of the two labels
    // (their first 13 characters, minutes dropped), over the list of code
    // cells it is handed. One template runs with messages as boxes and only
    // the chosen sheets (every sheet when none), and its book is opened;
    // several run without boxes. Nothing when the location may not be
    // written.
    std::optional<ReportRunResult> CreateReports(std::vector<ReportCodeCell>& cells, const QStringList& templates,
                                                 const QStringList& sheets, const QString& openingLabel,
                                                 const QString& closingLabel);

    // Opens a book (view page) or a template for the user; false when the
    // file is missing.
    bool OpenFile(const QString& path) const;

    // Asks (text 611) and deletes the book (dated when the date is valid) or
    // the template; true when the file is gone. A refusal of rights or of
    // the view mode is shown.
    bool DeleteBook(const QString& book, const QDate& date);
    bool DeleteTemplate(const QString& name);

    // Asks the name of a new template and of its sheet, writes TEMPOR.CFG
    // and the one-sheet template and opens it; the template's name and its
    // sheet's name, nothing when cancelled or not written.
    struct NewTemplate {
        QString Name;
        QString Sheet;
    };
    std::optional<NewTemplate> CreateNewTemplate();

    // Writes TEMPOR.CFG anew in the templates folder: the language, the task
    // name, the CONF folder, the task folder, the books folder.
    bool SaveTemporCfg() const;

    // Checks one sheet of a template and shows the findings when cells are
    // faulty; the number of faulty cells, nothing when it cannot be opened.
    std::optional<int> CheckTemplate(const QString& name, const QString& sheet);

    // The snapshot of the location's templates, taken once per location.
    void TakeSnapshot();
    // The templates new or changed since the snapshot of the location.
    QStringList ChangedTemplates() const;
    // Leaving the templates page: offers the check of the changed templates.
    void CloseTemplates();

    // Whether the location may be written; shows the refusal when not.
    bool MayWrite() const;
    // Whether the command of templates may run; shows the refusal when not.
    bool MayChangeTemplates() const;

private:
    bool confirmDeletion(const QString& fileName) const;
    bool public_ = false;
    QStringList privateSnapshot_;
    QStringList publicSnapshot_;
};

}  // namespace voran
