// Excel workbooks as data sources: the workbook file is checked when the
// source opens, and each sheet is staged when a statement first names it
// ([Sheet$] or [Sheet]).

#include "core/db/db.h"
#include "core/messages/messages.h"
#include "core/platform/platform.h"
#include "sources/file_source_connection.h"
#include "sources/file_sources.h"
#include "sources/source_kinds.h"
#include "sources/source_tables.h"

namespace voran {

namespace {

// The sheets of one workbook; the sheet list is read again when the file
// changed.
class WorkbookStager : public TableStager {
public:
    // The caller hands over a sheet list it has just read. The signature taken here stands for
    // that list, and locate compares against it to decide whether the workbook must be listed
    // again.
    WorkbookStager(const QString& path, const QStringList& sheets) : path_(path), sheets_(sheets)
    {
        listed_ = SignatureOf(path);
    }

    bool locate(const QString& name, QString& file, QString& key, DbError& error) override
    {
        const FileSignature now = SignatureOf(path_);
        // SignatureOf gives size -1 for a folder as well as for a missing path, so both end here,
        // before the sheet list is touched.
        if (now.size < 0) {
            error = DbError{dberr::kFileNotFound, QStringLiteral("The workbook '%1' does not exist.").arg(path_)};
            return false;
        }
        // The new list goes into a local first. If listing fails, sheets_ and listed_ keep their
        // old pair, so the next call sees the difference again and retries.
        if (now != listed_) {
            QStringList sheets;
            if (!ListWorkbookSheets(path_, sheets, &error))
                return false;
            sheets_ = sheets;
            listed_ = now;
        }
        // [Sheet$] names the sheet Sheet; a sheet whose own name ends in "$"
        // is found by that name as well.
        const QString bare = name.endsWith(QLatin1Char('$')) ? name.chopped(1) : name;
        // The bare name is tried against every sheet before the full one: with sheets "Data" and
        // "Data$", [Data$] finds "Data". Without a trailing "$" both entries are equal and the
        // second pass changes nothing.
        for (const QString& wanted : {bare, name})
            for (const QString& sheet : std::as_const(sheets_))
                if (sheet.compare(wanted, Qt::CaseInsensitive) == 0) {
                    file = path_;
                    // The key is the workbook's own spelling, not the statement's, so [data$] and
                    // [DATA] share one staged table in the connection's hash, which tells upper
                    // from lower case.
                    key = sheet;
                    return true;
                }
        error = DbError{dberr::kNoSuchTable, QStringLiteral("The workbook '%1' has no sheet %2.").arg(path_, bare)};
        return false;
    }

    bool load(const QString& file, const QString& key, const Db& memory, const QString& table, DbError& error) override
    {
        return StageWorkbookSheet(file, key, memory, table, &error);
    }

private:
    QString path_;
    QStringList sheets_;
    FileSignature listed_;
};

// Returns false so that a caller can return its result directly. The description gets the bare
// reason, gSqlHint the same reason behind text 804.
bool fail(QString& description, const QString& why)
{
    description = why;
    gSqlHint = GetText(804) + QStringLiteral(": ") + why;
    return false;
}

// Checks the workbook and puts a file source over it into the slot.
bool openWorkbook(const QString& file, ConnectionSlot& slot, QString& description)
{
    const QString path = paths::resolve(paths::fromStored(file.trimmed()));
    if (!paths::exists(path) || paths::isFolder(path))
        return fail(description, QStringLiteral("The workbook '%1' does not exist.").arg(file.trimmed()));
    QStringList sheets;
    DbError error;
    // Listing the sheets now makes an unreadable workbook fail at open instead of at the first
    // statement. The slot is set only after every check has passed, so a failure leaves its
    // content as it was.
    if (!ListWorkbookSheets(path, sheets, &error))
        return fail(description, error.description);
    Db memory = Db::openMemory(&error);
    if (!memory.isOpen())
        return fail(description, error.description);
    slot.set(std::make_unique<FileSourceConnection>(memory, source_kind::kExcel,
                                                    std::make_unique<WorkbookStager>(path, sheets)));
    description.clear();
    gSqlHint.clear();
    return true;
}

// Trimming comes first because a trailing blank would otherwise count as part of the extension.
// The result keeps its dot: " Book.xlsx " gives ".XLSX".
QString upperExtension(const QString& file)
{
    return paths::extension(paths::fromStored(file.trimmed())).toUpper();
}

}  // namespace

bool OpenAceConnection(const QString& file, ConnectionSlot& slot, QString& description)
{
    const QString ext = upperExtension(file);
    if (ext == QLatin1String(".XLSB"))
        return fail(description, QStringLiteral("Workbooks in the binary format .xlsb cannot be read; save '%1' as "
                                                 "an .xlsx workbook.")
                                     .arg(file.trimmed()));
    if (ext != QLatin1String(".XLSX") && ext != QLatin1String(".XLSM"))
        return fail(description,
                    QStringLiteral("'%1' is no workbook of the kinds .xlsx and .xlsm.").arg(file.trimmed()));
    return openWorkbook(file, slot, description);
}

// ".XLSB" is passed on as well, so that OpenAceConnection words its refusal in one place.
bool OpenExcelDatabase(const QString& file, ConnectionSlot& slot, QString& description)
{
    const QString ext = upperExtension(file);
    if (ext == QLatin1String(".XLS"))
        return openWorkbook(file, slot, description);
    if (ext == QLatin1String(".XLSX") || ext == QLatin1String(".XLSM") || ext == QLatin1String(".XLSB"))
        return OpenAceConnection(file, slot, description);
    return fail(description, QStringLiteral("'%1' is no workbook: a workbook source names an .xls, .xlsx or .xlsm "
                                            "file.")
                                 .arg(file.trimmed()));
}

bool OpenExcelSource(int i)
{
    if (i < 1 || i > gSources.Count)
        return false;
    SourceTableEntry& source = gSources[i];
    if (source.Connection.isOpen())
        return true;
    // The description is dropped here, but the reason stays in gSqlHint. A bad index or an already
    // open slot returns earlier and leaves gSqlHint unchanged.
    QString description;
    return OpenExcelDatabase(source.CNN, source.Connection, description);
}

}  // namespace voran
