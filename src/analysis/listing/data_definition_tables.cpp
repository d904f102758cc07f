// The last sections of the system data listing: the user equations and
// functions with their texts, the measurement definitions of the measured
// items and the tags the task exports to its export target.

#include "analysis/listing/data_listing_layout.h"
#include "analysis/listing/stream_rows.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/equations.h"
#include "exchange/exchange.h"
#include "sources/sources.h"

#include <QRegularExpression>

namespace voran {

using namespace dta;

namespace {

QString notUsedNote()
{
    return QLatin1Char('(') + GetText(1875) + QLatin1Char(')');
}

// Both outputs are set on each path: the note is cleared first because just two of the cases fill
// it, and an unknown kind also clears the kind text. The row of such an equation is still written,
// with nothing after its description.
void kindTexts(int equation, QString& kind, QString& note)
{
    note.clear();
    switch (gTask.Equations.Kind.value(equation)) {
    case kEquationPreprocessing:
        kind = GetText(2088);
        // A preprocessing equation has no separate kind for "unused", so its users are looked up
        // here; an empty list brings the note. Balance equations carry that state in their kind
        // and need no look-up.
        if (GetVariableUsers(Kind::UF, equation).isEmpty())
            note = notUsedNote();
        break;
    case kEquationBalance:
        kind = GetText(2091);
        break;
    case kEquationBalanceUnused:
        // Used and unused balance equations share the same kind text; the note alone tells them
        // apart in the listing.
        kind = GetText(2091);
        note = notUsedNote();
        break;
    case kEquationPostprocessing:
        kind = GetText(2107);
        break;
    default:
        kind.clear();
    }
}

}  // namespace

void WriteUserEquationDefinitions(ListingFile& file)
{
    const EquationList& e = gTask.Equations;
    if (e.Count <= 0)
        return;
    const int width = NameWidth(e.Name, e.Count);
    // One more than the longest name, so that even a name of full width is followed by a blank.
    const int column = width + 1;
    WriteSectionTitle(file, GetText(1233));
    file.empty();
    file.line(kBlank + L(781, column) + L(124, 60) + GetText(1141));
    file.line(kBlank + Blanks(column) + GetText(1234));
    // The rule spans the name column, the 60 characters of the description and 10 for the kind.
    // With names of up to 10 characters that is 11 + 60 + 10 = 81 dashes. The kind itself is
    // neither padded nor cut.
    file.line(kBlank + QString(width + 71, QLatin1Char('-')));
    for (int i : NameOrder(e.Name, e.Count)) {
        QString kind, note;
        kindTexts(i, kind, note);
        file.line(kBlank + L(e.Name.value(i), column) + L(e.Description.value(i), 60) + kind);
        // A line break of the text starts a new formula line, so that every
        // line of the listing keeps its leading blank.
        QStringList lines;
        const QString text = ConvertExpression(e.Code.value(i), false);
        for (const QString& part : text.split(QRegularExpression(QStringLiteral("\\r\\n|\\r|\\n")))) {
            // The limit of 58 stays two below the 60-character field that the line is padded to,
            // which keeps the formula apart from the note behind it. A result of several entries
            // is used without its first one; a single entry is used as it is.
            QStringList wrapped = WrapFormulaText(part, 58);
            if (wrapped.size() > 1)
                wrapped.removeFirst();
            lines += wrapped;
        }
        // The note goes on the first formula line, at the same column as the kind in the row
        // above, so it stands directly beneath the kind.
        bool first = true;
        for (const QString& line : lines) {
            file.line(kBlank + Blanks(column) + L(line, 60) + (first ? note : QString()));
            first = false;
        }
        file.empty();
    }
}

namespace {

// Writes the rows of the measurement definitions, the section's title and
// heading before the first.
class DefinitionRows {
public:
    DefinitionRows(ListingFile& file, int width) : file_(file), width_(width) {}

