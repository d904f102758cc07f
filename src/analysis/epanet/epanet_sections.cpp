// The image as a whole: its 28 titles and headings, the fixed sections, the
// map and the writing of the file.
#include "analysis/epanet/epanet_sections.h"

#include "core/task/task.h"
#include "core/util/util.h"

#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace voran {

namespace {

struct SectionDef {
    const char* title;
    QStringList heading;
};

const std::vector<SectionDef>& SectionDefs()
{
    static const std::vector<SectionDef> defs = {
        {"[TITLE]", {}},
        {"[JUNCTIONS]", {";ID", "Elev", "Demand", "Pattern"}},
        {"[RESERVOIRS]", {";ID", "Head", "Pattern"}},
        {"[TANKS]", {";ID", "Elevation", "InitLevel", "MinLevel", "MaxLevel", "Diameter", "MinVol", "VolCurve"}},
        {"[PIPES]", {";ID", "Node1", "Node2", "Length", "Diameter", "Roughness", "MinorLoss", "Status"}},
        {"[PUMPS]", {";ID", "Node1", "Node2", "Parameters"}},
        {"[VALVES]", {";ID", "Node1", "Node2", "Diameter", "Type", "Setting", "MinorLoss"}},
        {"[EMITTERS]", {}},
        {"[CURVES]", {";ID", "X-Value", "Y-Value"}},
        {"[PATTERNS]", {";ID", "Multipliers"}},
        {"[ENERGY]", {}},
        {"[STATUS]", {";ID", "Status/Setting"}},
        {"[CONTROLS]", {}},
        {"[RULES]", {}},
        {"[DEMANDS]", {";Junction", "Demand", "Pattern", "Category"}},
        {"[QUALITY]", {";Node", "InitQual"}},
        {"[REACTIONS]", {";Type", "Pipe/Tank", "Coefficient"}},
        {"[SOURCES]", {";Node", "Type", "Quality", "Pattern"}},
        {"[MIXING]", {";Tank", "Model"}},
        {"[OPTIONS]", {}},
        {"[TIMES]", {}},
        {"[REPORT]", {}},
        {"[COORDINATES]", {";Node", "X-Coord", "Y-Coord"}},
        {"[VERTICES]", {";Link", "X-Coord", "Y-Coord"}},
        {"[LABELS]", {";X-Coord", "Y-Coord", "Label&Anchor Node"}},
        {"[BACKDROP]", {}},
        {"[TAGS]", {";Object", "ID", "Tag"}},
        {"[END]", {}},
    };
    return defs;
}

using Lines = std::vector<QStringList>;

// The fixed lines of a section: keyword, then its values.
const Lines& FixedLines(int section)
{
    static const Lines energy = {{"Global Efficiency", "75"}, {"Global Price", "0"}, {"Demand Charge", "0"}};
    static const Lines reactions = {{"Order Bulk", "1"},   {"Order Tank", "1"},         {"Order Wall", "1"},
                                    {"Global Bulk", "0"},  {"Global Wall", "-1.0"},     {"Limiting Potential", "0"},
                                    {"Roughness Correlation", "0"}};
    static const Lines times = {{"Duration", "1"},          {"Hydraulic Timestep", "1:00"}, {"Quality Timestep", "0:05"},
                                {"Pattern Timestep", "6"},  {"Pattern Start", "0:00"},      {"Report Timestep", "1:00"},
                                {"Report Start", "0:00"},   {"Start ClockTime", "12 am"},   {"Statistic", "None"}};
    static const Lines report = {{"Status", "No"}, {"Summary", "Yes"}, {"Page", "0"},
                                 {"Energy", "Yes"}, {"Nodes", "All"},  {"Flow", "Yes"},
                                 {"Velocity PRECISION", "4"}, {"Links", "All"}};
    static const Lines backdrop = {{"DIMENSIONS", "0.00", "0.00", "10000.00", "10000.00"},
                                   {"UNITS", "None"},
                                   {"FILE", ""},
                                   {"OFFSET", "0.00", "0.00"}};
    static const Lines none;
    switch (section) {
    case inp::kEnergy: return energy;
    case inp::kReactions: return reactions;
    case inp::kTimes: return times;
    case inp::kReport: return report;
    case inp::kBackdrop: return backdrop;
    default: return none;
    }
}

void EnsureSections(EpanetInput& input)
{
    if (int(input.sections.size()) == inp::kSectionCount)
        return;
    input.sections.clear();
    for (const SectionDef& d : SectionDefs())
        input.sections.push_back({QString::fromLatin1(d.title), d.heading, {}});
}

QStringList PointFields(const epanet::MapTransform& map, double x, double y)
{
    return {InpNumber(map.x(x)), InpNumber(map.y(y))};
}

}  // namespace

const QStringList& InpSectionTitles()
{
    static const QStringList titles = [] {
        QStringList t;
        for (const SectionDef& d : SectionDefs())
            t << QString::fromLatin1(d.title);
        return t;
    }();
    return titles;
}

QString InpLine(const QStringList& fields)
{
    qsizetype first = 0;
    while (first < fields.size() && fields.at(first).isEmpty())
        ++first;
    return fields.mid(first).join(QLatin1Char('\t'));
}

