/*
 * Keeps the table layouts as data and derives from them the SQL text for creating tables, adding
 * columns and naming unique keys. buildDefs fills one vector on first use, and the lookups then
 * walk it and hand out pointers into it, so a changed definition reaches GetTableColumns,
 * GetLineIdColumns and FoldedUniqueColumns alike. ColumnDefinition works from a type word instead
 * and does not consult the list. No statement is run here: the functions return text or names, and
 * an unknown table or type word shows as an empty result.
 */
#include "core/db/db_schema.h"

#include "core/db/sql_statement.h"
#include "core/messages/message_service.h"

namespace voran {

namespace {

using K = ColumnKind;

// The width is both the declared size and the limit that columnText writes into the CHECK, so
// changing it changes what a newly created table accepts.
ColumnDef text(const char* name, int width, bool notNull = false)
{
    return ColumnDef{name, K::Text, width, notNull};
}
// The width stays 0 because typeText uses it for Text alone. Date, Counter and Binary columns are
// made here too, not just numbers.
ColumnDef num(const char* name, K kind, bool notNull = false)
{
    return ColumnDef{name, kind, 0, notNull};
}

// Each entry is filled by position: name, columns, lineId, primaryKeyName, primaryKey. The last
// member, foldedKeys, is set through t.back() directly after the push, so an entry inserted
// between the two would receive the wrong table's folded key. Names in lineId and foldedKeys must
// be spelled exactly like the column names, since they are matched with regard to letter case.
std::vector<TableDef> buildDefs()
{
    std::vector<TableDef> t;
    // Users file.
    t.push_back({"USERS", {text("ID", 8), text("DSC", 32), text("RNK", 1), text("PSW", 128)}, {"ID"}});
    // ID is not marked notNull, yet it is created NOT NULL because it belongs to LINE_ID. With the
    // folded key set, FoldedUniqueColumns gives ID_KEY for this table instead of ID.
    t.back().foldedKeys = {"ID"};
    // Sources file.
    t.push_back({"SOURCES",
                 {text("ID", 10, true),  text("CNN", 255, true), text("USR", 32),    text("SRV", 32),
                  text("PSW", 48),       text("VTAB", 16),       text("TCOL", 16),   text("DCOL", 16),
                  text("VCOL", 16),      text("UKCOL", 16),      text("QCOL", 16),   text("QVAL", 12),
                  text("TTAB", 16),      text("TCOLT", 16),      text("UKCOLT", 16), text("UCOLT", 16),
                  text("UTAB", 16),      text("UKCOLU", 16),     text("UCOLU", 16),  text("TTP", 1),
                  text("DTP", 1),        text("VTP", 1),         text("QTP", 1),     num("SRC", K::Short, true),
                  num("FMT", K::Short, true), num("BASIS", K::Short, true)},
                 {"ID"}});
    t.back().foldedKeys = {"ID"};
    t.push_back({"TARGETS",
                 {text("ID", 10, true), text("VTAB", 16), text("MF", 5),    text("C", 5),     text("HF", 5),
                  text("M", 5),         text("T", 5),     text("P", 5),     text("X", 5),     text("EPS", 5),
                  text("A", 5),         text("HTC", 5),   text("Q", 5),     text("RE", 5),    text("QMIN", 5),
                  text("DELIM", 2),     num("PREF", K::Short, true),        text("MSRD", 5),  text("CALC", 5),
                  text("ERR", 5),       text("DELIM2", 2), num("PREF2", K::Short, true),     text("CSV", 255)},
                 {"ID"}});
    // Readers of sources and targets name their columns, so the key column
    // may stand before the columns that the upgrade appends later.
    t.back().foldedKeys = {"ID"};
    // Strapping and auxiliary tables: four header tables and four point tables.
    for (const char* header : {"TANK", "DENS", "VISC", "AUX"}) {
        // The key is a constraint on the column itself and lineId stays empty, so
        // FoldedUniqueColumns has to find it through primaryKeyConstraint.
        ColumnDef id = text("ID", 10);
        id.primaryKeyConstraint = "CONSTRAINT_1";
        t.push_back({header,
                     {id, text("DESCR", 32), text("XUNIT", 15, true), text("YUNIT", 15, true), num("VDEAD", K::Double),
                      num("XMIN", K::Double), num("XMAX", K::Double), num("YMIN", K::Double), num("YMAX", K::Double)},
                     {}});
        t.back().foldedKeys = {"ID"};
    }
    for (const char* points : {"TANK2", "DENS2", "VISC2", "AUX2"}) {
        // One ID has many points, so the key is the pair ID and XVAL: a second point with the same
        // XVAL under one ID is refused. ID alone is folded, which makes the unique columns ID_KEY
        // and XVAL.
        t.push_back({points,
                     {text("ID", 10, true), num("XVAL", K::Double, true), num("YVAL", K::Double, true)},
                     {},
                     "CONSTRAINT_2",
                     {"ID", "XVAL"}});
        t.back().foldedKeys = {"ID"};
    }
    // Chemical components file.
    t.push_back({"CHEMCOMP",
                 {num("COUNT", K::Counter), text("NAME", 50, true), text("CAS", 12), num("MW", K::Double),
                  num("TYPE", K::Short, true), text("TP_DESC", 25), num("USER_DEF", K::Short, true),
                  text("FORMULA", 50)},
                 {"NAME"}});
    // The counter COUNT is the primary key, but rows are told apart by the LINE_ID column NAME, so
    // the folded unique column is NAME_KEY.
    t.back().foldedKeys = {"NAME"};
    t.push_back({"CHEMELEM",
                 {num("COUNT", K::Counter), text("ID", 10, true), text("NAME", 50, true), num("TYPE", K::Short, true),
                  text("TP_DESC", 25), num("AW", K::Double, true), num("USER_DEF", K::Short, true)},
                 {"ID"}});
    t.back().foldedKeys = {"ID"};
    // The key is the pair, so one IDX may own several rows that differ in IDX2.
    t.push_back({"ELEM",
                 {num("IDX", K::Short, true), num("IDX2", K::Short, true), text("ID", 10),
                  num("ATOMS", K::Double, true)},
                 {"IDX", "IDX2"}});
    t.push_back({"MIX",
                 {num("IDX", K::Short, true), num("IDX2", K::Short, true), text("NAME", 50),
                  num("FRACT", K::Double, true)},
                 {"IDX", "IDX2"}});
    // There is neither a LINE_ID nor a primary key, so the layout itself does not stop two rows
    // with the same IDX, and GetLineIdColumns gives "".
    t.push_back({"CRIT",
                 {num("IDX", K::Short, true), text("NAME", 50), num("TC", K::Double, true), num("PC", K::Double, true),
                  num("VC", K::Double), num("ZC", K::Double, true), num("OMEGA", K::Double, true), text("REMARK", 50)},
                 {}});
    t.push_back({"VAPORCP",
                 {num("IDX", K::Short, true), text("NAME", 50), num("A", K::Double, true), num("B", K::Double, true),
                  num("C", K::Double, true), num("D", K::Double, true), num("E", K::Double, true), text("REMARK", 50)},
                 {}});
    t.push_back({"FHEAT",
                 {num("IDX", K::Short, true), text("NAME", 50), num("HEAT", K::Double, true), text("REMARK", 50)},
                 {"IDX"}});
    t.push_back({"PETRO",
                 {num("IDX", K::Short, true), text("NAME", 50), num("SPGR", K::Double), num("MEABP", K::Double),
                  num("KV100", K::Double), num("KV210", K::Double), text("REMARK", 50)},
                 {"IDX"}});
    // The Benedict-Webb-Rubin constants: created (empty) so that the list of
    // compounds with critical data can be read on a new file.
    t.push_back({"BWR",
                 {num("IDX", K::Short, true), text("NAME", 50), num("A0", K::Double), num("B0", K::Double),
                  num("C0", K::Double), num("A", K::Double), num("B", K::Double), num("C", K::Double),
                  num("ALPHA", K::Double), num("GAMMA", K::Double)},
                 {}});
    t.push_back({"ALIAS", {num("IDX", K::Short, true), text("NAME", 50, true), text("ALIAS", 50, true)}, {"ALIAS"}});
    // The alias is the key, not IDX: one IDX may have several aliases, but an alias leads to a
    // single row.
    t.back().foldedKeys = {"ALIAS"};
    // Images file.
    t.push_back({"IMAG",
                 {text("ID", 16), text("DESCR", 32), num("WPX", K::Long), num("HPX", K::Long),
                  num("BYTES", K::Binary)},
                 {"ID"}});
    t.back().foldedKeys = {"ID"};
    // Task history file.
    t.push_back({"HIST",
                 {num("COUNT", K::Counter), text("QTP", 4, true), num("QID", K::Short, true), text("QNM", 16),
                  num("CID", K::Short, true), text("CNM", 16)},
                 {"QTP", "QID", "CID"}});
    t.push_back({"HIST2",
                 {num("IDX", K::Short, true), num("DTM", K::Date, true), num("CD", K::Short, true), text("QUT", 16),
                  text("MTP", 1), text("MTAG", 64), num("MVAL", K::Double), num("RVAL", K::Double),
                  num("MERR", K::Double)},
                 {"IDX", "DTM", "CD"}});
    t.push_back({"HIST3",
                 {num("IDX", K::Short, true), num("DTM", K::Date, true), num("CD", K::Short, true), text("COMM", 255)},
                 {"IDX", "DTM", "CD"}});
    {
        // The column list is put together before the push because of its numbered runs: 5 fixed
        // columns, 9 doubles and 5 texts of width 64, 19 in all. The order of appending is the
        // column order of the created table.
        std::vector<ColumnDef> c = {num("IDX", K::Short, true), num("DTM", K::Date, true), num("CD", K::Short, true),
                                    num("TP", K::Short, true), text("QUT", 16)};
        static const char* vals[] = {"VAL1", "VAL2", "VAL3", "VAL4", "VAL5", "VAL6", "VAL7", "VAL8", "VAL9"};
        for (const char* v : vals)
            c.push_back(num(v, K::Double));
        static const char* txts[] = {"TXT1", "TXT2", "TXT3", "TXT4", "TXT5"};
        for (const char* x : txts)
            c.push_back(text(x, 64));
        t.push_back({"HIST4", c, {"IDX", "DTM", "CD"}});
    }
    // NUM is part of the key, so the same IDX and DTM may occur once for each NUM. The second date
    // and user, DTM2 and USR2, may be Null.
    t.push_back({"HIST5",
                 {num("IDX", K::Short, true), num("NUM", K::Short, true), num("DTM", K::Date, true),
                  text("USR", 16, true), text("QUT", 16), text("MTP", 1), num("MVAL", K::Double),
                  num("MERR", K::Double), text("COMM", 90), num("DTM2", K::Date), text("USR2", 16)},
                 {"IDX", "NUM", "DTM"}});
    // Variants file. QNM and CNM hold any name the task's lists allow, whole.
    t.push_back({"VARIANTS", {num("VID", K::Short), text("VDESC", 50), num("VPARAM", K::Short)}, {"VID"}});
    // MERR is text here, while HIST2 and HIST5 hold a column of that name as a double, so values
    // moved between them need converting. The four key columns carry no notNull flag but become
    // NOT NULL through LINE_ID.
    t.push_back({"VARIANTS2",
                 {num("VID", K::Short), text("QTP", 4), num("QID", K::Short), text("QNM", kVariantNameWidth),
                  num("CID", K::Short), text("CNM", kVariantNameWidth), text("QUT", 16), text("MTP", 1),
                  num("MVAL", K::Double), text("MERR", 16), num("VVAL", K::Double)},
                 {"VID", "QTP", "QID", "CID"}});
    // The highest variant number ever given, so that a deleted variant's
    // number (and the history runs and export tags under it) is never reused.
    t.push_back({"VARIANTSMAX", {num("MAXVID", K::Short)}});
    // What-if file.
    for (const char* name : {"INPUTS", "OUTPUTS"}) {
        // No folded key is set, so TYPE and NAME compare by NOCASE alone, which in SQLite ignores
        // case for ASCII letters and no others.
        t.push_back({name,
                     {text("TYPE", 4), text("NAME", kWhatIfNameWidth), text("DESCR", kWhatIfDescriptionWidth),
                      num("OLDVAL", K::Double), text("UNIT", 16),
                      num("NEWVAL", K::Double), num("MAXDIF", K::Double), num("DIF", K::Double)},
                     {"TYPE", "NAME"}});
    }
    return t;
}

// A Counter brings its own PRIMARY KEY clause, because SQLite takes AUTOINCREMENT on an INTEGER
// PRIMARY KEY column and nowhere else. A table with such a column can therefore have no
// primaryKeyName and no primaryKeyConstraint on another column.
QString typeText(ColumnKind kind, int width)
{
    switch (kind) {
    case K::Text:
        return QStringLiteral("TEXT(%1)").arg(width);
    case K::Short:
        return QStringLiteral("SMALLINT");
    case K::Long:
        return QStringLiteral("INTEGER");
    case K::Double:
        return QStringLiteral("DOUBLE");
    case K::Date:
        return QStringLiteral("DATETIME");
    case K::Counter:
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    case K::Binary:
        return QStringLiteral("BLOB");
    }
    // The switch covers each ColumnKind, so this is reached just for a value outside the enum.
    return QString();
}

// Builds the clauses in the order name, type, primary key, NOT NULL, collation and check. A text
// column of width 32 that may be Null becomes the quoted name followed by TEXT(32) COLLATE NOCASE
// CHECK(length(name)<=32).
QString columnText(const ColumnDef& c, bool inLineId)
{
    const QString quoted = QuotedIdentifier(QString::fromLatin1(c.name));
    QString s = quoted + QLatin1Char(' ') + typeText(c.kind, c.width);
    if (c.primaryKeyConstraint)
        s += QStringLiteral(" CONSTRAINT %1 PRIMARY KEY").arg(QString::fromLatin1(c.primaryKeyConstraint));
    // A unique index in SQLite treats Nulls as different from each other, so rows with a Null key
    // part would get past LINE_ID. Its members are therefore NOT NULL even when the definition
    // does not say so.
    if (c.notNull || inLineId)
        s += QStringLiteral(" NOT NULL");
    // SQLite does not enforce the number in TEXT(n), so the CHECK has to. Null still passes,
    // because a CHECK fails on false and not on Null.
    if (c.kind == K::Text)
        s += QStringLiteral(" COLLATE NOCASE CHECK(length(%1)<=%2)").arg(quoted).arg(c.width);
    return s;
}

}  // namespace

// The vector is built once, on the first call, and is not changed afterwards. Pointers from
// FindTableDef therefore stay valid until the program ends, and callers must not delete them.
const std::vector<TableDef>& AllTableDefs()
{
    static const std::vector<TableDef> defs = buildDefs();
    return defs;
}

const TableDef* FindTableDef(const QString& table)
{
    const QString name = table.trimmed();
    for (const auto& def : AllTableDefs()) {
        if (name.compare(QLatin1String(def.name), Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

// The folded key columns, such as ID_KEY, are not part of this text: it lists the defined columns,
// then the table constraint if there is one. Whoever creates a table with foldedKeys has to add
// them separately.
QString GetTableColumns(const QString& table)
{
    const TableDef* def = FindTableDef(table);
    if (!def) {
        Beep();
        return QString();
    }
    QStringList parts;
    for (const auto& c : def->columns)
        parts.append(columnText(c, def->lineId.contains(QLatin1String(c.name))));
    // The four point tables are the ones that take this branch. TANK2 ends with CONSTRAINT
    // CONSTRAINT_2 PRIMARY KEY over ID and XVAL.
    if (def->primaryKeyName) {
        QStringList keys;
        for (const auto& k : def->primaryKey)
            keys.append(QuotedIdentifier(k));
        parts.append(QStringLiteral("CONSTRAINT %1 PRIMARY KEY (%2)")
                         .arg(QString::fromLatin1(def->primaryKeyName), keys.join(QLatin1Char(','))));
    }
    return parts.join(QLatin1Char(','));
}

// The names are neither quoted nor folded. An unknown table gives "" without a beep, just like a
// known table without LINE_ID, so the result cannot tell the two apart.
QString GetLineIdColumns(const QString& table)
{
    const TableDef* def = FindTableDef(table);
    return def ? def->lineId.join(QLatin1Char(',')) : QString();
}

// The name is not checked against the definitions, so any text gets an index name: " tank " gives
// LINE_ID_TANK.
QString LineIdIndexName(const QString& table)
{
    return QStringLiteral("LINE_ID_") + table.trimmed().toUpper();
}

// Several words share one storage kind: BYTE and YESNO become SMALLINT, SINGLE becomes DOUBLE. An
// unknown word or an empty quoted name gives "", which a caller must test before building a
// statement. The text holds no NOT NULL and no key, as SQLite refuses to add a primary key column,
// or a NOT NULL column without a default.
QString ColumnDefinition(const QString& column, const QString& typeWord, int size)
{
    const QString word = typeWord.trimmed().toUpper();
    // Of this object just the kind is read further down; name and width come from the parameters.
    ColumnDef c{"", K::Text, size, false};
    if (word == QLatin1String("TEXT") || word == QLatin1String("CHAR"))
        c.kind = K::Text;
    else if (word == QLatin1String("SHORT") || word == QLatin1String("BYTE") || word == QLatin1String("YESNO"))
        c.kind = K::Short;
    else if (word == QLatin1String("LONG") || word == QLatin1String("INTEGER"))
        c.kind = K::Long;
    else if (word == QLatin1String("DOUBLE") || word == QLatin1String("SINGLE") || word == QLatin1String("FLOAT"))
        c.kind = K::Double;
    else if (word == QLatin1String("DATE") || word == QLatin1String("DATETIME"))
        c.kind = K::Date;
    else if (word == QLatin1String("LONGBINARY"))
        c.kind = K::Binary;
    else
        return QString();
    const QString quoted = QuotedIdentifier(column.trimmed());
    if (quoted.isEmpty())
        return QString();
    if (c.kind == K::Text) {
        // A size of 0 or less means that no width was given, and the column then takes up to 255
        // characters.
        const int width = size > 0 ? size : 255;
        // The first arg fills both places marked %1, the declared width and the limit; the second
        // puts the column name into length().
        return quoted + QStringLiteral(" TEXT(%1) COLLATE NOCASE CHECK(length(%2)<=%1)").arg(width).arg(quoted);
    }
    return quoted + QLatin1Char(' ') + typeText(c.kind, 0);
}

QString FoldedKeyColumn(const QString& column)
{
    return column.trimmed().toUpper() + QStringLiteral("_KEY");
}

// Unlike NOCASE, this also folds letters beyond ASCII, so "Ä" and "ä" give the same key. Spaces
// around the name are kept and count as part of it.
QString FoldedKey(const QString& name)
{
    return name.toCaseFolded();
}

// Looks for the key in three places in turn: LINE_ID, the table constraint, then a key on a single
// column. TARGETS gives ID_KEY by the first, TANK2 gives ID_KEY and XVAL by the second, TANK gives
// ID_KEY by the third.
QStringList FoldedUniqueColumns(const TableDef& def)
{
    QStringList columns = def.lineId;
    if (columns.isEmpty())
        columns = def.primaryKey;
    if (columns.isEmpty()) {
        for (const auto& c : def.columns) {
            if (c.primaryKeyConstraint)
                columns.append(QString::fromLatin1(c.name));
        }
    }
    bool folded = false;
    for (QString& c : columns) {
        if (def.foldedKeys.contains(c)) {
            c = FoldedKeyColumn(c);
            folded = true;
        }
    }
    // A key without a folded name also gives an empty list: HIST is unique by QTP, QID and CID but
    // returns nothing. Empty therefore does not mean that the table has no key.
    return folded ? columns : QStringList();
}

QString TemplateNameOf(const QString& table)
{
    const QString name = table.trimmed().toUpper();
    // This is a prefix test, so it takes HIST to HIST5 and would take any later table whose name
    // begins the same way.
    if (name.startsWith(QLatin1String("HIST")))
        return QStringLiteral("TEMP_HST.MDB");
    if (name == QLatin1String("SOURCES") || name == QLatin1String("TARGETS"))
        return QStringLiteral("TEMP_SRC.MDB");
    // These names repeat the ones in the two loops of buildDefs, so a table added there needs an
    // entry here to get its template.
    static const QStringList straps = {"TANK", "TANK2", "DENS", "DENS2", "VISC", "VISC2", "AUX", "AUX2"};
    if (straps.contains(name))
        return QStringLiteral("TEMP_STR.MDB");
    if (name == QLatin1String("USERS"))
        return QStringLiteral("TEMP_USR.MDB");
    if (name == QLatin1String("VARIANTS") || name == QLatin1String("VARIANTS2") || name == QLatin1String("VARIANTSMAX"))
        return QStringLiteral("TEMP_VAR.MDB");
    if (name == QLatin1String("IMAG"))
        return QStringLiteral("TEMP_IMG.MDB");
    return QString();
}

}  // namespace voran
