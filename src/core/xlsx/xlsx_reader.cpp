#include "core/xlsx/xlsx_reader.h"

#include "core/util/number_parse.h"
#include "core/xlsx/xml_nodes.h"
#include "core/xlsx/xlsx_parts.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <pugixml.hpp>
#include <zip.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace voran {

namespace {

using namespace xlsx;

// Limits that keep a damaged or hostile file from exhausting memory.
constexpr qint64 kMaxCells = 20'000'000;
constexpr int kMaxColumns = 16384;
constexpr int kMaxRows = 1048576;

struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Package = std::unique_ptr<zip_t, ZipCloser>;

class Workbook {
public:
    bool open(const QString& path, QString* error)
    {
        int code = 0;
        zip_.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
        if (!zip_)
            return fail(error, QStringLiteral("'%1' is no workbook that can be read (not a zip package).").arg(path));
        path_ = path;
        QString main = QStringLiteral("xl/workbook.xml");
        for (const Relationship& r : readRelationships(zip_.get(), QString()))
            if (r.type == QLatin1String("officeDocument"))
                main = r.target;
        QByteArray bytes;
        bool missing = false;
        pugi::xml_document doc;
        if (!readPart(zip_.get(), main, bytes, missing) || !parse(bytes, doc))
            return damaged(error, main);
        const QHash<QString, Relationship> rels = readRelationships(zip_.get(), main);
        const pugi::xml_attribute date1904 = child(child(doc, "workbook"), "workbookPr").attribute("date1904");
        base1904_ = date1904 && (date1904.as_bool() || QByteArray(date1904.value()) == "1");
        for (const Relationship& r : rels)
            if (r.type == QLatin1String("styles"))
                stylesPart_ = r.target;
        for (pugi::xml_node s = child(child(doc, "workbook"), "sheets").first_child(); s; s = s.next_sibling()) {
            if (!is(s, "sheet"))
                continue;
            const Relationship r = rels.value(QString::fromUtf8(attribute(s, "id").value()));
            if (r.type != QLatin1String("worksheet"))
                continue;  // chart sheets and dialog sheets hold no cells
            names_.append(QString::fromUtf8(s.attribute("name").value()));
            parts_.append(r.target);
        }
        if (names_.isEmpty())
            return damaged(error, main);
        for (const Relationship& r : rels)
            if (r.type == QLatin1String("sharedStrings"))
                return readSharedStrings(r.target, error);
        return true;
    }

    const QStringList& names() const { return names_; }
    const QStringList& parts() const { return parts_; }

