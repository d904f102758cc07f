#include "sources/source_definition_rules.h"

#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "core/util/util.h"
#include "sources/quality_filter.h"
#include "sources/source_kinds.h"
#include "sources/source_query.h"

namespace voran {

namespace {

using namespace source_box;

struct KindInfo {
    const char* key;
    const char* prefix;
    int caption;  // 0: the kind's caption (GetSourceKindText)
};

// The tabs in their order, with the prefixes of proposed IDs.
constexpr KindInfo kKinds[] = {
    {"ORA", "ORA", 1309}, {"SQL", "SQL", 1310}, {"MDB", "MDB", 1311},   {"XLS", "EXC", 1374}, {"DBF", "DBF", 1312},
    {"TXT", "TXT", 1313}, {"INS", "INS", 1375}, {"PIS", "PIS", 1376},   {"PHD", "PHD", 2085}, {"OPC", "OPC", 2243},
    {"IP21", "IP", 2255}, {"OPH", "OPH", 2310}, {"MSQL", "MSQL", 2313}, {"PGS", "PGS", 0},
};

// The fixed names of the InSQL history schema and of the PI archive tables:
// names inside statements, not language texts.
namespace ins {
constexpr const char* kHistory = "History";
constexpr const char* kTagName = "TagName";
constexpr const char* kDateTime = "DateTime";
constexpr const char* kValue = "Value";
// The quality column that InSQL reads compare with the good quality 192:
// QualityDetail, where InSQL keeps 192 for a good value (and where the
// direct write puts the run's quality code). Its column Quality holds 0 for
// a good value and 1 for a bad one, so that "Quality>=192" would pass none.
constexpr const char* kQualityDetail = "QualityDetail";
constexpr const char* kAnalogTag = "AnalogTag";
constexpr const char* kUnitKey = "EUKey";
constexpr const char* kUnitTable = "EngineeringUnit";
constexpr const char* kUnit = "Unit";
}  // namespace ins
namespace pi {
constexpr const char* kArchive = "picomp2";
constexpr const char* kTag = "tag";
constexpr const char* kTime = "time";
constexpr const char* kValue = "value";
constexpr const char* kStatus = "status";
constexpr const char* kPoints = "pipoint";
constexpr const char* kUnit = "engunits";
}  // namespace pi
// The quality value of a good OPC or InSQL value, and of a good PI value.
constexpr const char* kGoodQualityNumber = "192";
constexpr const char* kGoodPiStatus = "0";

QString key(const QString& k)
{
    return k.trimmed().toUpper();
}

bool is(const QString& k, std::initializer_list<const char*> keys)
{
    const QString u = key(k);
    for (const char* c : keys)
        if (u == QLatin1String(c))
            return true;
    return false;
}

bool isFileKind(const QString& k)
{
    return is(k, {"MDB", "XLS", "DBF", "TXT"});
}

bool kaldorian(const QString& k, int format)
{
    return format == 1 && HasKaldorianLayout(k);
}

QString T(int n)
{
    return GetText(n);
}

const QList<int> kFullBoxList = {kVTAB, kTCOL,  kDCOL,  kVCOL, kUKCOL, kQCOL,  kTTAB,
                                 kTCOLT, kUKCOLT, kUCOLT, kUTAB, kUCOLU, kUKCOLU, kQVAL};

bool isTableBox(int box)
{
    return box == kVTAB || box == kTTAB || box == kUTAB;
}

QString typeLetter(const QString& item)
{
    return item.isEmpty() ? QString() : item.left(1).toUpper();
}

// The item of a type list that begins with the stored letter; its first item
// for an empty letter.
QString storedType(SourceTypeList list, const QString& stored)
{
    const QStringList items = SourceTypeItems(list);
    const QString letter = stored.trimmed().left(1).toUpper();
    if (letter.isEmpty())
        return typeLetter(items.value(0));
    for (const QString& item : items)
        if (typeLetter(item) == letter)
            return letter;
    return typeLetter(items.value(0));
}

struct KaldorianRow {
    const char* vtab;
    const char* tcol;
    const char* dcol;
    bool dated;
};

// ORA by basis 0..5; DBF takes the same rows with its own table names.
constexpr KaldorianRow kOracleRows[6] = {
    {"TD31", "CISLO", "MESIC", false}, {"TM60", "CISLO", "DATUM", true}, {"TM30", "CISLO", "DATUM", true},
    {"TM10", "", "", false},           {"TM06", "CISLO", "DATUM", true}, {"TM05", "CISLO", "DATUM", true},
};
constexpr const char* kDbfTables[6] = {"TD", "TH", "TP", "TM10", "TM", "TM05"};
constexpr const char* kSqlTables[6] = {"", "DATA60", "DATA15", "DATA10", "DATA6", "DATA5"};

}  // namespace

QString PaneContent::box(int b) const
{
    const auto it = boxes.find(b);
    return it == boxes.end() ? QString() : it->second;
}

const std::array<PaneColumn, 14>& SourcePaneColumns()
{
    static const std::array<PaneColumn, 14> columns = {{
        {kVTAB, "VTAB", &SourceTableEntry::VTAB},       {kTCOL, "TCOL", &SourceTableEntry::TCOL},
        {kDCOL, "DCOL", &SourceTableEntry::DCOL},       {kVCOL, "VCOL", &SourceTableEntry::VCOL},
        {kUKCOL, "UKCOL", &SourceTableEntry::UKCOL},    {kQCOL, "QCOL", &SourceTableEntry::QCOL},
        {kTTAB, "TTAB", &SourceTableEntry::TTAB},       {kTCOLT, "TCOLT", &SourceTableEntry::TCOLT},
        {kUKCOLT, "UKCOLT", &SourceTableEntry::UKCOLT}, {kUCOLT, "UCOLT", &SourceTableEntry::UCOLT},
        {kUTAB, "UTAB", &SourceTableEntry::UTAB},       {kUKCOLU, "UKCOLU", &SourceTableEntry::UKCOLU},
        {kUCOLU, "UCOLU", &SourceTableEntry::UCOLU},    {kQVAL, "QVAL", &SourceTableEntry::QVAL},
    }};
    return columns;
}

QList<int> AllSourcePaneBoxes()
{
    QList<int> boxes;
    for (int column : {10, 20, 30})
        for (int row = 0; row < 7; ++row)
            boxes << column + row;
    return boxes;
}

QStringList SourceEditorKinds()
{
    QStringList keys;
    for (const KindInfo& k : kKinds)
        keys << QLatin1String(k.key);
    return keys;
}

QString SourceTabCaption(const QString& k)
{
    for (const KindInfo& info : kKinds)
        if (key(k) == QLatin1String(info.key))
            return info.caption ? T(info.caption) : QStringLiteral("PostgreSQL");
    return QString();
}

QString SourceTabToolTip(const QString& k)
{
    if (is(k, {"IP21"}))
        return QStringLiteral("Aspen InfoPlus.21");
    if (is(k, {"OPH"}))
        return QStringLiteral("Ovation Process Historian");
    if (is(k, {"MSQL"}))
        return QStringLiteral("MySQL nad/or MariaDB");
    if (is(k, {"PGS"}))
        return GetSourceKindText(kHistoryServerKind);
    return QString();
}

QString SourceIdPrefix(const QString& k)
{
    for (const KindInfo& info : kKinds)
        if (key(k) == QLatin1String(info.key))
            return QLatin1String(info.prefix);
    return QString();
}

QString ProposeSourceId(const QString& k, const QStringList& takenIds)
{
    const QString prefix = SourceIdPrefix(k);
    QSet<QString> taken;
    for (const QString& id : takenIds)
        taken.insert(id.trimmed().toCaseFolded());
    for (int n = 1; n <= 255; ++n) {
        const QString candidate = prefix + QString::number(n);
        if (!taken.contains(candidate.toCaseFolded()))
            return candidate;
    }
    return prefix + QStringLiteral("255");
}

EditRowRule SourceEditRowRule(const QString& k, int format)
{
    EditRowRule r;
    r.captions[0] = T(781);
    r.shown = {true, true, true, true, true};
    r.toolTips.fill(T(1469));
    auto captions = [&r](const QString& c1, const QString& c2, const QString& c3, const QString& c4) {
        r.captions[1] = c1;
        r.captions[2] = c2;
        r.captions[3] = c3;
        r.captions[4] = c4;
    };
    auto require = [&r](std::initializer_list<int> boxes) {
        for (int b : boxes)
            r.required[size_t(b)] = true;
    };
    r.passwordButton = is(k, {"ORA", "SQL", "INS", "PIS", "PHD", "OPH", "MSQL", "IP21", "PGS"});
    r.browseButton = isFileKind(k);
    if (is(k, {"ORA"})) {
        captions(T(719), T(1483), T(1482), T(1484));
        require({1, 2, 3, 4});
    } else if (is(k, {"SQL", "INS", "PGS"})) {
        captions(T(1485), T(1483), T(1486), T(1484));
        // The history server may trust its local users: no password needed.
        is(k, {"PGS"}) ? require({1, 2, 3}) : require({1, 2, 3, 4});
    } else if (is(k, {"PIS", "PHD"})) {
        captions(T(1479), T(1483), T(1486), T(1484));
        require({3});
        r.toolTips[1] = T(1468);
    } else if (is(k, {"OPH"})) {
        captions(T(719), T(1483), T(1524), T(1484));
        require({1});
    } else if (is(k, {"MSQL"})) {
        // A server by host name, or an ODBC data source name without a host.
        captions(T(719) + QStringLiteral(" / DSN"), T(1483), T(1524), T(1484));
        require({1, 2, 4});
        r.toolTips[3] = QStringLiteral("Empty for ODBC");
    } else if (is(k, {"OPC"})) {
        captions(T(2244), QString(), T(1523), QString());
        r.shown = {true, true, false, true, false};
        require({1, 3});
        r.toolTips[2] = r.toolTips[4] = T(1875);
    } else if (is(k, {"IP21"})) {
        captions(QString(), QString(), T(1486), T(1484));
        r.shown = {true, false, false, true, true};
        require({3});
        r.toolTips[4] = T(1468);
    } else if (isFileKind(k)) {
        r.fiveColumns = false;
        r.shown = {true, true, false, false, false};
        require({1});
        QString c1;
        if (is(k, {"MDB"}))
            c1 = T(1480) + QStringLiteral(" ") + T(1314);
        else if (is(k, {"XLS"}))
            c1 = T(1481) + QStringLiteral(" ") + T(1314);
        else if (is(k, {"DBF"}))
            c1 = T(98);
        else if (format == 1)
            c1 = T(98) + QStringLiteral(" ( *yyyymmdd.TXT / *yyyymmdd.CSV)");
        else
            c1 = T(98) + QStringLiteral(" ( *.TXT / *.CSV)");
        captions(c1, QString(), QString(), QString());
    }
    return r;
}

bool HasKaldorianLayout(const QString& k)
{
    return is(k, {"ORA", "SQL", "MDB", "XLS", "DBF", "TXT", "MSQL"});
}

QString KaldorianOptionCaption(const QString& k)
{
    return is(k, {"XLS"}) ? T(994) : T(701);
}

QString SourceBasisCaption(int option)
{
    switch (option) {
    case 0: return T(1294);
    case 1: return T(1295);
    case 2: return T(1297);
    case 3: return T(1298);
    case 4: return QStringLiteral(" ") + T(1299);
    case 5: return QStringLiteral(" 5 min");
    default: return QString();
    }
}

BasisRule SourceBasisRule(const QString& k, int format)
{
    BasisRule r;
    r.option2Caption = T(1297);
    const bool kal = kaldorian(k, format);
    r.shown = kal && !is(k, {"XLS"});
    if (kal && is(k, {"ORA", "DBF"})) {
        r.enabled = {true, true, true, false, true, false};
        r.option2Caption = T(1296);
        r.first = 0;
    } else if (kal && is(k, {"MDB"})) {
        r.enabled = {true, true, true, true, true, false};
        r.first = 0;
    } else if (kal && is(k, {"SQL", "MSQL"})) {
        r.enabled = {false, true, true, true, false, true};
        r.first = 1;
    } else if (kal && is(k, {"TXT"})) {
        r.option2Caption = QStringLiteral("15 / 30 min");
        r.first = 0;
    } else if (!kal && is(k, {"DBF"})) {
        r.enabled = {true, false, false, false, false, false};
    } else if (!kal && is(k, {"TXT"})) {
        r.enabled = {true, true, false, false, false, false};
    }
    return r;
}

TimestampRule SourceTimestampRule(const QString& k, int format)
{
    TimestampRule r;
    const bool kal = kaldorian(k, format);
    if (is(k, {"SQL", "MSQL", "TXT"}) && kal) {
        r.enabled = {true, false, true};
    } else if ((is(k, {"TXT"}) && !kal) || is(k, {"OPC", "PIS", "PHD", "IP21", "OPH"})) {
        r.enabled = {true, false, false};
        r.forcedStart = true;
    } else if (is(k, {"ORA", "MDB", "DBF"}) && kal) {
        r.shown = false;
    } else if (is(k, {"PGS"})) {
        // The history server is never read as a data source.
        r.shown = false;
    }
    return r;
}

int SelectEnabledOption(int selected, const QList<bool>& enabled)
{
    const int n = int(enabled.size());
    if (n == 0)
        return -1;
    if (selected >= 0 && selected < n && enabled[selected])
        return selected;
    int i = selected < 0 || selected >= n ? n - 1 : selected;
    for (int step = 0; step < n; ++step) {
        i = i - 1 < 0 ? n - 1 : i - 1;
        if (enabled[i])
            return i;
    }
    return -1;
}

QStringList SourceTypeItems(SourceTypeList list)
{
    switch (list) {
    case kTagType: return {QStringLiteral("Text")};
    case kDateType: return {QStringLiteral("Date")};
    case kValueType:
    case kQualityType: return {QStringLiteral("Number"), QStringLiteral("Text")};
    }
    return {};
}

PaneRule SourcePaneRule(const QString& k, int format)
{
    PaneRule r;
    const bool kal = kaldorian(k, format);
    for (int i = 0; i < 7; ++i)
        r.rowLabels[size_t(i)] = T(i < 6 ? 1339 + i : 1362);
    r.qualityValueLabel = T(1363) + QStringLiteral("  ");
    auto types = [&r](bool tag, bool date, bool value, bool quality) { r.typeListEnabled = {tag, date, value, quality}; };
    if (is(k, {"ORA", "SQL", "MDB", "MSQL", "DBF"}) && !kal) {
        r.boxes = kFullBoxList;
        r.boxesEditable = true;
        is(k, {"DBF"}) ? types(true, true, false, false) : types(true, true, true, true);
    } else if (is(k, {"ORA", "MDB", "DBF"}) && kal) {
        types(false, false, true, false);
    } else if (is(k, {"XLS"})) {
        r.boxes = kal ? QList<int> {kVTAB, kDCOL} : QList<int> {kVTAB, kTCOL, kDCOL, kVCOL, kTTAB, kTCOLT, kUCOLT};
        r.boxesEditable = true;
        r.rowLabels[0] = T(1354);
        if (kal) {
            r.rowLabels[2] = T(2302);
            r.rowLabels[3] = T(2303);
        }
    } else if (is(k, {"TXT"})) {
        r.boxes = kal ? QList<int> {kVTAB} : QList<int> {kVTAB, kTCOL, kVCOL};
        r.boxesEditable = true;
        r.rowLabels[0] = T(kal ? 2305 : 487);
        if (kal) {
            r.rowLabels[1] = T(2306);
            r.rowLabels[2] = T(2307);
        }
    } else if (is(k, {"INS"})) {
        r.boxes = {kVTAB, kTCOL, kDCOL, kVCOL, kQCOL, kTTAB, kTCOLT, kUKCOLT, kUTAB, kUKCOLU, kUCOLU, kQVAL};
    } else if (is(k, {"PIS"})) {
        r.boxes = {kVTAB, kTCOL, kDCOL, kVCOL, kQCOL, kTTAB, kTCOLT, kUCOLT, kQVAL};
    }
    if (is(k, {"PIS", "PHD"}))
        r.qualityValueLabel = T(1364) + QStringLiteral("  ");
    return r;
}

std::optional<PaneContent> SourceLayoutDefaults(const QString& k, int format, int basis, const SourceTableEntry& stored)
{
    const bool kal = kaldorian(k, format);
    PaneContent p;
    auto set = [&p](int box, const QString& text) {
        if (!text.isEmpty())
            p.boxes[box] = text;
    };
    const QString storedValueType = storedType(kValueType, stored.VTP);
    if (is(k, {"ORA", "DBF", "SQL", "MSQL", "MDB"})) {
        if (!kal)
            return std::nullopt;
        const int b = basis < 0 || basis > 5 ? 0 : basis;
        bool dated = true;
        if (is(k, {"ORA", "DBF"})) {
            const KaldorianRow& row = kOracleRows[b];
            set(kVTAB, QLatin1String(is(k, {"DBF"}) ? kDbfTables[b] : row.vtab));
            set(kTCOL, QLatin1String(row.tcol));
            set(kDCOL, QLatin1String(row.dcol));
            set(kTTAB, QStringLiteral("TS35"));
            set(kTCOLT, QStringLiteral("CISLO"));
            set(kUCOLT, QStringLiteral("MJ"));
            dated = row.dated;
        } else if (is(k, {"SQL", "MSQL"})) {
            set(kVTAB, QLatin1String(kSqlTables[b]));
            set(kTCOL, QStringLiteral("TAGNAME"));
            set(kDCOL, QStringLiteral("DTM"));
            set(kVCOL, QStringLiteral("Thhnn"));
        } else {
            set(kVTAB, QStringLiteral("MVALUES"));
            set(kTCOL, QStringLiteral("TAGNAME"));
            set(kDCOL, QStringLiteral("DATUM"));
            set(kTTAB, QStringLiteral("MUNITS"));
            set(kTCOLT, QStringLiteral("TAGNAME"));
            set(kUCOLT, QStringLiteral("TAGUNIT"));
        }
        p.types = {QStringLiteral("T"), dated ? QStringLiteral("D") : QString(), storedValueType, QString()};
        return p;
    }
    if (is(k, {"TXT"})) {
        if (!kal)
            return std::nullopt;
        set(kVTAB, stored.VTAB);
        set(kTCOL, T(1468));
        set(kDCOL, QStringLiteral("hh:mm:ss"));
        p.types = {QStringLiteral("T"), QString(), QStringLiteral("N"), QString()};
        return p;
    }
    if (!is(k, {"INS", "PIS", "PHD", "OPC", "IP21", "OPH"}) || kal)
        return std::nullopt;
    QString qualityType = QStringLiteral("N");
    if (is(k, {"INS"})) {
        set(kVTAB, QLatin1String(ins::kHistory));
        set(kTCOL, QLatin1String(ins::kTagName));
        set(kDCOL, QLatin1String(ins::kDateTime));
        set(kVCOL, QLatin1String(ins::kValue));
        set(kQCOL, QLatin1String(ins::kQualityDetail));
        set(kTTAB, QLatin1String(ins::kAnalogTag));
        set(kTCOLT, QLatin1String(ins::kTagName));
        set(kUKCOLT, QLatin1String(ins::kUnitKey));
        set(kUTAB, QLatin1String(ins::kUnitTable));
        set(kUKCOLU, QLatin1String(ins::kUnitKey));
        set(kUCOLU, QLatin1String(ins::kUnit));
        set(kQVAL, QLatin1String(kGoodQualityNumber));
    } else if (is(k, {"PIS"})) {
        set(kVTAB, QLatin1String(pi::kArchive));
        set(kTCOL, QLatin1String(pi::kTag));
        set(kDCOL, QLatin1String(pi::kTime));
        set(kVCOL, QLatin1String(pi::kValue));
        set(kQCOL, QLatin1String(pi::kStatus));
        set(kTTAB, QLatin1String(pi::kPoints));
        set(kTCOLT, QLatin1String(pi::kTag));
        set(kUCOLT, QLatin1String(pi::kUnit));
        set(kQVAL, QLatin1String(kGoodPiStatus));
    } else if (is(k, {"PHD"})) {
        set(kQCOL, QStringLiteral("MinConfidence"));
        set(kQVAL, QStringLiteral("0"));
    } else if (is(k, {"OPC"})) {
        set(kQVAL, QLatin1String(kGoodQualityNumber));
    } else if (is(k, {"IP21"})) {
        set(kQVAL, QStringLiteral("good"));
        qualityType = QStringLiteral("T");
    } else {
        set(kVTAB, QStringLiteral("ProcDataColWise"));
        set(kTCOL, QStringLiteral("id"));
        set(kDCOL, QStringLiteral("Timestamp"));
        set(kVCOL, QStringLiteral("Timeaverage"));
        set(kQCOL, QStringLiteral("sts"));
        set(kTTAB, QStringLiteral("cfg_pt_name"));
        set(kTCOLT, QStringLiteral("name"));
        set(kUKCOLT, QStringLiteral("id"));
        set(kUTAB, QStringLiteral("pt_attrib"));
        set(kUKCOLU, QStringLiteral("id"));
        set(kUCOLU, QStringLiteral("engineering_units"));
    }
    p.types = {QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("N"), qualityType};
    return p;
}

PaneContent StoredPaneContent(const QString& k, int format, const SourceTableEntry& stored)
{
    PaneContent p;
    for (const PaneColumn& c : SourcePaneColumns())
        if (!(stored.*c.field).isEmpty())
            p.boxes[c.box] = stored.*c.field;
    const bool kal = kaldorian(k, format);
    if (is(k, {"XLS"})) {
        p.types = {kal ? QString() : QStringLiteral("T"), QStringLiteral("D"), QStringLiteral("N"), QString()};
        if (kal) {
            p.boxes.erase(kTCOL);
            p.boxes[kVCOL] = T(2067);
        }
    } else if (is(k, {"TXT"})) {
        p.types = {QStringLiteral("T"), QString(), QStringLiteral("N"), QString()};
    } else if (is(k, {"PGS"})) {
        p.types = {};
    } else {
        p.types = {QStringLiteral("T"), QStringLiteral("D"), storedType(kValueType, stored.VTP),
                   storedType(kQualityType, stored.QTP)};
        if (is(k, {"DBF"}) && !kal)
            p.types[kValueType] = QStringLiteral("N");
    }
    return p;
}

PaneContent SourcePaneContent(const QString& k, int format, int basis, const SourceTableEntry& stored)
{
    if (std::optional<PaneContent> defaults = SourceLayoutDefaults(k, format, basis, stored))
        return *defaults;
    return StoredPaneContent(k, format, stored);
}

SourceTableEntry CollectSourceEntry(const SourceDefinition& d, const SourceTableEntry& replaced)
{
    SourceTableEntry e = replaced;
    e.Connection.reset();
    const QString& k = d.key;
    e.SRC = SourceKindCode(k);
    e.ID = d.edit[kEditId].trimmed().toUpper();
    e.CNN = d.edit[kEditConnection].trimmed();
    if (!isFileKind(k)) {
        e.USR = d.edit[kEditUser].trimmed();
        e.SRV = d.edit[kEditServer].trimmed();
        e.PSW = d.edit[kEditPassword];
    }
    if (is(k, {"OPC"}))
        e.USR = e.PSW = QString();
    if (is(k, {"IP21"}))
        e.CNN = e.USR = QString();
    e.BASIS = d.basis;
    e.STAMP = SourceTimestampRule(k, d.format).forcedStart ? 0 : d.stamp;
    e.FMT = d.format;
    for (const PaneColumn& c : SourcePaneColumns())
        e.*c.field = d.pane.box(c.box);
    e.TTP = d.pane.types[kTagType];
    e.DTP = d.pane.types[kDateType];
    e.VTP = d.pane.types[kValueType];
    e.QTP = d.pane.types[kQualityType];
    if (d.format == 1) {
        for (QString* f : {&e.VCOL, &e.UKCOL, &e.QCOL, &e.UKCOLT, &e.UTAB, &e.UKCOLU, &e.UCOLU, &e.QVAL, &e.QTP})
            f->clear();
        if (is(k, {"XLS"}))
            e.TCOL.clear();
        if (is(k, {"TXT"})) {
            e.TCOL.clear();
            e.DCOL.clear();
            e.DTP.clear();
        }
        if (is(k, {"SQL", "MSQL"}))
            e.TTP = QStringLiteral("T");
    } else {
        if (is(k, {"TXT"}))
            e.VTAB = paths::baseName(paths::fromStored(e.VTAB.trimmed()));
        if (is(k, {"PHD"}))
            e.QCOL.clear();
    }
    return e;
}

namespace {

// The pane boxes whose names go into statements on a source of the kind and
// layout: a text source names files and columns by position, which no
// statement reads; of the one-row-per-period layouts only SQL Server's and
// MySQL's table is named in a statement.
QList<int> statementNameBoxes(const QString& k, int format)
{
    if (is(k, {"TXT"}))
        return {};
    if (HasKaldorianLayout(k) && format == 1 && !is(k, {"XLS"}))
        return is(k, {"SQL", "MSQL"}) ? QList<int> {kVTAB} : QList<int> {};
    return SourcePaneRule(k, format).boxes;
}

// Names of files (Access, Excel, dBASE) stand in brackets in their statements.
bool bracketedNames(const QString& k)
{
    return is(k, {"MDB", "XLS", "DBF"});
}

// The definition test step by step; the first failing rule ends it.
class DefinitionTest {
public:
    explicit DefinitionTest(const SourceDefinition& d) : d_(d)
    {
        title_ = T(719) + QStringLiteral(" '") + d.edit[kEditId] + QStringLiteral("':");
    }

