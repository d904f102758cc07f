#include "solver/results/errors_warnings.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "solver/equation_system.h"
#include "solver/listing/listing_blocks.h"
#include "solver/listing/listing_file.h"
#include "solver/run_services.h"

#include <exception>

namespace voran {

namespace {

// The row's variable: kind, item and, for a concentration, stream and
// component. A name with "<" from its second character on is a
// concentration "component <stream>".
struct RowVariable {
    QString kind;
    int index = 0;
    int component = 0;
    QString streamName;
    bool concentration = false;
};

RowVariable variableOfRow(const QString& kind, const QString& name)
{
    RowVariable v;
    v.kind = kind;
    const int open = int(name.indexOf(QLatin1Char('<')));
    if (open >= 1) {
        const int close = int(name.indexOf(QLatin1Char('>'), open + 1));
        v.concentration = true;
        v.streamName = name.mid(open + 1, close < 0 ? -1 : close - open - 1);
        v.index = FindVariableIndex(Kind::S, v.streamName);
        v.component = FindVariableIndex(Kind::C, QString(), TrimBlanks(name.left(open)));
    } else {
        v.index = FindVariableIndex(ParseKind(kind), name);
    }
    return v;
}

QStringList describedVariable(const RowVariable& v, const QString& description)
{
    QString text = DescribeVariable(ParseKind(v.kind.trimmed().toUpper()), v.concentration ? v.component : v.index);
    if (!description.isEmpty())
        text += QStringLiteral("  (") + description + QLatin1Char(')');
    else if (v.concentration)
        text += QStringLiteral("  (S ") + v.streamName + QLatin1Char(')');
    return {QStringLiteral(" "), QStringLiteral(" ") + text, QStringLiteral(" ") + QString(text.size(), u'-')};
}

// The uses of the variable, one line each. A concentration's uses are those
// of its component.
QStringList userLines(const RowVariable& v)
{
    ItemUsers users = GetVariableUsers(ParseKind(v.kind.trimmed().toUpper()), v.concentration ? v.component : v.index);
    if (users.isEmpty())
        users.append({GetText(1875) + QStringLiteral(" !"), QString(), QString()});
    QStringList lines;
    for (const ItemUser& u : users) {
        QString line = QStringLiteral(" ") + u.use;
        if (!u.name.isEmpty())
            line += QStringLiteral(":  ") + u.name;
        if (!u.description.isEmpty())
            line += QStringLiteral("  (") + u.description + QLatin1Char(')');
        lines.append(line);
    }
    lines.append(QStringLiteral(" "));
    return lines;
}

}  // namespace

void WriteErrorsWarnings(const QString& path, bool create, const QString& heading)
{
    const QString file = path.trimmed();
    if (file.isEmpty())
        return;
    ListingFile out = create ? ListingFile::create(file) : ListingFile::append(file);
    if (!out.isOpen())
        return;
    if (!create)
        out.empty();
    WriteListingTitle(out, QString());
    WriteBalanceHeader(out, QString());
    QString title = heading;
    if (title.isEmpty()) {
        title = GetText(455);
        if (title.isEmpty() || gAppState.LibraryMode)
            title = QStringLiteral("Errors/warnings");
    }
    out.underlined(title.toUpper(), QStringLiteral("="));
    out.empty();
    out.close();
}

Table2D<QString> BuildErrorsWarningsText(const QString& logPath, int& errorCode)
{
    errorCode = 0;
    Table2D<QString> found;
    if (gSolver.UnmeasuredCount == gSolver.ObservableCount)
        return found;
    messages().setBusy(true);
    QList<QStringList> rows;
    try {
        const Table2D<QString> results = (runServices().ResultsTable ? runServices().ResultsTable() : Table2D<QString>());
        if (!results.IsCreated()) {
            messages().setBusy(false);
            return found;
        }
        const bool logged = FileExists(logPath);
        for (int r = 1; r <= results.Upper1(); ++r) {
            if (TrimBlanks(results.At(r, 3)).left(1).toUpper() != QLatin1String("N"))
                continue;
            const RowVariable v = variableOfRow(results.At(r, 0), results.At(r, 1));
            const QString status = GetRecordMeasType(gTaskSolved, v.concentration ? Kind::C : ParseKind(v.kind),
                                                     v.index, v.component);
            if (TrimBlanks(status).toUpper() != QLatin1String("NN"))
                continue;
            QStringList row;
            for (int c = 0; c <= results.Upper2(); ++c)
                row.append(results.At(r, c));
            row[3] = QStringLiteral("NN");
            if (rows.isEmpty() && logged)
                AppendToLog(logPath, {QStringLiteral(" "), QStringLiteral(" "),
                                      QStringLiteral(" ") + GetText(1029).toUpper(), QStringLiteral(" ")});
            rows.append(row);
            if (logged) {
                AppendToLog(logPath, describedVariable(v, results.At(r, 2)));
                AppendToLog(logPath, userLines(v));
            }
        }
    } catch (const std::exception& e) {
        WriteDebugLog({QStringLiteral("BuildErrorsWarningsText"), QString::fromLocal8Bit(e.what())});
        errorCode = -1;
    }
    if (!rows.isEmpty()) {
        found.Recreate(int(rows.size()) - 1, int(rows.first().size()) - 1);
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size(); ++c)
                found(r, c) = rows.at(r).at(c);
    }
    messages().setBusy(false);
    return found;
}

}  // namespace voran