    bool readSheet(int index, XlsxSheet& sheet, QString* error, const XlsxReadOptions& options = {})
    {
        if (options.datesAsDateTimes && !readDateStyles(error))
            return false;
        datesAsDateTimes_ = options.datesAsDateTimes;
        QByteArray bytes;
        bool missing = false;
        pugi::xml_document doc;
        if (!readPart(zip_.get(), parts_[index], bytes, missing) || !parse(bytes, doc))
            return damaged(error, parts_[index]);
        sheet.name = names_[index];
        sheet.rows.clear();
        // The rows as read, each as long as its last cell; the slots held
        // are counted so that a hostile file cannot exhaust memory.
        QList<QVariantList> cells;
        qint64 held = 0;
        int width = 0;
        int row = -1;
        for (pugi::xml_node r = child(child(child(doc, "worksheet"), "sheetData"), "row"); r; r = r.next_sibling()) {
            if (!is(r, "row"))
                continue;
            const pugi::xml_attribute number = r.attribute("r");
            row = number ? number.as_int() - 1 : row + 1;
            if (row < 0 || row >= kMaxRows)
                return damaged(error, parts_[index]);
            int column = -1;
            bool firstCell = true;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
                if (!is(c, "c"))
                    continue;
                const pugi::xml_attribute ref = c.attribute("r");
                int refRow = row;
                if (!ref)
                    ++column;
                else if (!ParseCellReference(QString::fromUtf8(ref.value()), column, refRow))
                    return damaged(error, parts_[index]);
                // A row without its number takes the one its first cell names.
                if (refRow != row && (number || !firstCell))
                    return damaged(error, parts_[index]);
                row = refRow;
                firstCell = false;
                if (column >= kMaxColumns)
                    return damaged(error, parts_[index]);
                QVariant value;
                if (!cellValue(c, value))
                    return damaged(error, parts_[index]);
                if (value.isNull() && options.uncachedFormulas && child(c, "f"))
                    options.uncachedFormulas->append({row, column});
                if (!value.isNull()) {
                    if (row >= cells.size()) {
                        if (row >= cells.capacity())
                            cells.reserve(std::max<qsizetype>(row + 1, 2 * cells.capacity()));
                        cells.resize(row + 1);
                    }
                    QVariantList& line = cells[row];
                    if (column >= line.size()) {
                        held += column + 1 - line.size();
                        if (held > kMaxCells)
                            return tooLarge(error, sheet.name);
                        line.resize(column + 1);
                    }
                    line[column] = value;
                    width = std::max(width, column + 1);
                }
            }
        }
        if (cells.isEmpty())
            return true;
        if (qint64(cells.size()) * width > kMaxCells)
            return tooLarge(error, sheet.name);
        for (QVariantList& line : cells)
            line.resize(width);
        sheet.rows = std::move(cells);
        return true;
    }

private:
    bool tooLarge(QString* error, const QString& name) const
    {
        return fail(error, QStringLiteral("Sheet %1 of '%2' is too large to be read.").arg(name, path_));
    }

    bool damaged(QString* error, const QString& part) const
    {
        return fail(error, QStringLiteral("The workbook '%1' is damaged: its part %2 cannot be read.").arg(path_, part));
    }

    // Which cell formats (by their index in cellXfs) show dates.
    bool readDateStyles(QString* error)
    {
        dateStyles_.clear();
        if (stylesPart_.isEmpty())
            return true;
        QByteArray bytes;
        bool missing = false;
        pugi::xml_document doc;
        if (!readPart(zip_.get(), stylesPart_, bytes, missing) || !parse(bytes, doc))
            return missing || damaged(error, stylesPart_);
        const pugi::xml_node styles = child(doc, "styleSheet");
        QHash<int, bool> customDates;
        for (pugi::xml_node f = child(styles, "numFmts").first_child(); f; f = f.next_sibling())
            if (is(f, "numFmt"))
                customDates.insert(f.attribute("numFmtId").as_int(),
                                   isDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value())));
        for (pugi::xml_node xf = child(child(styles, "cellXfs"), "xf"); xf; xf = xf.next_sibling()) {
            if (!is(xf, "xf"))
                continue;
            const int id = xf.attribute("numFmtId").as_int();
            dateStyles_.append(customDates.contains(id) ? customDates.value(id) : isBuiltInDateFormat(id));
        }
        return true;
    }

    bool isDateCell(const pugi::xml_node& c) const
    {
        if (!datesAsDateTimes_)
            return false;
        const pugi::xml_attribute style = c.attribute("s");
        const int index = style ? style.as_int(-1) : 0;
        return index >= 0 && index < dateStyles_.size() && dateStyles_[index];
    }

    bool readSharedStrings(const QString& part, QString* error)
    {
        QByteArray bytes;
        bool missing = false;
        pugi::xml_document doc;
        if (!readPart(zip_.get(), part, bytes, missing) || !parse(bytes, doc))
            return damaged(error, part);
        for (pugi::xml_node si = child(doc, "sst").first_child(); si; si = si.next_sibling())
            if (is(si, "si"))
                strings_.append(itemText(si));
        return true;
    }

    bool cellValue(const pugi::xml_node& c, QVariant& value) const
    {
        // Type and number are read from the parsed text in place: a sheet
        // holds many cells, and a text per cell would cost a copy each.
        const char* type = c.attribute("t").value();
        if (std::strcmp(type, "inlineStr") == 0) {
            value = itemText(child(c, "is"));
            return true;
        }
        const char* v = child(c, "v").child_value();
        if (*v == '\0')
            return true;  // a cell with a style and no value
        const QByteArray bytes = QByteArray::fromRawData(v, qsizetype(std::strlen(v)));
        if (std::strcmp(type, "s") == 0) {
            bool ok = false;
            const int i = bytes.trimmed().toInt(&ok);
            if (!ok || i < 0 || i >= strings_.size())
                return false;
            value = strings_[i];
        } else if (std::strcmp(type, "b") == 0) {
            value = bytes.trimmed() != "0";
        } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0 || std::strcmp(type, "d") == 0) {
            value = decodeEscapes(QString::fromUtf8(bytes));
        } else {
            bool ok = false;
            double x = bytes.toDouble(&ok);
            if (!ok && !TryParseNumber(QString::fromUtf8(bytes), x))
                return false;
            value = isDateCell(c) ? QVariant(serialDateTime(x, base1904_)) : QVariant(x);
        }
        return true;
    }

    Package zip_;
    QString path_;
    QStringList names_;
    QStringList parts_;
    QStringList strings_;
    QString stylesPart_;
    QList<bool> dateStyles_;
    bool base1904_ = false;
    bool datesAsDateTimes_ = false;
};

}  // namespace