    std::optional<DefinitionFault> run()
    {
        const QString id = d_.edit[kEditId].trimmed().toUpper();
        if (id.isEmpty())
            return DefinitionFault {T(1300), QString(), kEditId, -1};
        if (id.contains(QLatin1Char(' ')) || id.contains(QLatin1Char('\'')))
            return fault(QStringLiteral("'") + id + QStringLiteral("': ") + T(9961), kEditId, -1);
        const EditRowRule row = SourceEditRowRule(d_.key, d_.format);
        for (int i = 1; i < kEditBoxCount; ++i)
            if (row.shown[size_t(i)] && row.required[size_t(i)] && d_.edit[size_t(i)].trimmed().isEmpty())
                return fault(row.captions[size_t(i)] + QStringLiteral(":\n") + T(1308), i, -1);
        if (HasKaldorianLayout(d_.key) && d_.format == 1 && !is(d_.key, {"XLS"})) {
            if (is(d_.key, {"SQL", "MSQL"})) {
                if (text(kVTAB).isEmpty())
                    return fault(T(1390) + QStringLiteral("\n(data5, data10, ...)"), -1, kVTAB);
            }
            return checkNames(statementNameBoxes(d_.key, d_.format));
        }
        if (std::optional<DefinitionFault> f = commonLayout())
            return f;
        return checkNames(statementNameBoxes(d_.key, d_.format));
    }

private:
    QString text(int box) const { return d_.pane.box(box).trimmed(); }
    bool filled(int box) const { return !text(box).isEmpty(); }

