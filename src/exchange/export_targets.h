#pragma once
// The storage an export writes into, made ready before the first value: the
// dBASE table, the target workbook with its sheet and the dated text file with
// its header line; and the naming rules of sheets, workbooks, columns and
// separators that the writers and the preview share. Sources are addressed by
// their index in gSources (1-based; 0 is the scratch entry).
//
// Access files are never written here: an Access target is refused with a
// message. dBASE tables keep their rows unique by (date, tag) or CISLO in the
// writer, since the dBASE writer keeps no index file.

#include "core/db/db.h"

#include <QString>
#include <QStringList>

namespace voran {

struct SourceTableEntry;

// ---- Names -----------------------------------------------------------------

// The target's VTAB trimmed ("TargetSheet" when empty) with "$" appended
// when it does not end with one.
QString GetTargetSheetName(int targetIndex);
// The titles of the date, tag and value columns of an Excel target: DCOL,
// and TCOL and VCOL, or "TAGNAME" and "TAGVALUE" in the one-row-per-period
// layout.
void GetExcelColumns(int sourceIndex, QString& date, QString& tag, QString& value);
// The target workbook of a source workbook: the path trimmed and cut before
// its extension, "_", the sheet without a trailing "$", and ".xlsx" (a new
// workbook is always written as xlsx, whatever the source's own format).
QString GetExcelTargetFileName(const QString& path, const QString& sheet);
// The list separator of text files: key LISTSEPARATOR of section [SOURCES] in
// VORAN.CFG (SEMICOLON, COMMA or TAB) when it holds one, else the list separator of
// the user's locale (";" with a decimal comma, else ","; LC_ALL, LC_NUMERIC).
QString TextFileListSeparator();
// "," for a file named .CSV (any case), else TextFileListSeparator.
QString GetTextSeparator(const QString& path);
// The extension a new text target file gets: ".CSV" when the list separator
// is ",", else ".TXT", so that the file's name tells its separator.
QString NewTextTargetExtension();
// The time columns of a day of balancing periods: for each period end k
// minutes after midnight (k = period, 2 x period, ... up to 1440) the separator
// and k as hh:nn:ss, the end of the day written 00:00:00. An empty separator
// counts as ";".
QString BuildTimeColumnsHeader(int periodMinutes, const QString& separator);
// The value fields of a dBASE target in the one-row-per-period layout for a
// basis, named as the reader of dBASE sources names them: D01 up to the days
// of start's month, H01 to H24, M_00_30 to M_24_00, M_00_06 to M_24_00; empty
// for the bases that have none (3 and 5).
QStringList DbaseTargetValueFields(int basis, double start);

// The folder and file (without ".DBF") of a dBASE target's table for the
// period starting at start: CNN and the table in the common layout; in the
// one-row-per-period layout the table's name followed by the dated file name
// of the basis letter ("DHPxM") from its third character, in the dated folder
// of CNN (CNN itself when that has none).
void GetDbaseTargetFile(const SourceTableEntry& source, const QString& table, double start, QString& folder,
                        QString& file);

// ---- Storage ---------------------------------------------------------------

// An Access target cannot be prepared: message receives why. Always false.
bool CreateMdbTarget(int sourceIndex, const QString& table, QString& message);
// Creates folder/file.DBF with the fields of the source's layout when it does
// not exist yet; an existing file is taken as it is. False with message when
// the fields cannot be named (a name beyond dBASE's 10 characters, a basis
// without value fields) or the file cannot be written.
bool PrepareDbfTarget(int sourceIndex, double start, const QString& folder, const QString& file, QString& message);
// Makes sure the target workbook of the source (GetExcelTargetFileName of
// its CNN) holds the sheet: a missing workbook is created. An existing
// workbook that cannot be read or lacks the sheet is left untouched and the
// target is not ready (a beep, message says why).
bool PrepareExcelTarget(int sourceIndex, const QString& sheet, QString& message);
// A new workbook at path with one sheet named sheetName whose A1, B1 and C1
// hold the date, tag and value column titles.
bool CreateExcelTargetWorkbook(int sourceIndex, const QString& path, const QString& sheetName);
// The staged table of a target sheet in a database: the date and tag columns
// as text, the value column as a number; an existing table is kept.
bool CreateExcelSheetTable(const Db& database, int sourceIndex, const QString& sheet);
// The dated text file of table for start (as the reader finds it): when no
// such file exists a new one gets the header line of the source's layout (its
// time columns those of a period of `periodMinutes`). path receives the
// file, exists whether it exists afterwards.
void EnsureTextTargetFile(
    int sourceIndex, const QString& table, double start, int periodMinutes, QString& path, bool& exists);

}  // namespace voran
