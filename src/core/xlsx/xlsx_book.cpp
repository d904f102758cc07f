/*
 * Opens an xlsx package, reads and changes its cells, formulas, sheets and protection, and saves
 * it again. Open finds the parts through the package's relations, reads the shared texts and
 * indexes the cells of each worksheet. Changes go into XML documents held in memory, and a changed
 * part is marked dirty or removed. Save copies the package the book was read from and replaces or
 * deletes just the marked parts, so untouched parts pass through as they were. Row, column and
 * sheet numbers are zero-based, and sheet numbers count worksheets only.
 */
#include "core/xlsx/xlsx_book.h"

#include "core/xlsx/xlsx_cells.h"
#include "core/xlsx/xlsx_parts.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xml_nodes.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <set>
#include <string>
#include <unistd.h>

namespace voran {

using namespace xlsx;

namespace {

const char* const kCalcChainType = "calcChain";
const char* const kWorkbookType = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml";
const char* const kTemplateType = "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml";

// Discarding closes the archive without writing. The book's own handle is only read from; Save
// makes its changes through a second handle on a temporary copy.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// The namespace prefix with its colon: "x:row" gives "x:", "row" gives an empty text. New elements
// take the prefix of their surroundings, since without it they would fall into another namespace.
std::string prefixOf(const pugi::xml_node& node)
{
    const char* name = node.name();
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(name, size_t(colon - name + 1)) : std::string();
}

// The zero-based row of a row element: its number, else that of its first
// cell, else the one after the row before it.
int rowNumberOf(const pugi::xml_node& row, int previous)
{
    const pugi::xml_attribute r = row.attribute("r");
    if (r)
        return r.as_int() - 1;
    // The row has no number of its own, so the first cell with a readable reference tells it. A
    // cell "B7" gives row 6.
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        int column = 0;
        int number = 0;
        if (is(c, "c") && ParseCellReference(QString::fromUtf8(c.attribute("r").value()), column, number))
            return number;
    }
    return previous + 1;
}

int columnOf(const pugi::xml_node& cell, int previous)
{
    int column = 0;
    int row = 0;
    const pugi::xml_attribute r = cell.attribute("r");
    if (r && ParseCellReference(QString::fromUtf8(r.value()), column, row))
        return column;
    // A cell without a usable reference stands right of the one before it. The callers start with
    // -1, so a first cell without a reference lands in column 0.
    return previous + 1;
}

// A row or cell element is inserted where its number belongs.
pugi::xml_node rowNode(pugi::xml_node sheetData, int row, const std::string& prefix)
{
    // Rows must stay in ascending order. With rows numbered 2 and 4 in the file, asking for the
    // zero-based row 2 stops at number 4 and inserts a row numbered 3 before it. If no higher row
    // is met, the new one goes to the end.
    int previous = -1;
    for (pugi::xml_node r = sheetData.first_child(); r; r = r.next_sibling()) {
        if (!is(r, "row"))
            continue;
        const int n = rowNumberOf(r, previous);
        if (n == row)
            return r;
        if (n > row) {
            pugi::xml_node added = sheetData.insert_child_before((prefix + "row").c_str(), r);
            added.append_attribute("r") = row + 1;
            return added;
        }
        previous = n;
    }
    pugi::xml_node added = sheetData.append_child((prefix + "row").c_str());
    added.append_attribute("r") = row + 1;
    return added;
}

pugi::xml_node cellNode(pugi::xml_node row, int column, int rowIndex, const std::string& prefix)
{
    // The full reference is written to a new cell, so that its place no longer depends on its
    // neighbours. The search works as in rowNode: the existing cell, else a new one before the
    // first cell further right, else one at the end.
    const QByteArray reference = CellReference(column, rowIndex).toLatin1();
    int previous = -1;
    for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
        if (!is(c, "c"))
            continue;
        const int n = columnOf(c, previous);
        if (n == column)
            return c;
        if (n > column) {
            pugi::xml_node added = row.insert_child_before((prefix + "c").c_str(), c);
            added.append_attribute("r") = reference.constData();
            return added;
        }
        previous = n;
    }
    pugi::xml_node added = row.append_child((prefix + "c").c_str());
    added.append_attribute("r") = reference.constData();
    return added;
}

// A child element in schema order: before an extension list.
pugi::xml_node addCellChild(pugi::xml_node cell, const std::string& prefix, const char* name)
{
    const pugi::xml_node ext = child(cell, "extLst");
    const std::string full = prefix + name;
    return ext ? cell.insert_child_before(full.c_str(), ext) : cell.append_child(full.c_str());
}

// Empties the cell but leaves its style attribute, so a new value keeps the old look. The type
// must go as well: a leftover "s" would turn a newly written number 5 into a reference to shared
// text 5.
void clearCell(pugi::xml_node cell)
{
    for (const char* name : {"f", "v", "is"})
        while (pugi::xml_node old = child(cell, name))
            cell.remove_child(old);
    cell.remove_attribute("t");
}

// Expects a cell that clearCell has emptied: with no type attribute the value is read as a number,
// and a second value element would be one too many.
void setNumber(pugi::xml_node cell, double value, const std::string& prefix)
{
    addCellChild(cell, prefix, "v").text().set(numberText(value).constData());
}

// The text is stored inside the cell itself, so the shared texts, which Open reads and then drops
// from memory, need not be extended or written.
void setText(pugi::xml_node cell, const QString& value, const std::string& prefix)
{
    const QByteArray text = value.toUtf8();
    cell.insert_attribute_after("t", cell.attribute("r")) = "inlineStr";
    pugi::xml_node t = addCellChild(cell, prefix, "is").append_child((prefix + "t").c_str());
    // XML readers may trim blanks at the ends, so the text asks for them to be kept. The test for
    // an empty text comes first because front and back need at least one byte.
    if (!text.isEmpty() && (text.front() == ' ' || text.back() == ' ' || text.contains('\n')))
        t.append_attribute("xml:space") = "preserve";
    t.text().set(text.constData());
}