    DefinitionFault fault(const QString& message, int editBox, int paneBox) const
    {
        return DefinitionFault {message, title_, editBox, paneBox};
    }

    std::optional<DefinitionFault> mustBeFilled(int box) const
    {
        if (box == kQVAL) {
            if (!validQuality())
                return fault(SourcePaneRule(d_.key, d_.format).qualityValueLabel.trimmed() + QStringLiteral(":\n")
                                 + T(1230),
                             -1, box);
            return std::nullopt;
        }
        if (filled(box))
            return std::nullopt;
        int message = 1393;
        if (isTableBox(box))
            message = is(d_.key, {"TXT"}) ? 1396 : is(d_.key, {"XLS"}) ? 1379 : 1390;
        return fault(T(message), -1, box);
    }

    std::optional<DefinitionFault> mustBeEmpty(int box) const
    {
        if (filled(box))
            return fault(T(1398), -1, box);
        return std::nullopt;
    }

    // A condition the value queries can apply and that selects some grade.
    bool validQuality() const
    {
        const QString letter = d_.pane.types[kQualityType];
        QString op, value;
        if (letter.isEmpty() || !ParseQualityFilter(text(kQVAL).toUpper(), letter, op, value))
            return false;
        SourceTableEntry probe;
        probe.SRC = SourceKindCode(d_.key);
        probe.QCOL = QStringLiteral("Q");
        probe.QTP = letter;
        probe.QVAL = text(kQVAL);
        return !BuildQualityFilter(probe, letter == QLatin1String("N")).condition.isRefused();
    }