QString InpNumber(double x)
{
    return CStrNumber(x + 0.0);  // never "-0"
}

void BuildTitle(EpanetInput& input)
{
    input.sections[inp::kTitle].lines = {gTask.Title};
}

void BuildFixedLines(EpanetInput& input, int section)
{
    QStringList& lines = input.sections[std::size_t(section)].lines;
    lines.clear();
    for (const QStringList& fields : FixedLines(section))
        lines << InpLine(fields);
}

void BuildCoordinates(EpanetInput& input, const epanet::MapExtents& extents)
{
    const epanet::MapTransform map(extents);
    const FlowsheetLayout& l = gLayout;
    QStringList& lines = input.sections[inp::kCoordinates].lines;
    lines.clear();
    // Only nodes of the network: EPANET refuses a coordinate of any other.
    for (int n : NetworkNodes()) {
        const double x = (ValueAt(l.NodeX1, n) + ValueAt(l.NodeX2, n)) / 2.0;
        const double y = (ValueAt(l.NodeY1, n) + ValueAt(l.NodeY2, n)) / 2.0;
        lines << InpLine(QStringList {gTask.Nodes.Id.value(n)} + PointFields(map, x, y));
    }
}

void BuildVertices(EpanetInput& input, const epanet::MapExtents& extents)
{
    const epanet::MapTransform map(extents);
    const FlowsheetLayout& l = gLayout;
    QStringList& lines = input.sections[inp::kVertices].lines;
    lines.clear();
    for (int s = 1; s <= gTask.Streams.Count; ++s) {
        if (ValueAt(gTask.Hydraulic, s) != 1)
            continue;
        // The drawn line runs through the segments' ends; its inner points
        // are the ends of all segments but the last.
        const int segments = ValueAt(l.SegmentCount, s);
        for (int k = 1; k < segments; ++k)
            lines << InpLine(QStringList {gTask.Streams.Name.value(s)} +
                             PointFields(map, l.SegmentX2.At(s, k), l.SegmentY2.At(s, k)));
    }
}

void BuildLabels(EpanetInput& input, const epanet::MapExtents& extents)
{
    const epanet::MapTransform map(extents);
    QStringList& lines = input.sections[inp::kLabels].lines;
    lines.clear();
    for (int c = 1; c <= gTask.Comments.Count; ++c) {
        // EPANET reads a label as one quoted text on one line.
        QString text = gTask.Comments.Text.value(c).simplified();
        text.remove(QLatin1Char('"'));
        lines << InpLine(PointFields(map, ValueAt(gLayout.CommentX, c), ValueAt(gLayout.CommentY, c)) +
                         QStringList {QLatin1Char('"') + text + QLatin1Char('"')});
    }
}

void RemoveCurveBlocks(EpanetInput& input, const QStringList& tags)
{
    QStringList& lines = input.sections[inp::kCurves].lines;
    QStringList kept;
    bool removing = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char(';')) && line.contains(QLatin1Char(':')))
            removing = tags.contains(line.mid(1, line.indexOf(QLatin1Char(':')) - 1).trimmed());
        if (!removing)
            kept << line;
    }
    lines = kept;
}

bool BuildInpSection(EpanetInput& input, const QString& title, const epanet::MapExtents& extents)
{
    const int index = int(InpSectionTitles().indexOf(title));
    if (index < 0)
        return false;
    EnsureSections(input);
    switch (index) {
    case inp::kTitle: BuildTitle(input); break;
    case inp::kJunctions: BuildJunctions(input); break;
    case inp::kReservoirs: BuildReservoirs(input); break;
    case inp::kTanks: BuildTanks(input); break;
    case inp::kPipes: BuildPipes(input); break;
    case inp::kPumps: BuildPumps(input); break;
    case inp::kQuality: BuildQuality(input); break;
    case inp::kOptions: BuildOptions(input); break;
    case inp::kCoordinates: BuildCoordinates(input, extents); break;
    case inp::kVertices: BuildVertices(input, extents); break;
    case inp::kLabels: BuildLabels(input, extents); break;
    case inp::kEnergy:
    case inp::kReactions:
    case inp::kTimes:
    case inp::kReport:
    case inp::kBackdrop: BuildFixedLines(input, index); break;
    default:
        // The curves come with their tanks and pumps; the other sections
        // stay empty.
        break;
    }
    return true;
}

bool BuildEpanetInput(EpanetInput& input, const epanet::MapExtents& extents)
{
    input = EpanetInput {};
    EnsureSections(input);
    bool all = true;
    for (const QString& title : InpSectionTitles())
        all = BuildInpSection(input, title, extents) && all;
    NoteUnusableIds(input);
    return all;
}

bool WriteEpanetInput(const EpanetInput& input, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    for (const InpSection& s : input.sections) {
        out << s.title << '\n';
        if (!s.heading.isEmpty())
            out << s.heading.join(QLatin1Char('\t')) << '\n';
        for (const QString& line : s.lines)
            out << line << '\n';
        out << '\n';
    }
    out.flush();
    return out.status() == QTextStream::Ok && file.commit();
}

}  // namespace voran