    // Parses one definition and writes its row. An item without source, tag and unit is passed
    // over before the heading is considered, so a task without definitions gets no section at all.
    void add(const QString& name, const QString& kind, const QString& definition)
    {
        const MeasurementSpec spec = ParseMeasurementSpec(definition, QString(), UnitBracket::Optional);
        const QString source = TrimBlanks(spec.Source), tag = TrimBlanks(spec.Tag), unit = TrimBlanks(spec.Unit);
        if (source.isEmpty() && tag.isEmpty() && unit.isEmpty())
            return;
        if (rows_ == 0)
            writeHeading();
        int open = 0, after = 0;
        const QString code = TrimBlanks(TextBetween(spec.Reference, QStringLiteral("["), QStringLiteral("]"), open, after));
        const int angle = int(name.indexOf(QLatin1Char('<')));
        // Names of the form stream<component> can be longer than the name column and are then cut
        // before the "<". With a width of 10, "FEEDWATER1<H2O>" has 15 characters: the row starts
        // with "FEEDWATER1" and a second line holds "...<H2O>". Names that fit stay whole.
        const bool split = kind == QLatin1String("C") && name.size() > width_ && angle >= 0;
        file_.line(kBlank + L(split ? name.left(angle) : name, width_ + 1) + L(kind, 5) + L(source, 11) + L(tag, 33) +
                   L(ToWattUnit(unit), 11) + L(code, width_ + 5));
        if (split)
            file_.line(kBlank + QStringLiteral("...") + L(name.mid(angle), width_ + 3));
        ++rows_;
    }

    int rows() const { return rows_; }

private:
    // The field widths here repeat those of the row in add; a change to one needs the same change
    // in the other.
    void writeHeading()
    {
        WriteSectionTitle(file_, GetText(1666), QuantityCode::None, true);
        file_.empty();
        WriteDashedHeading(file_, L(184, width_ + 1) + L(121, 5) + L(164, 11) + L(202, 33) + L(205, 11) +
                                      L(2127, width_ + 5));
    }

    ListingFile& file_;
    int width_;
    int rows_ = 0;
};

}  // namespace

void WriteMeasurementDefinitions(ListingFile& file, const VariableNameOrders& orders)
{
    const TaskModel& t = gTask;
    // The lists, the kind codes and orders.Lists run in parallel by index. WriteVariableTables
    // fills the orders in this same sequence, so a list moved here alone would be printed in
    // another list's order.
    const VariableList* lists[] = {&t.Temperatures, &t.Pressures, &t.Wetnesses, &t.Roughnesses, &t.Auxiliaries};
    const char* kinds[] = {"T", "P", "X", "EPS", "V"};
    // One width serves the whole table, so it covers streams, components and the five variable
    // lists. Just the combined concentration names can exceed it, which is the case that
    // DefinitionRows splits.
    int width = std::max(NameWidth(t.Streams.Name, t.Streams.Count), NameWidth(t.Components.Name, t.Components.Count));
    for (const VariableList* v : lists)
        width = std::max(width, NameWidth(v->Name, v->Count));
    DefinitionRows rows(file, width);
    for (int s : StreamNameOrder()) {
        const QString name = t.Streams.Name.value(s);
        rows.add(name, GetStreamQuantityCode(s), t.Streams.Source.value(s));
        // Concentration rows follow the stream that is its own master. A stream that refers to
        // another master would repeat that master's definitions, and with a single component there
        // are no concentration rows.
        if (t.Components.Count <= 1 || t.Master.value(s) != s)
            continue;
        for (int c = 1; c <= t.Components.Count; ++c)
            rows.add(name + QLatin1Char('<') + t.Components.Name.value(c) + QLatin1Char('>'), QStringLiteral("C"),
                     t.Components.ConcSource.At(s, c));
    }
    for (int k = 0; k < 5; ++k)
        for (int i : orders.Lists[k])
            rows.add(lists[k]->Name.value(i), QString::fromLatin1(kinds[k]), lists[k]->Source.value(i));
    if (rows.rows() > 0)
        file.empty();
}

void WriteExportTagList(ListingFile& file)
{
    const QString target = TrimBlanks(gTask.Target);
    if (target.isEmpty())
        return;
    ExportTargetRow row;
    // A target that cannot be read gives a beep and no section; the listing goes on without an
    // error.
    if (!ReadExportTarget(target, row)) {
        Beep();
        return;
    }
    const QList<QStringList> values = GetExportValues(5, ExportValuesMode::Listing).Rows;
    // A lone row with fewer than five fields is not taken as a table row, and the section is left
    // out before its title is written.
    if (values.size() == 1 && values.first().size() < 5)
        return;
    file.empty();
    file.empty();
    file.line(kBlank + SpaceOutText(GetText(1667).toUpper()));
    file.line(kBlank + GetText(1510) + QStringLiteral(": ") + target);
    file.empty();
    WriteDashedHeading(file, L(202, 20) + L(124, 35) + L(205, 11) + L(1626, 11));
    file.empty();
    // value() returns an empty text for a field that a row lacks, so a short row is padded with
    // blanks.
    for (const QStringList& v : values)
        file.line(kBlank + L(v.value(0), 20) + L(v.value(1), 35) + L(v.value(2), 11) + L(v.value(3), 11));
    file.empty();
}

}  // namespace voran
