#include "startup/command_line.h"

#include "startup/entry_steps.h"

#include <QRegularExpression>

namespace voran {

namespace {

const QRegularExpression& keyedToken()
{
    static const QRegularExpression re(QStringLiteral("^[/-]([A-Za-z][A-Za-z0-9]*)(=.*)?$"),
                                       QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QString kMask = QStringLiteral("****");
const QString kPassPrefix = QStringLiteral("VORAN_PASS:");

}  // namespace

bool IsKeyedToken(const QString& argument)
{
    return keyedToken().match(argument.trimmed()).hasMatch();
}

bool StartsCanonicalLine(const QString& argument)
{
    const QString a = argument.trimmed();
    return IsKeyedToken(a) && !a.startsWith(QLatin1String("-NOE"), Qt::CaseInsensitive) &&
           !a.startsWith(QLatin1String("-NOH"), Qt::CaseInsensitive);
}

bool IsMalformedCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty() || !StartsCanonicalLine(arguments.first()))
        return false;
    for (const QString& argument : arguments) {
        if (!IsKeyedToken(argument))
            return true;
    }
    return false;
}

void SplitCommandLine(const QStringList& line, QStringList& keys, QStringList& values)
{
    keys.clear();
    values.clear();
    for (const QString& token : line) {
        const QRegularExpressionMatch m = keyedToken().match(token.trimmed());
        if (!m.hasMatch())
            continue;
        keys << m.captured(1);
        QString value = m.captured(2).mid(1).trimmed();
        value.remove(QLatin1Char('"'));
        values << value;
    }
}

CommandKeys::CommandKeys(const QStringList& line)
{
    SplitCommandLine(line, keys_, values_);
}

qsizetype CommandKeys::indexOf(const QString& key) const
{
    for (qsizetype i = 0; i < keys_.size(); ++i) {
        if (keys_.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString CommandKeys::value(const QString& key) const
{
    const qsizetype i = indexOf(key);
    return i < 0 ? QString() : values_.at(i);
}

QString ModeWordOf(const QStringList& line)
{
    return CommandKeys(line).value(QStringLiteral("a")).trimmed().toUpper();
}

bool IsSecretKey(const QString& key)
{
    const QString k = key.toUpper();
    return k == QLatin1String("UP") || k.contains(QLatin1String("PASS")) || k.contains(QLatin1String("PSW")) ||
           k.contains(QLatin1String("PWD"));
}

QString LoggedCommandLine(const QStringList& arguments)
{
    QStringList shown;
    for (const QString& argument : arguments) {
        const QRegularExpressionMatch m = keyedToken().match(argument.trimmed());
        if (m.hasMatch() && IsSecretKey(m.captured(1)) && !m.captured(2).isEmpty())
            shown << argument.trimmed().left(1) + m.captured(1) + QLatin1Char('=') + kMask;
        else if (argument.trimmed().startsWith(kPassPrefix, Qt::CaseInsensitive))
            shown << argument.trimmed().left(kPassPrefix.size()) + kMask;
        else
            shown << argument;
    }
    return RawCommandLine(shown);
}

}  // namespace voran
