/*
 * Turns tab-separated texts embedded in the program into tables of strings, looked up by table
 * name and then by column name. The first line that is neither blank nor a comment names the
 * columns, and the later ones become rows. The source functions split a citation cell into keys
 * and columns, and translate the keys into short texts through the SOURCES table, which is itself
 * loaded the same way.
 */
#include "refdata/reference_tables.h"

#include <QHash>

#include <string_view>

namespace voran {

namespace {

// The view owns no text; it stays valid because the table data is part of the program.
struct EmbeddedTable {
    const char* name;
    std::string_view text;
};

// The TSV files as the build embedded them.
const EmbeddedTable kTables[] = {
    {"SOURCES",
#include "refdata/SOURCES.tsv.inc"
    },
    {"CHEMELEM",
#include "refdata/CHEMELEM.tsv.inc"
    },
    {"CHEMCOMP",
#include "refdata/CHEMCOMP.tsv.inc"
    },
    {"ELEM",
#include "refdata/ELEM.tsv.inc"
    },
    {"MIX",
#include "refdata/MIX.tsv.inc"
    },
    {"FHEAT",
#include "refdata/FHEAT.tsv.inc"
    },
    {"CRIT",
#include "refdata/CRIT.tsv.inc"
    },
    {"VAPORCP",
#include "refdata/VAPORCP.tsv.inc"
    },
    {"NASA7",
#include "refdata/NASA7.tsv.inc"
    },
    {"NASA9",
#include "refdata/NASA9.tsv.inc"
    },
    {"HCOMB",
#include "refdata/HCOMB.tsv.inc"
    },
    {"DIPPR105",
#include "refdata/DIPPR105.tsv.inc"
    },
    {"CHAOSEAD",
#include "refdata/CHAOSEAD.tsv.inc"
    },
    {"WILSONPAIRS",
#include "refdata/WILSONPAIRS.tsv.inc"
    },
    {"WILSON",
#include "refdata/WILSON.tsv.inc"
    },
    {"WATERTABLES",
#include "refdata/WATERTABLES.tsv.inc"
    },
};

ReferenceTable parse(const QString& name, std::string_view text)
{
    ReferenceTable table;
    table.name = name;
    const QString all = QString::fromUtf8(text.data(), qsizetype(text.size()));
    for (QString line : all.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The blank test works on a trimmed copy, so leading tabs, which stand for empty cells,
        // stay in the line. A # marks a comment only as the first character.
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        QStringList cells = line.split(u'\t');
        if (table.columns.isEmpty()) {
            for (QString& c : cells)
                c = c.trimmed();
            table.columns = cells;
            continue;
        }
        // A line that ends early is padded, so two cells under four columns get two empty ones and
        // every column position exists in the row.
        while (cells.size() < table.columns.size())
            cells.append(QString());
        table.rows.append(cells);
    }
    return table;
}

}  // namespace

int ReferenceTable::column(const QString& name) const
{
    return int(columns.indexOf(name));
}

QString ReferenceTable::cell(const QStringList& row, const QString& name) const
{
    const int c = column(name);
    return c < 0 ? QString() : row.value(c).trimmed();
}

const QStringList& ReferenceTableNames()
{
    // Built once on first use, in the order of kTables; the returned reference stays valid for
    // later calls.
    static const QStringList names = [] {
        QStringList list;
        for (const EmbeddedTable& t : kTables)
            list.append(QString::fromLatin1(t.name));
        return list;
    }();
    return names;
}

ReferenceTable LoadReferenceTable(const QString& name)
{
    // The text is parsed anew on each call, so a caller that needs a table often should keep the
    // result.
    for (const EmbeddedTable& t : kTables)
        if (name == QLatin1String(t.name))
            return parse(name, t.text);
    return ReferenceTable{name, {}, {}};
}

QList<SourceCitation> ParseSourceCell(const QString& cell)
{
    QList<SourceCitation> out;
    for (const QString& part : cell.split(u';', Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        if (p.isEmpty())
            continue;
        // "A(X,Y)" gives the key A with the columns X and Y, mid() taking the 3 characters between
        // the brackets. A part with nothing before the bracket, or without a closing bracket at
        // its end, is taken whole as the key.
        const qsizetype open = p.indexOf(u'(');
        SourceCitation c;
        if (open > 0 && p.endsWith(u')')) {
            c.key = p.left(open).trimmed();
            for (const QString& col : p.mid(open + 1, p.size() - open - 2).split(u',', Qt::SkipEmptyParts))
                c.columns.append(col.trimmed());
        } else {
            c.key = p;
        }
        out.append(c);
    }
    return out;
}

QString SourceRemark(const QString& cell)
{
    // SOURCES is parsed on the first call only; later calls use the finished map.
    static const QHash<QString, QString> shorts = [] {
        QHash<QString, QString> map;
        const ReferenceTable sources = LoadReferenceTable(QStringLiteral("SOURCES"));
        for (const QStringList& row : sources.rows)
            map.insert(sources.cell(row, QStringLiteral("KEY")), sources.cell(row, QStringLiteral("SHORT")));
        return map;
    }();
    QStringList parts;
    for (const SourceCitation& c : ParseSourceCell(cell)) {
        const QString text = shorts.value(c.key, c.key);
        // Different keys can share one short text, which is then listed once, at its first place.
        if (!parts.contains(text))
            parts.append(text);
    }
    return parts.join(QStringLiteral("; "));
}

}  // namespace voran