// The used range grows to hold the written cells.
void widenDimension(pugi::xml_node worksheet, int lastColumn, int lastRow)
{
    pugi::xml_node dimension = child(worksheet, "dimension");
    if (!dimension)
        return;
    const QString ref = QString::fromUtf8(dimension.attribute("ref").value());
    const QString first = ref.section(QLatin1Char(':'), 0, 0);
    const QString last = ref.section(QLatin1Char(':'), -1);
    int column = 0;
    int row = 0;
    // The last corner only ever moves outwards. With "A1:C5" and a cell written at D2, column 3
    // and row 1 meet column 2 and row 4, so the larger of each gives "A1:D5". A reference to a
    // single cell serves as both first and last corner.
    if (ParseCellReference(last, column, row)) {
        if (column >= lastColumn && row >= lastRow)
            return;
        lastColumn = std::max(lastColumn, column);
        lastRow = std::max(lastRow, row);
    }
    const QString start = first.isEmpty() ? QStringLiteral("A1") : first;
    const QByteArray value = (start + QLatin1Char(':') + CellReference(lastColumn, lastRow)).toUtf8();
    if (!dimension.attribute("ref"))
        dimension.append_attribute("ref");
    dimension.attribute("ref").set_value(value.constData());
}

// The stored hash of a protection of the newer kind: the digest of salt and
// password (UTF-16LE), digested again with each iteration's number.
QByteArray protectionDigest(const QString& algorithm, const QByteArray& salt, const QString& password, int spinCount)
{
    const EVP_MD* md = algorithm == QLatin1String("SHA-512")   ? EVP_sha512()
                       : algorithm == QLatin1String("SHA-384") ? EVP_sha384()
                       : algorithm == QLatin1String("SHA-256") ? EVP_sha256()
                       : algorithm == QLatin1String("SHA-1")   ? EVP_sha1()
                                                               : nullptr;
    // The spin count comes from the file, so it is bounded before it drives the loop below. An
    // unknown algorithm or a count out of range gives an empty result, which protectionMatches
    // treats as no match.
    if (!md || spinCount < 0 || spinCount > 10'000'000)
        return {};
    QByteArray utf16;
    // The low byte goes first whatever the byte order of the machine. A character outside the
    // basic plane is two units here and so adds four bytes.
    for (QChar c : password) {
        utf16.append(char(c.unicode() & 0xff));
        utf16.append(char(c.unicode() >> 8));
    }
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // Each call writes over the same buffer, so the result is copied out into a byte array before
    // the next round begins.
    const auto digest = [&](const QByteArray& data) {
        EVP_Digest(data.constData(), size_t(data.size()), out, &length, md, nullptr);
        return QByteArray(reinterpret_cast<const char*>(out), int(length));
    };
    QByteArray hash = digest(salt + utf16);
    for (int i = 0; i < spinCount; ++i) {
        QByteArray round = hash;
        // The round number follows the hash as four bytes, lowest first: round 258 appends 02 01
        // 00 00. Numbering starts at 0.
        for (int b = 0; b < 4; ++b)
            round.append(char((quint32(i) >> (8 * b)) & 0xff));
        hash = digest(round);
    }
    return hash;
}

// The newer hash decides alone when it is present, even if an old one stands beside it. With
// neither, the sheet was protected without a password and only the empty one fits.
bool protectionMatches(const pugi::xml_node& protection, const QString& password)
{
    const pugi::xml_attribute legacy = protection.attribute("password");
    const pugi::xml_attribute hash = protection.attribute("hashValue");
    if (hash) {
        const QByteArray salt = QByteArray::fromBase64(protection.attribute("saltValue").value());
        const QByteArray expected = QByteArray::fromBase64(hash.value());
        const QByteArray got = protectionDigest(QString::fromUtf8(protection.attribute("algorithmName").value()), salt,
                                                password, protection.attribute("spinCount").as_int());
        // An unsupported algorithm yields an empty digest. Without the first test it would equal
        // an empty stored hash and let every password through.
        return !got.isEmpty() && got == expected;
    }
    if (legacy && *legacy.value())
        return QString::fromUtf8(legacy.value()).compare(LegacyProtectionHash(password), Qt::CaseInsensitive) == 0;
    return password.isEmpty();
}

}  // namespace