    std::optional<DefinitionFault> commonLayout() const
    {
        const bool tags = filled(kTTAB) || filled(kTCOLT) || filled(kUKCOLT) || filled(kUCOLT);
        const bool units = filled(kUTAB) || filled(kUKCOLU) || filled(kUCOLU);
        for (int box : SourcePaneRule(d_.key, d_.format).boxes) {
            bool needed = false;
            switch (box) {
            case kVTAB:
            case kTCOL:
            case kDCOL:
            case kVCOL: needed = true; break;
            case kUKCOL: needed = units && !tags; break;
            case kQCOL: needed = filled(kQVAL); break;
            case kTTAB:
            case kTCOLT: needed = tags; break;
            case kUCOLT: needed = tags && !units; break;
            case kUTAB: needed = units; break;
            case kUKCOLU:
            case kUCOLU: needed = filled(kUTAB); break;
            case kQVAL: needed = filled(kQCOL); break;
            default: break;
            }
            if (needed)
                if (std::optional<DefinitionFault> f = mustBeFilled(box))
                    return f;
        }
        QList<std::pair<int, bool>> steps;  // box, must be filled
        if (tags && units)
            steps = {{kUKCOL, false}, {kUCOLT, false}, {kUKCOLT, true}, {kUKCOLU, true}, {kUCOLU, true}};
        else if (tags)
            steps = {{kUKCOL, false}, {kUKCOLT, false}, {kUCOLT, true}};
        else if (units)
            steps = {{kUKCOL, true}, {kUKCOLU, true}, {kUCOLU, true}};
        for (const auto& [box, fill] : steps)
            if (std::optional<DefinitionFault> f = fill ? mustBeFilled(box) : mustBeEmpty(box))
                return f;
        return std::nullopt;
    }

