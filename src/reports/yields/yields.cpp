/*
 * Works out the yields of the selected macronodes and writes them to a workbook. ComputeYields
 * drives the run: it fixes the period and the workbook name, checks that the selection has
 * streams, then turns each macronode's nodes into inputs, outputs and their difference. The node
 * and stream helpers read the task held in the global gTask, so a task must be loaded first.
 * Amounts pass through a reader function, which falls back to the report engine's variable cells
 * when the caller supplies none. An empty path returned means that no workbook was written.
 */
#include "reports/yields/yields.h"

#include "core/config/config.h"
#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "reports/books/book_files.h"
#include "reports/cells/variable_cells.h"
#include "reports/run/report_run.h"

#include <QFileInfo>

#include <algorithm>

namespace voran {

namespace {

const QString kAbort = QStringLiteral("Process interrupted ");
const QString kTitle = QStringLiteral("Report on Yields");

// Keeps the list sorted and without repeats; names in upper case.
void addNodeSorted(QStringList& list, const QString& name)
{
    // Trimming and upper case come before the search, so "n2 " and "N2" are one entry. The binary
    // search needs a sorted list, which holds because names enter only at the position it finds:
    // "n2 " put into N1, N3 gives N1, N2, N3.
    const QString key = name.trimmed().toUpper();
    if (key.isEmpty())
        return;
    const auto at = std::lower_bound(list.begin(), list.end(), key);
    if (at == list.end() || *at != key)
        list.insert(at, key);
}

void status(const YieldServices& services, const QString& text)
{
    if (services.status)
        ShowStatusText(services.status, text, 1);
}

} // namespace

ReportPeriod YieldPeriod(const QDateTime& opening, const QDateTime& closing)
{
    ReportPeriod period = MakeReportPeriod(opening, closing);
    period.StartDay = opening.date();
    period.EndDay = closing.date();
    // daysTo gives the distance between the dates, so 1 is added to count both ends: the 1st to
    // the 3rd is 2 + 1 = 3 days. A closing before the opening is raised to one day.
    period.DayCount = std::max(1, int(opening.date().daysTo(closing.date())) + 1);
    return period;
}

QStringList SelectedMacronodes(const YieldRequest& request)
{
    QStringList names;
    // Stops at the shorter list, so a name without a flag of its own counts as not selected.
    for (qsizetype i = 0; i < request.names.size() && i < request.selected.size(); ++i)
        if (request.selected[i] && !request.names[i].trimmed().isEmpty())
            names.append(request.names[i]);
    return names;
}

QStringList MacronodeNodes(const YieldRequest& request, const QString& macronode)
{
    const QStringList selected = SelectedMacronodes(request);
    QStringList nodes;
    for (const QString& name : selected) {
        if (!macronode.isEmpty() && name.compare(macronode, Qt::CaseInsensitive) != 0)
            continue;
        // The request's nodes belong to a single macronode, so they count only when exactly one is
        // selected; with two or more, the groups' own definitions are used.
        if (selected.size() == 1 && !request.nodes.isEmpty()) {
            for (const QString& node : request.nodes)
                addNodeSorted(nodes, node);
            break;
        }
        for (const QString& node : GetYieldGroupNodes(FindYieldGroup(name)))
            addNodeSorted(nodes, node);
    }
    return nodes;
}

void ListEnvelopeStreams(const QStringList& nodes, QStringList& inputs, QStringList& outputs)
{
    inputs.clear();
    outputs.clear();
    // Streams are counted from 1; the second bound protects the read when Name holds fewer entries
    // than Count announces.
    for (int s = 1; s <= gTask.Streams.Count && s < gTask.Streams.Name.size(); ++s) {
        if (ParseKind(GetStreamQuantityCode(s)) == Kind::HF)
            continue; // energy streams take no part
        // A side of 0 puts the stream in neither list.
        const int side = ClassifyStreamForNodes(s, nodes);
        if (side > 0)
            inputs.append(gTask.Streams.Name[s]);
        else if (side < 0)
            outputs.append(gTask.Streams.Name[s]);
    }
}

// Builds the text of one report cell, "#R:code::quantity:stream#", and has the report engine
// parse, read and format it, so an amount here follows the same path as one in a report.
double ReadStreamAmount(const ReportPeriod& period, const QString& stream, const QString& code)
{
    const QString quantity = GetStreamQuantityCode(FindVariableIndex(Kind::S, stream));
    const QString text
        = QStringLiteral("#R:") + code + QStringLiteral("::") + quantity + QLatin1Char(':') + stream + QLatin1Char('#');
    const std::optional<ReportCodeCell> cell = ParseLoneCodeCell(text, TaskCodeCellContext());
    if (!cell)
        return kNotAvailable;
    ReportCellRun run;
    run.Period = period;
    run.UserId = gUser.Id;
    const Slots values = ReadVariableCellValues(*cell, QString(), run);
    const QVariant value = WriteCellValues(*cell, values, period, gUser.Id);
    bool number = false;
    const double v = value.toDouble(&number);
    return number ? v : kNotAvailable;  // "*" or "N": no value
}

QString ComputeYields(
    const QDateTime& opening, const QDateTime& closing, const YieldRequest& request, const YieldServices& services)
{
    const ReportPeriod period = YieldPeriod(opening, closing);
    const QStringList macronodes = SelectedMacronodes(request);
    if (macronodes.isEmpty())
        return QString();
    const QDate today = services.today.isValid() ? services.today : QDate::currentDate();
    const QString proposal = YieldBookProposal(int(macronodes.size()), period.EndDay);
    QString answer = proposal;
    // A cancelled question and a blank answer both become an empty name, which ends the run
    // without a message.
    if (services.askName) {
        const std::optional<QString> asked = services.askName(proposal);
        answer = asked ? asked->trimmed() : QString();
    }
    if (answer.isEmpty())
        return QString();
    const QString refusal = YieldBookNameRefusal(answer, today);
    if (!refusal.isEmpty()) {
        MsgBox(refusal, MsgButtons::Ok, MsgIcon::Critical, kTitle);
        return QString();
    }
    const QString path = request.booksFolder + answer + kBookExtension;

    BusyPointer busy;
    status(services, QStringLiteral("Preparing data for yields ..."));
    QStringList inputs, outputs;
    // This first pass over the nodes of all selected macronodes only finds out whether there is
    // anything to compute; both lists are filled again for each macronode below.
    ListEnvelopeStreams(MacronodeNodes(request), inputs, outputs);
    if (inputs.isEmpty() && outputs.isEmpty()) {
        MsgBox(QStringLiteral("No streams related to yields found within selected time period \n"
                              "Calculations of yields canceled."),
            MsgButtons::Ok, MsgIcon::Critical);
        return QString();
    }
    StreamAmountReader read = services.read;
    // The reader keeps a reference to period, which is a local of this function, so it must not be
    // stored beyond this call.
    if (!read)
        read = [&period](const QString& s, const QString& c) { return ReadStreamAmount(period, s, c); };

    QList<YieldSheetData> sheets;
    for (const QString& name : macronodes) {
        status(services, QStringLiteral("Calculating yields for ") + name);
        YieldSheetData data;
        data.macronode = name;
        const QStringList nodes = MacronodeNodes(request, name);
        ListEnvelopeStreams(nodes, inputs, outputs);
        data.inputs = ComputeStreamTable(inputs, GetText(2212), request.switches, read);
        data.outputs = ComputeStreamTable(outputs, GetText(2213), request.switches, read);
        // The difference is computed from the two finished tables, so it has to come after both.
        data.difference = ComputeYieldRow(data.inputs, data.outputs, GetText(447), request.switches);
        data.nodeList = FormatNodeList(nodes);
        sheets.append(data);
    }
    YieldBookHead head;
    head.programCaption = GetProgramCaption();
    head.taskCaption = GetFormCaption(true, false);
    head.userId = gUser.Id;
    head.written = QDateTime::currentDateTime();
    head.openingDay = period.StartDay;
    head.closingDay = period.EndDay;
    head.dayCount = period.DayCount;
    head.flowRateUnit = gTask.Units.FlowRate;
    head.language = gUser.Language;
    head.switches = request.switches;
    status(services, QString());
    QString why;
    if (!WriteYieldWorkbook(path, sheets, head, &why)) {
        // An unattended run gets no error report here; the empty path is what tells the caller.
        if (!gAppState.unattended())
            ReportError(
                QStringLiteral("ComputeYields"), kAbort + QStringLiteral("when creating Excel workbook."), { 0, why });
        return QString();
    }
    return path;
}

} // namespace voran