bool ParseCellReference(const QString& reference, int& column, int& row)
{
    qsizetype i = 0;
    int c = 0;
    while (i < reference.size() && reference[i].isLetter() && reference[i].unicode() < 128) {
        c = c * 26 + (reference[i].toUpper().unicode() - 'A' + 1);
        if (c > kMaxColumns)
            return false;
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > kMaxRows || !reference[i].isDigit())
        return false;
    column = c - 1;
    row = r - 1;
    return true;
}

bool ReadXlsxSheetNames(const QString& path, QStringList& names, QString* error)
{
    Workbook book;
    if (!book.open(path, error))
        return false;
    names = book.names();
    return true;
}

bool ReadXlsxSheet(const QString& path, const QString& sheetName, XlsxSheet& sheet, QString* error,
                   const XlsxReadOptions& options)
{
    Workbook book;
    if (!book.open(path, error))
        return false;
    int index = 0;
    if (!sheetName.isEmpty()) {
        index = -1;
        for (int i = 0; i < book.names().size() && index < 0; ++i)
            if (book.names()[i].compare(sheetName, Qt::CaseInsensitive) == 0)
                index = i;
        if (index < 0)
            return fail(error, QStringLiteral("The workbook '%1' has no sheet %2.").arg(path, sheetName));
    }
    return book.readSheet(index, sheet, error, options);
}

bool FindXlsxSheetPart(const QString& path, const QString& sheetName, QString& name, QString& part, QString* error)
{
    Workbook book;
    if (!book.open(path, error))
        return false;
    for (int i = 0; i < book.names().size(); ++i)
        if (book.names()[i].compare(sheetName, Qt::CaseInsensitive) == 0) {
            name = book.names()[i];
            part = book.parts()[i];
            return true;
        }
    return fail(error, QStringLiteral("The workbook '%1' has no sheet %2.").arg(path, sheetName));
}

bool ReadXlsxWorkbook(const QString& path, QList<XlsxSheet>& sheets, QString* error)
{
    Workbook book;
    if (!book.open(path, error))
        return false;
    QList<XlsxSheet> read;
    for (int i = 0; i < book.names().size(); ++i) {
        XlsxSheet sheet;
        if (!book.readSheet(i, sheet, error))
            return false;
        read.append(sheet);
    }
    sheets = read;
    return true;
}

}  // namespace voran
