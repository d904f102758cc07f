// The parser of the report mode AR.
#include "startup/mode_parsers.h"

#include "core/folders/folders.h"
#include "core/platform/platform.h"
#include "startup/app_startup.h"
#include "startup/command_line.h"
#include "core/util/util.h"
#include "reports/reports.h"

#include <QDate>
#include <cmath>

namespace voran {

namespace {

double today()
{
    const QDate d = QDate::currentDate();
    return DateSerial(d.year(), d.month(), d.day());
}

// Monday = 1 .. Sunday = 7.
int weekdayNumber(double t)
{
    const DateParts p = DatePartsOf(t);
    return QDate(p.year, p.month, p.day).dayOfWeek();
}

double dayOf(double t)
{
    const DateParts p = DatePartsOf(t);
    return DateSerial(p.year, p.month, p.day);
}

int dayCount(double end, double start)
{
    return int(std::lround(end - start + 1));
}

// The report period of the keys, in the order of the key table; false when a
// date or a number of days cannot be read.
bool readReportPeriod(const CommandKeys& keys, double& end, int& days)
{
    double start = 0;
    bool ok = true;
    const double now = today();
    if (keys.has(QStringLiteral("eY")))
        end = DateSerial(DatePartsOf(now).year, 1, 1) - 1;
    if (keys.has(QStringLiteral("eM"))) {
        const DateParts p = DatePartsOf(now);
        end = DateSerial(p.year, p.month, 1) - 1;
    }
    if (keys.has(QStringLiteral("eW")))
        end = now - weekdayNumber(now);
    if (keys.has(QStringLiteral("eD")))
        end = now - 1;
    if (keys.has(QStringLiteral("sY"))) {
        start = DateSerial(DatePartsOf(end).year, 1, 1);
        days = dayCount(end, start);
    }
    if (keys.has(QStringLiteral("sM"))) {
        const DateParts p = DatePartsOf(end);
        start = DateSerial(p.year, p.month, 1);
        days = dayCount(end, start);
    }
    if (keys.has(QStringLiteral("sW")))
        days = weekdayNumber(end);
    if (keys.has(QStringLiteral("sD")))
        days = 1;
    if (keys.has(QStringLiteral("d2"))) {
        bool dateOk = false;
        end = ParseDateTimeText(keys.value(QStringLiteral("d2")), dateOk);
        ok = ok && dateOk;
        start = end;
    }
    if (keys.has(QStringLiteral("d1"))) {
        bool dateOk = false;
        start = ParseDateTimeText(keys.value(QStringLiteral("d1")), dateOk);
        ok = ok && dateOk;
        days = dayCount(dayOf(end), dayOf(start));
    }
    if (keys.has(QStringLiteral("nD"))) {
        double n = 0;
        ok = ok && TryParseNumber(keys.value(QStringLiteral("nD")).trimmed(), n);
        days = int(std::lround(n));
    }
    return ok;
}

QString existingFolder(const QString& folder)
{
    if (folder.trimmed().isEmpty() || !paths::isFolder(folder.trimmed()))
        return QString();
    return paths::withSlash(paths::resolve(paths::fromStored(folder.trimmed())));
}

// Why the folder a key names cannot be used; empty when it can (or when the
// key is not given).
QString folderRefusal(const CommandKeys& keys, const QString& key, const QString& what)
{
    const QString given = keys.value(key).trimmed();
    if (!keys.has(key) || given.isEmpty() || paths::isFolder(given))
        return QString();
    const QString named = QStringLiteral(" '") + given + QStringLiteral("' (/") + key + QStringLiteral(") ");
    return what + named +
           (paths::exists(given) ? QStringLiteral("is a file, not a folder.") : QStringLiteral("does not exist."));
}

// Why the period cannot be reported: a negative number of days, or an
// opening day after the closing day.
QString periodRefusal(const CommandKeys& keys, double end, int days)
{
    if (days >= 0)
        return QString();
    if (keys.has(QStringLiteral("nD")))
        return QStringLiteral("The number of days of the report period (/nD=") + keys.value(QStringLiteral("nD")).trimmed() +
               QStringLiteral(") must not be negative.");
    return QStringLiteral("The report period would open after its closing day ") + FormatDateDMY(dayOf(end)) +
           QStringLiteral(" (/d1=") + keys.value(QStringLiteral("d1")).trimmed() + QStringLiteral(").");
}

}  // namespace

QStringList ListReportTemplates(const QString& folder)
{
    const QString where =
        folder.trimmed().isEmpty() ? FolderBelow(paths::programRoot(), folder_names::kShared) : folder;
    return ListBatchTemplates(where);
}

bool ParseReportCommandLine(const QStringList& line, QStringList& templates, QString* refusal)
{
    QString unused;
    QString& why = refusal ? *refusal : unused;
    why.clear();
    const CommandKeys keys(line);
    if (!keys.hasKeys())
        return false;
    gReportDays = 0;
    gReportRun = false;
    gAppState.UnattendedReport = false;
    templates.clear();
    if (keys.value(QStringLiteral("a")).trimmed().compare(QLatin1String("AR"), Qt::CaseInsensitive) != 0)
        return false;

    double end = gReportDate;
    int days = 0;
    if (!readReportPeriod(keys, end, days))
        return false;
    gReportDate = end;
    gReportDays = days;
    for (const QString& refused : {periodRefusal(keys, end, days),
                                   folderRefusal(keys, QStringLiteral("dT"), QStringLiteral("The templates folder")),
                                   folderRefusal(keys, QStringLiteral("dR"), QStringLiteral("The report books folder"))})
        if (!refused.isEmpty()) {
            why = refused;
            return false;
        }

    const QString base = existingFolder(keys.value(QStringLiteral("dT")));
    if (!base.isEmpty())
        gReportBaseFolder = base;
    const QString target = existingFolder(keys.value(QStringLiteral("dR")));
    if (!target.isEmpty())
        gReportTemplateFolder = target;
    if (keys.has(QStringLiteral("t"))) {
        for (const QString& name : keys.value(QStringLiteral("t")).split(QLatin1Char(':'))) {
            if (!name.trimmed().isEmpty())
                templates << name.trimmed();
        }
        gReportRun = gAppState.UnattendedReport = !templates.isEmpty();
    }

    if (!InitApplication(QString()))
        return false;
    if (gReportBaseFolder.isEmpty())
        gReportBaseFolder = gFolders.Shared;
    if (gReportTemplateFolder.isEmpty())
        gReportTemplateFolder = gFolders.SharedReport;
    if (templates.isEmpty()) {
        templates = ListReportTemplates(gReportBaseFolder);
        gReportRun = gAppState.UnattendedReport = !templates.isEmpty();
        if (!gReportRun)
            why = QStringLiteral("The templates folder '") + gReportBaseFolder +
                  QStringLiteral("' holds no report template (.xltx).");
    }
    return gReportRun;
}

}  // namespace voran