QString LegacyProtectionHash(const QString& password)
{
    // Only the first 15 Latin-1 bytes take part, and characters beyond Latin-1 lose their identity
    // in the conversion, so different passwords can share a hash.
    const QByteArray bytes = password.toLatin1().left(15);
    quint16 hash = 0;
    // Works from the last byte to the first. Before each byte is mixed in, the hash is rotated
    // left by one within 15 bits: bit 14 comes back as bit 0.
    for (int i = int(bytes.size()) - 1; i >= 0; --i) {
        hash = quint16(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
        hash ^= quint8(bytes[i]);
    }
    // One more rotation, then the length and a constant are mixed in. For "a" the loop leaves
    // 0061, the rotation makes it 00C2, the length 1 gives 00C3 and the constant gives "CE88". An
    // empty password gives "CE4B".
    hash = quint16(((hash >> 14) & 0x01) | ((hash << 1) & 0x7fff));
    hash ^= quint16(bytes.size());
    hash ^= 0xce4b;
    return QStringLiteral("%1").arg(hash, 4, 16, QLatin1Char('0')).toUpper();
}

// Tells the two kinds of compound file apart before the zip reader is tried. None means that the
// file has another signature or could not be opened; in both cases Open goes on, and the zip
// reader reports the failure.
XlsxOpenRefusal ClassifyCompoundDocument(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return XlsxOpenRefusal::None;
    static const QByteArray signature = QByteArray::fromHex("D0CF11E0A1B11AE1");
    if (file.read(8) != signature)
        return XlsxOpenRefusal::None;
    // An encrypted package names its stream in the container's directory.
    const QByteArray name = QByteArray::fromHex("45006E0063007200790070007400650064005000610063006B00610067006500");
    // Goes back over the signature so that the search covers the file from its first byte.
    file.seek(0);
    constexpr qint64 kChunk = 1 << 20;
    QByteArray carry;
    // Reads pieces of 1 MiB and stops after 64 of them, so a huge file costs at most 64 MiB of
    // reading. A name that first appears later is not found, and the file then counts as an old
    // binary one.
    for (qint64 read = 0; read < 64 * kChunk && !file.atEnd(); read += kChunk) {
        const QByteArray chunk = carry + file.read(kChunk);
        if (chunk.contains(name))
            return XlsxOpenRefusal::Encrypted;
        // The tail of this piece is put in front of the next, so a name cut in two by the border
        // between pieces is still found whole.
        carry = chunk.right(name.size());
    }
    return XlsxOpenRefusal::OldBinary;
}

// Holds the state of one opened book. The documents in parts own all XML nodes; grids and the
// nodes handed around are mere handles into them, so a document may leave parts only together with
// its grid.
struct XlsxBook::Impl {
    struct Sheet {
        QString name;
        QString relId;
        QString part;
        // False for other kinds of sheet, such as chart sheets. They stay in allSheets because
        // positions in the workbook count them too.
        bool worksheet = true;
    };
    struct Grid {
        std::string prefix;
        // Sorted by row first and then by column; RowCount and FilledCells rely on this order.
        std::map<std::pair<int, int>, pugi::xml_node> cells;  // (row, column)
    };

    QString path;
    std::unique_ptr<zip_t, ZipCloser> zip;
    XlsxOpenRefusal refusal = XlsxOpenRefusal::None;
    QString workbookPart;
    QString stylesPart;
    QString sharedStringsPart;
    QStringList strings;
    bool base1904 = false;
    std::vector<Sheet> allSheets;
    // The sheet numbers of the public methods are places in this list. A place leads to an entry
    // of allSheets and from there to the part's name.
    std::vector<int> worksheets;  // indexes into allSheets
    std::map<QString, std::unique_ptr<pugi::xml_document>> parts;
    // Parts whose document in memory differs from the archive. A change that is not marked here
    // through touch is lost at Save.
    std::set<QString> dirty;
    // Parts to be deleted from the archive at Save. Until then load refuses them, so a removed
    // part cannot come back from the old archive.
    std::set<QString> removed;
    mutable std::map<QString, Grid> grids;
    std::map<std::pair<int, int>, int> dateStyles;  // (style, number format) -> new style

    // Returns the document from memory or reads it from the archive once. A failure gives null and
    // is not remembered, so the next call tries again. The pointer stays valid while other parts
    // are added, because the map owns each document through a pointer of its own.
    pugi::xml_document* load(const QString& part)
    {
        auto it = parts.find(part);
        if (it != parts.end())
            return it->second.get();
        QByteArray bytes;
        bool missing = false;
        auto doc = std::make_unique<pugi::xml_document>();
        // Text made only of blanks is kept, since a cell may hold just a space, and so is the XML
        // declaration, which goes back into the saved part. Blank text between elements thus also
        // becomes nodes, which is why loops over siblings test each node with is().
        if (!zip || removed.count(part) || !readPart(zip.get(), part, bytes, missing) ||
            !doc->load_buffer(bytes.constData(), size_t(bytes.size()),
                              pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration))
            return nullptr;
        return parts.emplace(part, std::move(doc)).first->second.get();
    }

    void touch(const QString& part) { dirty.insert(part); }

    // Forgets all that is held of the part, its grid included, whose nodes would otherwise point
    // into a deleted document. The name must not be a reference into one of these containers, as
    // it is still needed after the erasing.
    void removePart(const QString& part)
    {
        parts.erase(part);
        dirty.erase(part);
        grids.erase(part);
        removed.insert(part);
    }

    // Dereferences without a test, so it may be called only once the workbook part has loaded.
    // Open checks this before its first call.
    pugi::xml_node workbook() { return child(*load(workbookPart), "workbook"); }

    // The index of a worksheet's cells, built at first use and then kept. Null means a sheet
    // number out of range or a part that cannot be read. Whoever adds a cell element must also
    // enter it here, as writeValue does.
    Grid* grid(int sheet)
    {
        if (sheet < 0 || sheet >= int(worksheets.size()))
            return nullptr;
        const QString& part = allSheets[size_t(worksheets[size_t(sheet)])].part;
        auto it = grids.find(part);
        if (it != grids.end())
            return &it->second;
        pugi::xml_document* doc = load(part);
        if (!doc)
            return nullptr;
        Grid g;
        const pugi::xml_node ws = doc->document_element();
        g.prefix = prefixOf(ws);
        int row = -1;
        for (pugi::xml_node r = child(child(ws, "sheetData"), "row"); r; r = r.next_sibling()) {
            if (!is(r, "row"))
                continue;
            // The number found is carried on to the next row, so that rows without a number of
            // their own continue the count. The columns within each row work the same way.
            row = rowNumberOf(r, row);
            int column = -1;
            for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling())
                if (is(c, "c")) {
                    column = columnOf(c, column);
                    g.cells[{row, column}] = c;
                }
        }
        return &grids.emplace(part, std::move(g)).first->second;
    }

    // Does not check the sheet number; the callers do so first.
    pugi::xml_node worksheetNode(int sheet)
    {
        pugi::xml_document* doc = load(allSheets[size_t(worksheets[size_t(sheet)])].part);
        return doc ? doc->document_element() : pugi::xml_node();
    }

    pugi::xml_node styles()
    {
        pugi::xml_document* doc = stylesPart.isEmpty() ? nullptr : load(stylesPart);
        return doc ? child(*doc, "styleSheet") : pugi::xml_node();
    }

    // The style number of a cell is the place of its xf element among its kind, so other nodes are
    // not counted. A number out of range gives an empty node: showsDate takes it as showing no
    // date, and IsCellLocked as locked.
    pugi::xml_node cellFormat(int style)
    {
        int i = 0;
        for (pugi::xml_node xf = child(child(styles(), "cellXfs"), "xf"); xf; xf = xf.next_sibling())
            if (is(xf, "xf") && i++ == style)
                return xf;
        return {};
    }

    // Whether a cell format shows dates: a built-in date format, or a format
    // code of the book's own with date or time parts. A general format of
    // the book's own (as some programs write it) shows none.
    bool showsDate(const pugi::xml_node& xf)
    {
        if (!xf)
            return false;
        const int id = xf.attribute("numFmtId").as_int();
        // The book's own definitions are searched first. One found here decides alone, even when
        // its number also belongs to a built-in date format.
        for (pugi::xml_node f = child(child(styles(), "numFmts"), "numFmt"); f; f = f.next_sibling())
            if (is(f, "numFmt") && f.attribute("numFmtId").as_int() == id)
                return isDateFormatCode(QString::fromUtf8(f.attribute("formatCode").value()));
        return isBuiltInDateFormat(id);
    }

    // A book without a styles part gets one with the default cell format.
    void addStylesPart()
    {
        pugi::xml_document* rels = load(relsOf(workbookPart));
        pugi::xml_document* types = load(QStringLiteral("[Content_Types].xml"));
        // The new part needs both a relation and a content type. When either list is unreadable
        // nothing is changed, and dateStyleFor falls back to the cell's own style.
        if (!rels || !types)
            return;
        const QString folder = folderOfPart(workbookPart);
        QString name = QStringLiteral("styles.xml");
        // Looks for a name the archive does not hold yet: styles.xml, then styles1.xml,
        // styles2.xml and so on.
        for (int n = 1; zip && zip_name_locate(zip.get(), partPath(folder, name).toUtf8().constData(), 0) >= 0; ++n)
            name = QStringLiteral("styles%1.xml").arg(n);
        const QString part = partPath(folder, name);
        auto doc = std::make_unique<pugi::xml_document>();
        static const char kStyles[] =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
            "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
            "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
            "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
            "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
            "<cellXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/></cellXfs>"
            "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
            "</styleSheet>";
        // Parsed before the relations and content types are altered, so a failure here leaves the
        // package as it was.
        if (!doc->load_string(kStyles, pugi::parse_default | pugi::parse_declaration))
            return;
        pugi::xml_node list = child(*rels, "Relationships");
        const auto taken = [&list](const QByteArray& id) {
            for (pugi::xml_node r = list.first_child(); r; r = r.next_sibling())
                if (id == r.attribute("Id").value())
                    return true;
            return false;
        };
        // Relation ids must be unique within their list, so a number is appended until the id is
        // free.
        QByteArray id = "rIdStyles";
        for (int n = 1; taken(id); ++n)
            id = "rIdStyles" + QByteArray::number(n);
        pugi::xml_node r = list.append_child((prefixOf(list) + "Relationship").c_str());
        r.append_attribute("Id") = id.constData();
        r.append_attribute("Type") = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
        r.append_attribute("Target") = name.toUtf8().constData();
        pugi::xml_node typeList = child(*types, "Types");
        pugi::xml_node o = typeList.append_child((prefixOf(typeList) + "Override").c_str());
        o.append_attribute("PartName") = (QLatin1Char('/') + part).toUtf8().constData();
        o.append_attribute("ContentType") = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
        // The part does not exist in the archive, so it is placed in memory directly, where load
        // finds it. All three changed parts are marked; a styles part without its relation or
        // content type would not be recognised.
        parts[part] = std::move(doc);
        removed.erase(part);
        stylesPart = part;
        touch(part);
        touch(relsOf(workbookPart));
        touch(QStringLiteral("[Content_Types].xml"));
    }

    // The style that shows the cell's style with a date format, when the
    // cell's own shows no date (whatever else it shows).
    int dateStyleFor(int style, int format)
    {
        if (!styles())
            addStylesPart();
        pugi::xml_node xf = cellFormat(style);
        // A cell that shows dates already keeps its style, so a format chosen by the user is not
        // replaced.
        if (showsDate(xf))
            return style;
        pugi::xml_node xfs = child(styles(), "cellXfs");
        if (!xfs)
            return style;
        // One added style serves all cells with the same old style and format. Without this memory
        // each written date would add another entry to the styles part.
        const auto key = std::make_pair(style, format);
        if (auto it = dateStyles.find(key); it != dateStyles.end())
            return it->second;
        // The copy carries over font, fill, borders and alignment, so only the number format
        // changes. If the cell's style does not exist, a bare entry is added and filled with the
        // defaults below.
        pugi::xml_node added = xf ? xfs.append_copy(xf) : xfs.append_child((prefixOf(xfs) + "xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
            if (!added.attribute(a))
                added.append_attribute(a) = 0;
        added.attribute("numFmtId") = format;
        if (!added.attribute("applyNumberFormat"))
            added.append_attribute("applyNumberFormat");
        added.attribute("applyNumberFormat") = 1;
        // The new entry is the last one, so its number is the count less one: a fourth entry makes
        // the count 4 and is style 3. Counting the elements avoids relying on the stored count.
        int count = 0;
        for (pugi::xml_node x = xfs.first_child(); x; x = x.next_sibling())
            count += is(x, "xf") ? 1 : 0;
        if (!xfs.attribute("count"))
            xfs.append_attribute("count");
        xfs.attribute("count") = count;
        touch(stylesPart);
        dateStyles[key] = count - 1;
        return count - 1;
    }

    // The calculation chain lists the cells that hold formulas and no longer fits once one of them
    // is overwritten. It is an optional part that the spreadsheet builds anew, so it is dropped
    // whole, together with its relation and content type.
    void dropCalculationChain()
    {
        pugi::xml_document* rels = load(relsOf(workbookPart));
        if (!rels)
            return;
        pugi::xml_node list = child(*rels, "Relationships");
        for (pugi::xml_node r = list.first_child(); r;) {
            // The next node is fetched first, because r is no longer usable after its removal.
            pugi::xml_node next = r.next_sibling();
            const QString type = QString::fromUtf8(r.attribute("Type").value()).section(QLatin1Char('/'), -1);
            if (is(r, "Relationship") && type == QLatin1String(kCalcChainType)) {
                const QString target = partPath(folderOfPart(workbookPart), QString::fromUtf8(r.attribute("Target").value()));
                list.remove_child(r);
                removePart(target);
                removeContentType(target);
                touch(relsOf(workbookPart));
            }
            r = next;
        }
    }

    void removeContentType(const QString& part)
    {
        pugi::xml_document* types = load(QStringLiteral("[Content_Types].xml"));
        if (!types)
            return;
        pugi::xml_node list = child(*types, "Types");
        // Content types name a part with a leading slash, which the part names held here lack. The
        // comparison ignores case, as package part names do.
        const QByteArray name = (QLatin1Char('/') + part).toUtf8();
        for (pugi::xml_node o = list.first_child(); o;) {
            pugi::xml_node next = o.next_sibling();
            if (is(o, "Override") && QByteArray(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0) {
                list.remove_child(o);
                touch(QStringLiteral("[Content_Types].xml"));
            }
            o = next;
        }
    }

    void setMainContentType(const char* type)
    {
        pugi::xml_document* types = load(QStringLiteral("[Content_Types].xml"));
        if (!types)
            return;
        const QByteArray name = (QLatin1Char('/') + workbookPart).toUtf8();
        // The workbook part is marked only when its type really changes, so setting the same type
        // again leaves the package untouched.
        for (pugi::xml_node o = child(*types, "Types").first_child(); o; o = o.next_sibling())
            if (is(o, "Override") && QByteArray(o.attribute("PartName").value()).compare(name, Qt::CaseInsensitive) == 0 &&
                std::strcmp(o.attribute("ContentType").value(), type) != 0) {
                o.attribute("ContentType") = type;
                touch(QStringLiteral("[Content_Types].xml"));
            }
    }

    void deleteSheet(size_t index);

    bool writeValue(int sheet, int row, int column, const QVariant& value, const QString* formula);
};

// The index is one into allSheets, not a public sheet number. Every reference by position behind
// the deleted sheet moves down by one, and worksheets is built anew, so sheet numbers a caller has
// kept from before may no longer fit.
void XlsxBook::Impl::deleteSheet(size_t index)
{
    // A copy, because the entry itself is erased further down while its names are still in use.
    const Sheet gone = allSheets[index];
    pugi::xml_node book = workbook();
    // The sheet's entry and its place among the local names.
    int position = 0;
    for (pugi::xml_node s = child(child(book, "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (!is(s, "sheet"))
            continue;
        // The loop ends with position at the zero-based place of the deleted sheet among all
        // sheets, the count that localSheetId and the workbook views use.
        if (QString::fromUtf8(attribute(s, "id").value()) == gone.relId) {
            child(book, "sheets").remove_child(s);
            break;
        }
        ++position;
    }
    // In a formula a quoted sheet name doubles its apostrophes: Year's is written as 'Year''s'!.
    const QString quoted = QLatin1Char('\'') + QString(gone.name).replace(QLatin1Char('\''), QLatin1String("''")) +
                           QStringLiteral("'!");
    const QString plain = gone.name + QLatin1Char('!');
    pugi::xml_node names = child(book, "definedNames");
    for (pugi::xml_node n = names.first_child(); n;) {
        pugi::xml_node next = n.next_sibling();
        if (is(n, "definedName")) {
            pugi::xml_attribute local = n.attribute("localSheetId");
            const QString text = QString::fromUtf8(n.child_value());
            // The unquoted name counts only at the start, after a comma or after an opening
            // bracket. A plain search would also hit longer names: deleting Plan would take names
            // that refer to OldPlan! with it.
            const bool names_it = text.contains(quoted, Qt::CaseInsensitive) ||
                                  (text.startsWith(plain, Qt::CaseInsensitive) ||
                                   text.contains(QLatin1Char(',') + plain, Qt::CaseInsensitive) ||
                                   text.contains(QLatin1Char('(') + plain, Qt::CaseInsensitive));
            // A name goes when it is local to the deleted sheet or refers to it. Names local to
            // later sheets follow their sheet: with position 1 deleted, localSheetId 3 becomes 2.
            if ((local && local.as_int() == position) || names_it)
                names.remove_child(n);
            else if (local && local.as_int() > position)
                local = local.as_int() - 1;
        }
        n = next;
    }
    if (names && !child(names, "definedName"))
        book.remove_child(names);
    for (pugi::xml_node v = child(child(book, "bookViews"), "workbookView"); v; v = v.next_sibling()) {
        for (const char* a : {"activeTab", "firstSheet"})
            if (pugi::xml_attribute at = v.attribute(a); at && at.as_int() >= position && at.as_int() > 0)
                at = at.as_int() - 1;
    }
    touch(workbookPart);
    // The relation of the workbook to the sheet, the sheet's part and its relations.
    if (pugi::xml_document* rels = load(relsOf(workbookPart))) {
        pugi::xml_node list = child(*rels, "Relationships");
        for (pugi::xml_node r = list.first_child(); r; r = r.next_sibling())
            if (is(r, "Relationship") && QString::fromUtf8(r.attribute("Id").value()) == gone.relId) {
                list.remove_child(r);
                break;
            }
        touch(relsOf(workbookPart));
    }
    removePart(gone.part);
    removeContentType(gone.part);
    // Many sheets have no relations part, so it is marked as removed only when the archive holds
    // one.
    if (zip && zip_name_locate(zip.get(), relsOf(gone.part).toUtf8().constData(), 0) >= 0)
        removePart(relsOf(gone.part));
    allSheets.erase(allSheets.begin() + long(index));
    worksheets.clear();
    for (size_t i = 0; i < allSheets.size(); ++i)
        if (allSheets[i].worksheet)
            worksheets.push_back(int(i));
}

// Sets a formula, if one is given, else the value; an invalid or null value just empties the cell.
// The lock is not checked here but in WriteCell and WriteFormula, so a direct call also writes to
// locked cells.
bool XlsxBook::Impl::writeValue(int sheet, int row, int column, const QVariant& value, const QString* formula)
{
    Grid* g = grid(sheet);
    pugi::xml_node ws = g ? worksheetNode(sheet) : pugi::xml_node();
    pugi::xml_node data = child(ws, "sheetData");
    // The upper limits are the sheet size of the format: 1048576 rows and 16384 columns, the last
    // cell being XFD1048576.
    if (!data || row < 0 || column < 0 || row >= 1048576 || column >= 16384)
        return false;
    pugi::xml_node cell;
    // The index answers for existing cells at once; only a new cell needs the walk through the
    // rows and cells of the sheet. It is entered in the index right away, else a later read would
    // miss it.
    if (auto it = g->cells.find({row, column}); it != g->cells.end()) {
        cell = it->second;
    } else {
        pugi::xml_node r = rowNode(data, row, g->prefix);
        // The row's span of columns is a hint that a new cell may break.
        r.remove_attribute("spans");
        cell = cellNode(r, column, row, g->prefix);
        g->cells[{row, column}] = cell;
    }
    // This must come before clearCell, which removes the very element that is tested here.
    if (child(cell, "f"))
        dropCalculationChain();
    clearCell(cell);
    if (formula) {
        // No result is stored with the formula, so ReadCell returns the formula without a value
        // until one is calculated.
        addCellChild(cell, g->prefix, "f").text().set(formula->toUtf8().constData());
    } else if (value.isValid() && !value.isNull()) {
        const int type = value.typeId();
        if (type == QMetaType::QDate || type == QMetaType::QDateTime) {
            // A plain date becomes midnight in UTC, where no change to summer time can remove or
            // shift that hour.
            const QDateTime when = type == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0), Qt::UTC)
                                                            : value.toDateTime();
            const bool hasTime = when.time() != QTime(0, 0);
            const int style = cell.attribute("s").as_int(0);
            // Format 22 shows date and time, format 14 the date alone. The cell may get another
            // style here, but just when its own shows no date.
            const int dated = dateStyleFor(style, hasTime ? 22 : 14);
            if (dated != style) {
                if (!cell.attribute("s"))
                    cell.append_attribute("s");
                cell.attribute("s") = dated;
            }
            setNumber(cell, dateTimeSerial(when, base1904), g->prefix);
        } else if (type == QMetaType::Bool) {
            cell.insert_attribute_after("t", cell.attribute("r")) = "b";
            addCellChild(cell, g->prefix, "v").text().set(value.toBool() ? "1" : "0");
        } else if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
                   type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong) {
            // All numbers are stored as doubles, so a 64-bit integer beyond 2 to the power of 53
            // can lose its last digits.
            setNumber(cell, value.toDouble(), g->prefix);
        } else {
            setText(cell, value.toString(), g->prefix);
        }
    }
    widenDimension(ws, column, row);
    touch(allSheets[size_t(worksheets[size_t(sheet)])].part);
    return true;
}

XlsxBook::XlsxBook() : d(std::make_unique<Impl>()) {}
XlsxBook::~XlsxBook() = default;

// Starts from a fresh state, so nothing of a book opened earlier remains, whether this call
// succeeds or fails.
bool XlsxBook::Open(const QString& path, QString* error)
{
    d = std::make_unique<Impl>();
    d->path = path;
    const XlsxOpenRefusal compound = ClassifyCompoundDocument(path);
    if (compound == XlsxOpenRefusal::Encrypted) {
        d->refusal = compound;
        return fail(error, QStringLiteral("The workbook '%1' has a password to open.").arg(path));
    }
    if (compound == XlsxOpenRefusal::OldBinary) {
        d->refusal = compound;
        return fail(error, QStringLiteral("'%1' is an old binary workbook; convert it to an xlsx workbook first.").arg(path));
    }
    // Set ahead of the steps that can fail, so each early return below reports it without further
    // ado. Only the end of the method resets it.
    d->refusal = XlsxOpenRefusal::Unreadable;
    int code = 0;
    d->zip.reset(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code));
    if (!d->zip)
        return fail(error, QStringLiteral("'%1' is no workbook that can be read (not a zip package).").arg(path));
    // The usual place is the fallback; the package's own relation to its main document takes
    // precedence.
    d->workbookPart = QStringLiteral("xl/workbook.xml");
    for (const Relationship& r : readRelationships(d->zip.get(), QString()))
        if (r.type == QLatin1String("officeDocument"))
            d->workbookPart = r.target;
    const QString damaged = QStringLiteral("The workbook '%1' is damaged: its part %2 cannot be read.");
    // The order of the two tests matters: workbook() dereferences the loaded document and must not
    // run when loading fails.
    if (!d->load(d->workbookPart) || !d->workbook())
        return fail(error, damaged.arg(path, d->workbookPart));
    const QHash<QString, Relationship> rels = readRelationships(d->zip.get(), d->workbookPart);
    const pugi::xml_attribute date1904 = child(d->workbook(), "workbookPr").attribute("date1904");
    d->base1904 = date1904 && (date1904.as_bool() || QByteArray(date1904.value()) == "1");
    for (const Relationship& r : rels) {
        if (r.type == QLatin1String("styles"))
            d->stylesPart = r.target;
        if (r.type == QLatin1String("sharedStrings"))
            d->sharedStringsPart = r.target;
    }
    for (pugi::xml_node s = child(child(d->workbook(), "sheets"), "sheet"); s; s = s.next_sibling()) {
        if (!is(s, "sheet"))
            continue;
        const QString id = QString::fromUtf8(attribute(s, "id").value());
        // A sheet whose relation is not of the worksheet type still enters allSheets, so that
        // places there match the workbook's order, but it gets no public number.
        const Relationship r = rels.value(id);
        d->allSheets.push_back({QString::fromUtf8(s.attribute("name").value()), id, r.target,
                                r.type == QLatin1String("worksheet")});
        if (d->allSheets.back().worksheet)
            d->worksheets.push_back(int(d->allSheets.size() - 1));
    }
    if (d->worksheets.empty())
        return fail(error, damaged.arg(path, d->workbookPart));
    if (!d->sharedStringsPart.isEmpty()) {
        pugi::xml_document* sst = d->load(d->sharedStringsPart);
        if (!sst)
            return fail(error, damaged.arg(path, d->sharedStringsPart));
        for (pugi::xml_node si = child(*sst, "sst").first_child(); si; si = si.next_sibling())
            if (is(si, "si"))
                d->strings.append(itemText(si));
        // The strings are read; the part itself is never written.
        d->parts.erase(d->sharedStringsPart);
    }
    // Building all indexes now turns a damaged sheet into a refusal at opening. Later methods use
    // the grid of a valid sheet number without testing for null and depend on this.
    for (int i = 0; i < SheetCount(); ++i)
        if (!d->grid(i))
            return fail(error, damaged.arg(path, d->allSheets[size_t(d->worksheets[size_t(i)])].part));
    d->refusal = XlsxOpenRefusal::None;
    return true;
}

XlsxOpenRefusal XlsxBook::Refusal() const { return d->refusal; }
QString XlsxBook::Path() const { return d->path; }

QStringList XlsxBook::SheetNames() const
{
    QStringList names;
    for (int i : d->worksheets)
        names << d->allSheets[size_t(i)].name;
    return names;
}

int XlsxBook::SheetCount() const { return int(d->worksheets.size()); }

// Sheet names are compared without regard to case, as the spreadsheet does. The result is a
// worksheet number for the other methods, or -1.
int XlsxBook::FindSheet(const QString& name) const
{
    const QStringList names = SheetNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Returns the formula and its stored result side by side; nothing is calculated. A missing cell or
// an unknown sheet gives an empty result.
XlsxBookCell XlsxBook::ReadCell(int sheet, int row, int column) const
{
    XlsxBookCell out;
    Impl::Grid* g = d->grid(sheet);
    if (!g)
        return out;
    auto it = g->cells.find({row, column});
    if (it == g->cells.end())
        return out;
    const pugi::xml_node c = it->second;
    if (const pugi::xml_node f = child(c, "f"))
        out.formula = QString::fromUtf8(f.child_value());
    const char* type = c.attribute("t").value();
    if (std::strcmp(type, "inlineStr") == 0) {
        out.value = itemText(child(c, "is"));
        return out;
    }
    const pugi::xml_node v = child(c, "v");
    if (!v)
        return out;
    const QByteArray text(v.child_value());
    if (std::strcmp(type, "s") == 0) {
        // The value is a place in the shared texts. One out of range leaves the result invalid.
        const int i = text.trimmed().toInt();
        if (i >= 0 && i < d->strings.size())
            out.value = d->strings[i];
    } else if (std::strcmp(type, "b") == 0) {
        out.value = text.trimmed() != "0";
    } else if (std::strcmp(type, "str") == 0 || std::strcmp(type, "e") == 0 || std::strcmp(type, "d") == 0) {
        // Results of text formulas, errors such as #N/A and dates in ISO form all come back as
        // text.
        out.value = decodeEscapes(QString::fromUtf8(text));
    } else if (!text.isEmpty()) {
        bool ok = false;
        // Dates stored as serial numbers come back as plain doubles; the cell's format is not
        // consulted. A text that is no number is passed on as it is.
        const double x = text.toDouble(&ok);
        out.value = ok ? QVariant(x) : QVariant(QString::fromUtf8(text));
    }
    return out;
}

int XlsxBook::RowCount(int sheet) const
{
    Impl::Grid* g = d->grid(sheet);
    // The last key has the highest row, so a last key in row 9 gives 10 rows. Cells that hold only
    // a style count as well; FilledCells leaves those out.
    return g && !g->cells.empty() ? g->cells.rbegin()->first.first + 1 : 0;
}

int XlsxBook::ColumnCount(int sheet) const
{
    Impl::Grid* g = d->grid(sheet);
    int count = 0;
    if (g)
        for (const auto& [key, node] : g->cells)
            count = std::max(count, key.second + 1);
    return count;
}

std::vector<std::pair<int, int>> XlsxBook::FilledCells(int sheet) const
{
    std::vector<std::pair<int, int>> cells;
    if (Impl::Grid* g = d->grid(sheet))
        for (const auto& [key, node] : g->cells)
            if (child(node, "v") || child(node, "f") || child(node, "is"))
                cells.push_back(key);
    return cells;
}

// Refuses a locked cell of a protected sheet without changing anything. UnprotectSheet must come
// first, or the cell's style must leave it unlocked.
bool XlsxBook::WriteCell(int sheet, int row, int column, const QVariant& value)
{
    if (IsCellLocked(sheet, row, column))
        return false;
    return d->writeValue(sheet, row, column, value, nullptr);
}

bool XlsxBook::WriteFormula(int sheet, int row, int column, const QString& formula)
{
    if (IsCellLocked(sheet, row, column))
        return false;
    return d->writeValue(sheet, row, column, QVariant(), &formula);
}

// Removes the stored results and keeps the formulas, so no outdated value can be taken for a
// current one. The type goes too, since it describes the removed value.
void XlsxBook::ClearFormulaResults()
{
    for (int s = 0; s < SheetCount(); ++s) {
        Impl::Grid* g = d->grid(s);
        bool changed = false;
        for (auto& [key, cell] : g->cells) {
            if (!child(cell, "f"))
                continue;
            while (pugi::xml_node v = child(cell, "v")) {
                cell.remove_child(v);
                changed = true;
            }
            if (cell.attribute("t")) {
                cell.remove_attribute("t");
                changed = true;
            }
        }
        if (changed)
            d->touch(d->allSheets[size_t(d->worksheets[size_t(s)])].part);
    }
}

// Copies the results of another book into the formula cells at the same places; cells without a
// formula are left alone. False means that a sheet with formulas had no counterpart. A single cell
// missing there does not count: it just ends up without a result.
bool XlsxBook::TakeFormulaResults(const XlsxBook& calculated)
{
    const bool sameSheets = calculated.SheetCount() == SheetCount();
    bool all = true;
    for (int s = 0; s < SheetCount(); ++s) {
        int other = calculated.FindSheet(SheetNames()[s]);
        // With equal sheet counts an unmatched name is taken as a renamed sheet, and the one at
        // the same place is used.
        if (other < 0 && sameSheets)
            other = s;
        Impl::Grid* g = d->grid(s);
        Impl::Grid* from = other < 0 ? nullptr : calculated.d->grid(other);
        bool changed = false;
        for (auto& [key, cell] : g->cells) {
            if (!child(cell, "f"))
                continue;
            if (!from) {
                all = false;
                continue;
            }
            // The old result goes before the new one is looked up, so a cell without a counterpart
            // does not keep an outdated value.
            while (pugi::xml_node v = child(cell, "v"))
                cell.remove_child(v);
            cell.remove_attribute("t");
            changed = true;
            auto it = from->cells.find(key);
            if (it == from->cells.end())
                continue;
            const pugi::xml_node source = it->second;
            const char* type = source.attribute("t").value();
            QByteArray value;
            if (std::strcmp(type, "s") == 0 || std::strcmp(type, "inlineStr") == 0) {
                // A text result is stored with the formula, not among the book's texts.
                const XlsxBookCell read = calculated.ReadCell(other, key.first, key.second);
                value = read.value.toString().toUtf8();
                type = "str";
            } else if (const pugi::xml_node v = child(source, "v")) {
                // The stored characters are copied as they stand, without a detour through a
                // double, so no digit changes.
                value = v.child_value();
            } else {
                continue;
            }
            if (*type)
                cell.insert_attribute_after("t", cell.attribute("r")) = type;
            addCellChild(cell, g->prefix, "v").text().set(value.constData());
        }
        if (changed)
            d->touch(d->allSheets[size_t(d->worksheets[size_t(s)])].part);
    }
    return all;
}

// Asks the spreadsheet to calculate all formulas when it opens the book. A book that already asks
// for this is not marked as changed.
void XlsxBook::MarkFullCalculationOnLoad()
{
    pugi::xml_node book = d->workbook();
    pugi::xml_node calc = child(book, "calcPr");
    if (!calc) {
        // calcPr follows these elements in the schema's order.
        pugi::xml_node after;
        // The names are in schema order, so the last one present is the element to insert after:
        // with sheets and definedNames both there, calcPr follows definedNames.
        for (const char* name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
            if (pugi::xml_node n = child(book, name))
                after = n;
        const std::string name = prefixOf(book) + "calcPr";
        calc = after ? book.insert_child_after(name.c_str(), after) : book.append_child(name.c_str());
    }
    if (calc.attribute("fullCalcOnLoad").as_bool())
        return;
    if (!calc.attribute("fullCalcOnLoad"))
        calc.append_attribute("fullCalcOnLoad");
    calc.attribute("fullCalcOnLoad") = "1";
    d->touch(d->workbookPart);
}

void XlsxBook::KeepOnlySheets(const QStringList& names)
{
    // Runs from the back, so that erasing an entry does not shift those still to be visited. If no
    // name fits, the first worksheet is therefore the one that stays.
    for (size_t i = d->allSheets.size(); i-- > 0;) {
        const bool kept = names.contains(d->allSheets[i].name, Qt::CaseInsensitive);
        // A book keeps at least one worksheet.
        if (!kept && !(d->allSheets[i].worksheet && d->worksheets.size() == 1))
            d->deleteSheet(i);
    }
}

bool XlsxBook::IsSheetProtected(int sheet) const
{
    if (sheet < 0 || sheet >= SheetCount())
        return false;
    const pugi::xml_node p = child(d->worksheetNode(sheet), "sheetProtection");
    // The element alone does not protect; its sheet attribute must be set as well.
    return p && p.attribute("sheet").as_bool();
}

// A sheet that is not protected, or a number out of range, counts as success. A wrong password
// returns false and leaves the sheet as it was.
bool XlsxBook::UnprotectSheet(int sheet, const QString& password)
{
    if (!IsSheetProtected(sheet))
        return true;
    pugi::xml_node ws = d->worksheetNode(sheet);
    const pugi::xml_node p = child(ws, "sheetProtection");
    if (!protectionMatches(p, password))
        return false;
    ws.remove_child(p);
    d->touch(d->allSheets[size_t(d->worksheets[size_t(sheet)])].part);
    return true;
}

// Any protection already there is replaced, so from then on the password given here applies.
bool XlsxBook::ProtectSheet(int sheet, const QString& password)
{
    if (sheet < 0 || sheet >= SheetCount())
        return false;
    pugi::xml_node ws = d->worksheetNode(sheet);
    pugi::xml_node p = child(ws, "sheetProtection");
    if (p) {
        ws.remove_child(p);
    }
    // The schema places the protection right after the cells and their
    // calculation properties; a prefix of the sheet's elements is kept.
    pugi::xml_node after = child(ws, "sheetCalcPr");
    if (!after)
        after = child(ws, "sheetData");
    // The name up to its local part is the prefix: "x:sheetData" gives "x:".
    const std::string prefix = after ? std::string(after.name(), localName(after) - after.name()) : std::string();
    const std::string name = prefix + "sheetProtection";
    p = after ? ws.insert_child_after(name.c_str(), after) : ws.append_child(name.c_str());
    // Without a password the attribute is left out, and protectionMatches then accepts just the
    // empty password.
    if (!password.isEmpty())
        p.append_attribute("password") = LegacyProtectionHash(password).toUtf8().constData();
    p.append_attribute("sheet") = 1;
    p.append_attribute("objects") = 1;
    p.append_attribute("scenarios") = 1;
    d->touch(d->allSheets[size_t(d->worksheets[size_t(sheet)])].part);
    return true;
}

bool XlsxBook::IsCellLocked(int sheet, int row, int column) const
{
    if (!IsSheetProtected(sheet))
        return false;
    int style = 0;
    // A cell that does not exist yet has the default style 0, so writing to an empty place follows
    // that style's lock.
    Impl::Grid* g = d->grid(sheet);
    if (auto it = g->cells.find({row, column}); it != g->cells.end())
        style = it->second.attribute("s").as_int(0);
    const pugi::xml_node protection = child(d->cellFormat(style), "protection");
    // Locked is the format's default: a style that says nothing about protection locks its cells,
    // and only an explicit false releases them.
    return !protection || !protection.attribute("locked") || protection.attribute("locked").as_bool();
}

void XlsxBook::SetWorkbookContentType() { d->setMainContentType(kWorkbookType); }
void XlsxBook::SetTemplateContentType() { d->setMainContentType(kTemplateType); }

// Works on a temporary copy of the opened package and renames it over the target at the end, so a
// failure on the way leaves an existing target intact. An empty path saves to the book's own file.
bool XlsxBook::Save(const QString& path, QString* error)
{
    const QString target = path.isEmpty() ? d->path : path;
    const QString cannot = QStringLiteral("'%1' cannot be written.");
    if (!d->zip)
        return fail(error, cannot.arg(target));
    const QFileInfo info(target);
    // A temporary name of its own in the target's folder, created exclusively.
    QString temporary;
    int fd = -1;
    // A name already taken makes the exclusive open fail, and another random one is tried, up to
    // 20 times. The file lies in the target's folder because a rename works only within one file
    // system.
    for (int tries = 0; tries < 20 && fd < 0; ++tries) {
        temporary = info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                    QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate() % 1000000, 6, 10, QLatin1Char('0'));
        fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    }
    if (fd < 0)
        return fail(error, cannot.arg(target));
    QFile source(d->path);
    bool ok = source.open(QIODevice::ReadOnly);
    while (ok && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty piece before the end of the file is a read error, and a short write counts as a
        // failure as well.
        ok = !chunk.isEmpty() && ::write(fd, chunk.constData(), size_t(chunk.size())) == chunk.size();
    }
    // The file is closed in any case, since close stands first in the condition. It can also
    // report a write error that came late.
    ok = ::close(fd) == 0 && ok;
    // The archive does not copy these bytes and reads them only in zip_close, so they must live
    // until then. The reserved space keeps the entries from moving while more are added.
    std::vector<ByteWriter> bodies;
    bodies.reserve(d->dirty.size());
    int code = 0;
    zip_t* zip = ok ? zip_open(QFile::encodeName(temporary).constData(), 0, &code) : nullptr;
    ok = zip != nullptr;
    for (const QString& part : d->removed) {
        const zip_int64_t index = ok ? zip_name_locate(zip, part.toUtf8().constData(), 0) : -1;
        if (index >= 0)
            ok = zip_delete(zip, zip_uint64_t(index)) == 0;
    }
    for (const QString& part : d->dirty) {
        if (!ok)
            break;
        auto it = d->parts.find(part);
        if (it == d->parts.end())
            continue;
        bodies.emplace_back();
        // Raw output adds no indentation or line breaks, which would otherwise mix with the blank
        // text kept by load.
        it->second->save(bodies.back(), "", pugi::format_raw, pugi::encoding_utf8);
        const QByteArray& bytes = bodies.back().bytes;
        zip_source_t* src = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ok = src && zip_file_add(zip, part.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) >= 0;
        // The archive takes over the source only when adding succeeds; after a failure it still
        // has to be freed here.
        if (!ok && src)
            zip_source_free(src);
    }
    if (ok && zip_close(zip) != 0)
        ok = false;
    else if (!ok && zip)
        zip_discard(zip);
    // The rename replaces the target in one step. After a failure dirty and removed are still
    // filled, so saving can be tried again, for example to another path.
    if (!ok || std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
        QFile::remove(temporary);
        return fail(error, cannot.arg(target));
    }
    // The book goes on from the saved file.
    d->path = target;
    // The documents and grids stay in memory and match the saved file. Only parts not loaded so
    // far are read from the new archive, and the marks are cleared because their changes are now
    // in it.
    d->zip.reset(zip_open(QFile::encodeName(target).constData(), ZIP_RDONLY, &code));
    d->dirty.clear();
    d->removed.clear();
    return true;
}

}  // namespace voran