    // Names that go into statements on the source follow the identifier rule
    // of its kind.
    std::optional<DefinitionFault> checkNames(const QList<int>& boxes) const
    {
        const int kind = SourceKindCode(d_.key);
        const bool fileKind = bracketedNames(d_.key);
        for (int box : boxes) {
            if (box == kQVAL || !filled(box))
                continue;
            if (!CheckSourceName(kind, text(box), fileKind).isEmpty())
                return fault(QStringLiteral("'") + text(box) + QStringLiteral("': ") + T(9961), -1, box);
        }
        return std::nullopt;
    }

    const SourceDefinition& d_;
    QString title_;
};

}  // namespace

std::optional<DefinitionFault> TestSourceDefinition(const SourceDefinition& definition)
{
    return DefinitionTest(definition).run();
}

QString InvalidStoredSourceName(const SourceTableEntry& stored)
{
    const QString k = SourceKindKey(stored.SRC);
    if (k.isEmpty())
        return QString();
    const QList<int> boxes = statementNameBoxes(k, stored.FMT);
    for (const PaneColumn& column : SourcePaneColumns()) {
        if (column.box == kQVAL || !boxes.contains(column.box))
            continue;
        const QString name = (stored.*column.field).trimmed();
        if (!name.isEmpty() && !CheckSourceName(stored.SRC, name, bracketedNames(k)).isEmpty())
            return QString::fromLatin1(column.name) + QStringLiteral(" '") + name + QLatin1Char('\'');
    }
    return QString();
}

QString SourceBrowsePattern(const QString& k, int format, int basis)
{
    if (is(k, {"MDB"}))
        return QStringLiteral("*.mdb");
    if (is(k, {"XLS"}))
        return QStringLiteral("*.xlsx;*.xlsm;*.xls");
    if (is(k, {"TXT"}))
        return QStringLiteral("*.txt;*.csv");
    if (!is(k, {"DBF"}))
        return QString();
    if (format != 1)
        return QStringLiteral("*.dbf");
    switch (basis) {
    case 0: return QStringLiteral("TD??????.dbf");
    case 1: return QStringLiteral("TH??????.dbf");
    case 2: return QStringLiteral("TP??????.dbf");
    case 4: return QStringLiteral("TM??????.dbf");
    default: return QString();
    }
}

BrowsedSource SourceFromBrowsedFile(const QString& k, int format, const QString& chosen)
{
    const QString path = paths::fromStored(chosen.trimmed());
    const QString folder = paths::folderOf(path);
    BrowsedSource b;
    if (is(k, {"TXT"})) {
        b.connection = folder;
        QString name = paths::baseName(path);
        if (format == 1 && name.size() >= 8) {
            const QString tail = name.right(8);
            bool ok = false;
            bool digits = true;
            for (const QChar c : tail)
                digits = digits && c.isDigit();
            if (digits)
                ParseDateText(tail.left(4) + QLatin1Char('.') + tail.mid(4, 2) + QLatin1Char('.') + tail.right(2), ok);
            if (ok)
                name.chop(8);
        }
        b.table = name;
    } else if (is(k, {"DBF"})) {
        if (format == 1) {
            QString cut = folder;
            const qsizetype at = cut.indexOf(QStringLiteral("/T/"), 2, Qt::CaseInsensitive);
            if (at >= 0)
                cut = cut.left(at + 3);
            b.connection = cut;
        } else {
            b.connection = folder;
            b.table = paths::baseName(path);
        }
    } else {
        b.connection = path;
    }
    return b;
}

}  // namespace voran
