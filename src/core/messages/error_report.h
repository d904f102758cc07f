#pragma once
// Error reports and plain messages. In automatic and library mode nothing is
// shown: the text becomes an entry of the current run log. Otherwise a message
// box of the message service shows it.

#include <QString>

namespace voran {

// The error a handler reports: its number and description.
struct ErrorInfo {
    long number = 0;
    QString description;
};

extern QString gErrorCaption;    // caption of error boxes: "Error..." until the texts are there
extern QString gInfoCaption;     // caption of information boxes: "Info..."
extern QString gLastErrorTitle;  // title and text of the last file or configuration error shown
extern QString gLastErrorText;

// The report of an error caught in `procedure`: number, description and
// procedure blocks, then the extra text when it is not blank.
void ReportError(const QString& procedure, const QString& extra, const ErrorInfo& error);
// The text ReportError shows or logs.
QString ErrorReportText(const QString& procedure, const QString& extra, const ErrorInfo& error);

// Warning box with a beep (title empty: the application title), or a run-log entry.
void ShowError(const QString& message, const QString& title = QString());
// Information box without a beep, or a run-log entry.
void ShowInfo(const QString& message, const QString& title = QString());

// A calculation procedure's error, titled with the task caption.
void ShowRuntimeError(const QString& procedure, const ErrorInfo& error);

// A database server that can tell its last error.
class ServerErrorSource {
public:
    virtual ~ServerErrorSource() = default;
    virtual long lastServerError() const = 0;
    virtual QString lastServerErrorText() const = 0;
};
// Reports the server's last error; without a server like ReportError (or, in
// automatic and library mode, one run-log entry "procedure: extra").
void ReportServerError(const ServerErrorSource* server, const QString& procedure, const QString& extra,
                       const ErrorInfo& error = {});

// True (after a message) when no file can be created in the folder.
bool AdresarJeReadOnly(const QString& folder);

// The application's own title, used when a box has none.
QString ApplicationTitle();

// Adds an entry to the current run log; when no run log is set, to the day's
// program log in the log folder, so that no report of an unattended run is lost.
void AppendReportToRunLog(const QString& entry);
// The same, but an entry that the current run log holds already from this
// process is not written again: for findings that every iteration would repeat.
void AppendReportToRunLogOnce(const QString& entry);

}  // namespace voran
