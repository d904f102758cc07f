// The short forms of the command line and their canonical tokens.
#include "startup/command_line.h"

#include "core/folders/folders.h"
#include "core/platform/platform.h"
#include "core/util/util.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace voran {

namespace {

// The number value of a text as the short forms read it: 0 when it is none.
double numberValue(const QString& text)
{
    double value = 0;
    return TryParseNumber(text.trimmed(), value) ? value : 0.0;
}

QString afterColon(const QString& token)
{
    return token.mid(token.indexOf(QLatin1Char(':')) + 1).trimmed();
}

// VORAN_USER:id VORAN_PASS:password VORAN_LANG:n
QStringList userShortForm(const QStringList& arguments)
{
    QStringList tokens {QStringLiteral("/A=VM")};
    for (const QString& argument : arguments) {
        const QString token = argument.trimmed();
        if (token.startsWith(QLatin1String("VORAN_USER:"), Qt::CaseInsensitive)) {
            tokens << QStringLiteral("/uN=") + afterColon(token);
        } else if (token.startsWith(QLatin1String("VORAN_PASS:"), Qt::CaseInsensitive)) {
            tokens << QStringLiteral("/uP=") + afterColon(token);
        } else if (token.startsWith(QLatin1String("VORAN_LANG:"), Qt::CaseInsensitive)) {
            QString language = afterColon(token);
            const double n = numberValue(language);
            if (n <= 0)
                language = QStringLiteral("0");
            else if (n > 4)
                language = QStringLiteral("4");
            tokens << QStringLiteral("/uL=") + language;
        }
    }
    return tokens;
}

QString yesterdaysDay()
{
    return QString::number(QDate::currentDate().addDays(-1).day());
}

// "A", "A7", "A:names", "A7:names": the reports of the month, or of a number
// of days, up to yesterday.
QStringList reportShortForm(const QStringList& arguments)
{
    static const QRegularExpression shape(QStringLiteral("^A(\\d{1,3})?(:.*)?$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    QStringList tokens {QStringLiteral("/A=AR")};
    for (const QString& argument : arguments) {
        const QString token = argument.trimmed();
        const QRegularExpressionMatch m = shape.match(token);
        if (!m.hasMatch())
            continue;
        const QString days = m.captured(1).isEmpty() ? yesterdaysDay() : QString::number(m.captured(1).toInt());
        tokens << QStringLiteral("/eD") << QStringLiteral("/nD=") + days;
        if (!m.captured(2).isEmpty())
            tokens << QStringLiteral("/t=") + afterColon(token);
        break;
    }
    return tokens;
}

// The "/tN=" token of a task path, whether or not its file exists (empty for
// a text without a task name); `exists` tells which.
QString taskToken(const QString& text, bool& exists)
{
    QString path = text.trimmed();
    QString folder, name;
    int variant = 0;
    SplitTaskPath(path, folder, name, variant);
    exists = false;
    if (name.isEmpty())
        return QString();
    exists = paths::exists(folder + name + QStringLiteral(".BDT"));
    QString task = folder + name;
    if (variant > 0)
        task += QStringLiteral("@V") + QString::number(variant);
    return QStringLiteral("/tN=") + task + QStringLiteral(".BDT");
}

// A token written as a task file: its name ends with ".BDT".
bool isTaskFileName(const QString& token)
{
    return token.trimmed().endsWith(QLatin1String(".BDT"), Qt::CaseInsensitive);
}

// The task of the short form, taken out of `rest`: a path between double
// quotes or brackets, else the first token that names an existing task file,
// else the first token written as a task file. A task named whose file is
// missing still makes the line a calculation, which its run then refuses as an
// unknown file in the task's own log.
QString takeTask(QStringList& rest)
{
    for (qsizetype i = 0; i < rest.size(); ++i) {
        const QString a = rest.at(i).trimmed();
        const bool quoted = a.size() >= 2 && a.startsWith(QLatin1Char('"')) && a.endsWith(QLatin1Char('"'));
        const bool bracketed = a.size() >= 2 && a.startsWith(QLatin1Char('[')) && a.endsWith(QLatin1Char(']'));
        if (quoted || bracketed) {
            rest.removeAt(i);
            bool exists = false;
            return taskToken(a.mid(1, a.size() - 2), exists);
        }
    }
    qsizetype named = -1;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        bool exists = false;
        const QString task = taskToken(rest.at(i), exists);
        if (exists) {
            rest.removeAt(i);
            return task;
        }
        if (named < 0 && !task.isEmpty() && isTaskFileName(rest.at(i)))
            named = i;
    }
    if (named < 0)
        return QString();
    bool exists = false;
    return taskToken(rest.takeAt(named), exists);
}

// A date-time token: dd.mm.yyyy hh:nn (midnight as 24:00 of the day before)
// when the token holds a time, its date alone when it is shorter.
bool dateToken(const QString& token, QString& text)
{
    bool ok = false;
    const double t = ParseDateTimeText(token, ok);
    if (!ok)
        return false;
    text = FormatDateTime16(t, token.size() > 11);
    if (token.size() < 11)
        text = text.left(10);
    return true;
}

QStringList calculationShortForm(QStringList rest)
{
    QStringList tokens;
    const QString task = takeTask(rest);
    if (!task.isEmpty())
        tokens << QStringLiteral("/A=AC") << task;

    int dates = 0;
    for (qsizetype i = 0; i < rest.size() && dates < 2;) {
        QString text;
        if (dateToken(rest.at(i).trimmed(), text)) {
            tokens << (dates == 0 ? QStringLiteral("/d1=") : QStringLiteral("/d2=")) + text;
            ++dates;
            rest.removeAt(i);
        } else {
            ++i;
        }
    }
    for (qsizetype i = 0; i < rest.size(); ++i) {
        double step = 0;
        if (TryParseNumber(rest.at(i).trimmed(), step)) {
            const double minutes = std::clamp(std::round(step), 1.0, 1440.0);
            tokens << QStringLiteral("/dS=") + QString::number(int(minutes));
            rest.removeAt(i);
            break;
        }
    }
    const auto switchToken = [&](const char* prefix, const char* token) {
        for (const QString& a : rest) {
            if (a.trimmed().startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) {
                tokens << QLatin1String(token);
                return;
            }
        }
    };
    switchToken("-NOE", "/nE");
    switchToken("-NOH", "/nH");
    return tokens;
}

}  // namespace

QStringList NormalizeCommandLine(const QStringList& arguments)
{
    QStringList args;
    for (const QString& argument : arguments) {
        if (!argument.trimmed().isEmpty())
            args << argument;
    }
    if (args.isEmpty())
        return {};
    if (StartsCanonicalLine(args.first())) {
        QStringList tokens;
        for (const QString& a : args)
            tokens << a.trimmed();
        return tokens;
    }
    for (const QString& a : args) {
        if (a.contains(QLatin1String("VORAN_USER:"), Qt::CaseInsensitive))
            return userShortForm(args);
    }
    if (args.first().trimmed().startsWith(QLatin1Char('A'), Qt::CaseInsensitive))
        return reportShortForm(args);
    return calculationShortForm(args);
}

}  // namespace voran
