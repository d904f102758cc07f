// The two files of a simulation case: the definition (listing, reading and
// the conversion of the older three-line form) and the data rows.
#include "scenarios/simulation/simulation_cases.h"

#include "core/config/config.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "scenarios/simulation/simulation_case_values.h"
#include "taskfile/taskfile.h"

#include <QFile>
#include <QRegularExpression>

namespace voran {

namespace {

// A section line: "[" a name without "<" "]"; the items of the older form
// ("[S<F1>]") always hold "<".
bool isSectionLine(const QString& line)
{
    static const QRegularExpression section(QStringLiteral("^\\[[^<>\\]]*\\]$"));
    return section.match(line.trimmed()).hasMatch();
}

QString withoutBrackets(QString text)
{
    text.remove(u'[');
    text.remove(u']');
    return text.trimmed();
}

// A definition of the older form is a file without any section line: the
// description, the inputs and the outputs on three lines. It is written anew
// in the current form, its description kept as DESC.
void convertOlderDefinition(int caseNumber)
{
    const QString path = SimulationCaseFile(caseNumber);
    if (!paths::exists(path))
        return;
    const QStringList lines = ReadLinesFromFile(paths::resolve(path));
    for (const QString& line : lines)
        if (isSectionLine(line))
            return;
    // value() yields an empty text for a line that is not there, so a file of one or two lines
    // converts with empty lists.
    const QString desc = lines.value(0).trimmed();
    const QString input = withoutBrackets(lines.value(1));
    const QString output = withoutBrackets(lines.value(2));
    // All three values are already in memory when the file goes. If it cannot be removed, nothing
    // is written and the older definition stays as it was.
    if (!QFile::remove(paths::resolve(path))) {
        Beep();
        return;
    }
    SetSimulationCaseValue(caseNumber, QStringLiteral("INPUT"), input);
    SetSimulationCaseValue(caseNumber, QStringLiteral("OUTPUT"), output);
    if (!desc.isEmpty())
        SetSimulationCaseValue(caseNumber, QStringLiteral("DESC"), desc);
}

bool readsAsNumber(const QString& text)
{
    double value = 0;
    return TryParseNumber(text.trimmed(), value);
}

}  // namespace

QString SimulationCaseList(int caseNumber, const QString& key)
{
    EnsureSimulationCaseFile(caseNumber);
    IniDocument doc;
    if (!doc.load(paths::resolve(SimulationCaseFile(caseNumber)))) {
        Beep();
        return {};
    }
    // The whole value: a list longer than the 99 characters of an ordinary
    // key keeps its last reference.
    QString value = RemoveControlChars(doc.value(QStringLiteral("SIMUL"), key).value_or(QString())).trimmed();
    // "S<F1>,S<F2> ; note" gives "S<F1>,S<F2>"; a value that starts with ";" gives an empty list.
    const qsizetype comment = value.indexOf(u';');
    if (comment >= 0)
        value = value.left(comment).trimmed();
    return value;
}

StringTable ListSimulationCases(const QString& pattern)
{
    QList<QStringList> rows;
    if (!gTaskFile.Name.isEmpty()) {
        for (const QString& name : ListSimulationCaseFiles(pattern)) {
            const int n = IsSimulationCaseName(name);
            if (n < 1 || n > 9)
                continue;
            // The conversion has to come before the reads below: they look for keys of section
            // SIMUL, which a three-line file does not have.
            convertOlderDefinition(n);
            QString desc;
            GetSimulationCaseValue(n, QStringLiteral("DESC"), desc);
            if (desc.isEmpty())
                desc = QLatin1Char('<') + GetText(2344) + QLatin1Char('>');
            rows.append({QString::number(n), desc, SimulationCaseList(n, QStringLiteral("INPUT")),
                         SimulationCaseList(n, QStringLiteral("OUTPUT"))});
        }
    }
    if (rows.isEmpty())
        return EmptyStringTable(4);
    return TableFromRows(rows, 4);
}

StringTable ParseSimulationCaseData(const QStringList& lines)
{
    QList<QStringList> rows;
    int width = 1;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        QStringList fields = line.split(u',');
        // Only the outer fields are tested. The line of inputs "S<F1>,S<F2>" drops out here, while
        // "1,x,3" stays a data row; setRowInputs later beeps for the "x" and leaves that input at
        // its base value.
        if (!readsAsNumber(fields.first()) || !readsAsNumber(fields.last()))
            continue;
        for (QString& f : fields)
            f = f.trimmed();
        // Rows may differ in length: one of 2 fields and one of 3 give a table 3 columns wide.
        width = std::max(width, int(fields.size()));
        rows.append(fields);
    }
    if (rows.isEmpty())
        return EmptyStringTable(1);
    return TableFromRows(rows, width);
}

