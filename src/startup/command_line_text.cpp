#include "startup/entry_steps.h"

namespace voran {

QString RawCommandLine(const QStringList& arguments)
{
    QStringList parts;
    for (const QString& arg : arguments) {
        if (arg.isEmpty() || arg.contains(QLatin1Char(' ')))
            parts << QLatin1Char('"') + arg + QLatin1Char('"');
        else
            parts << arg;
    }
    return parts.join(QLatin1Char(' '));
}

const QStringList& BatchModeWords()
{
    static const QStringList words = {QStringLiteral("PUMP"), QStringLiteral("VM"), QStringLiteral("PAVO"),
                                      QStringLiteral("AR"),   QStringLiteral("AC"), QStringLiteral("GEE"),
                                      QStringLiteral("AS")};
    return words;
}

}  // namespace voran
