#include "equations/language/avgt_arguments.h"

namespace voran {

QStringList SplitAvgtFields(const QString& arguments)
{
    QStringList fields;
    QString field;
    int depth = 0;
    for (const QChar c : arguments) {
        if (c == QLatin1Char('['))
            ++depth;
        else if (c == QLatin1Char(']'))
            --depth;
        if (c == QLatin1Char(':') && depth <= 0) {
            fields.append(field);
            field.clear();
            continue;
        }
        field += c;
    }
    fields.append(field);
    return fields;
}

namespace {

QString WithoutBrackets(const QString& field)
{
    const QString f = field.trimmed();
    if (f.startsWith(QLatin1Char('[')) && f.endsWith(QLatin1Char(']')))
        return f.mid(1, f.size() - 2);
    return f;
}

}  // namespace

void SplitAvgtArguments(const QString& arguments, QString& source, QString& tags, QString& unit, QString& error,
                        QString& last)
{
    const QStringList f = SplitAvgtFields(arguments);
    source = WithoutBrackets(f.value(0));
    tags = WithoutBrackets(f.value(1));
    unit = WithoutBrackets(f.value(2));
    error = WithoutBrackets(f.value(3));
    last = WithoutBrackets(f.value(4));
}

}  // namespace voran