int FindDamagedSimulationHeader(const QStringList& lines)
{
    // Each field must be a kind, one pair of angle brackets and nothing after it but blanks. If
    // the line end after the inputs is lost, "S<F1>,S<F2>" and "1.5,2" become "S<F1>,S<F2>1.5,2";
    // the field "S<F2>1.5" fails the match and the line is reported.
    static const QRegularExpression kReference(QStringLiteral("^\\s*[^<>,\\s]+<[^<>]*>\\s*$"));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u',');
        if (readsAsNumber(fields.first()) && readsAsNumber(fields.last()))
            return 0;  // a file of data rows only
        for (const QString& field : fields)
            if (!kReference.match(field).hasMatch())
                return i + 1;
        return 0;
    }
    return 0;
}

StringTable ReadSimulationCaseData(const QString& caseText, QString* fault)
{
    bool ok = false;
    // The patterns that ListSimulationCases accepts, such as "?", do not convert and end in the
    // empty table.
    const int n = caseText.trimmed().toInt(&ok);
    if (gTaskFile.Name.isEmpty() || !ok)
        return EmptyStringTable(1);
    const QString path = SimulationCaseDataFile(n);
    if (!paths::exists(path))
        return EmptyStringTable(1);
    const QStringList lines = ReadLinesFromFile(paths::resolve(path));
    // A damaged line of inputs may hold the first data row (its line end
    // lost): the file is refused rather than read without that row.
    if (const int bad = FindDamagedSimulationHeader(lines); bad > 0) {
        // This is the one place that sets the fault text. On the other ways out it keeps what the
        // caller put in, so a caller that tests it should pass an empty string.
        if (fault)
            *fault = GetText(9385).arg(paths::resolve(path)).arg(bad).arg(EchoedText(lines[bad - 1].trimmed()));
        return EmptyStringTable(1);
    }
    return ParseSimulationCaseData(lines);
}

bool AskSimulationName(int caseNumber, const QString& title)
{
    QString desc;
    GetSimulationCaseValue(caseNumber, QStringLiteral("DESC"), desc);
    // The dialog takes its settings from this global and returns the name in it. Starting from a
    // fresh value keeps fields of an earlier use from showing up here.
    gNameDialog = NameDialogIO {};
    gNameDialog.Name = desc;
    gNameDialog.KindCode = QStringLiteral("SIM");
    gNameDialog.MaxLength = 60;
    gNameDialog.Texts[0] = title;
    gNameDialog.Texts[1] = GetText(9510);
    gNameDialog.Texts[3] = GetNameLengthHint(60);
    // Set before the dialog opens, so that a dialog closed without clearing the flag counts as
    // cancelled.
    gCancelled = true;
    if (!messages().showModal(QStringLiteral("frmRenam")) || gCancelled)
        return false;
    const QString name = gNameDialog.Name.trimmed();
    // A name emptied by the user is no cancel: the function returns true, but the stored
    // description stays.
    if (!name.isEmpty())
        SetSimulationCaseValue(caseNumber, QStringLiteral("DESC"), name);
    return true;
}

void CreateSimulationCaseData(const TaskModel& task, int caseNumber)
{
    const QString path = SimulationCaseDataFile(caseNumber);
    const QString input = SimulationCaseList(caseNumber, QStringLiteral("INPUT"));
    // An existing data file is never rewritten, only opened in the editor below, even when the
    // case has no inputs.
    if (!paths::exists(path) && !input.isEmpty()) {
        QStringList lines {input};
        QStringList values;
        const bool measured = task.Solved != -1;
        for (const QString& item : input.split(u',')) {
            int err = 0;
            const QString stored = ConvertExpression(SimulationReferenceToken(item), true);
            const QString value = EvaluateExpression(stored, true, false, measured, err);
            // One input that fails to evaluate drops the whole row. Values belong to inputs by
            // position: with three inputs and the second one failing, a row "1,3" would give the
            // third value to the second input. The file then holds the line of inputs alone.
            if (err != 0) {
                values.clear();
                break;
            }
            values.append(value);
        }
        if (!values.isEmpty())
            lines.append(values.join(u','));
        if (!WriteLinesToFile(paths::resolve(path), lines))
            Beep();
    }
    // Decided by the file itself, not by the steps above: this also covers a failed write and a
    // case without inputs that has no file yet.
    if (paths::exists(path))
        EditFileInNotepadAndWait(paths::resolve(path));
    else
        Beep();
}

}  // namespace voran
