#pragma once
// Workbook files.

#include "core/xlsx/excel_session.h"
#include "core/xlsx/excel_sheets.h"
#include "core/xlsx/export_common.h"
#include "core/xlsx/xlsx_book.h"
#include "core/xlsx/xlsx_cells.h"
#include "core/xlsx/xlsx_drawing.h"
#include "core/xlsx/xlsx_reader.h"
#include "core/xlsx/xlsx_sheet.h"
#include "core/xlsx/xlsx_writer.h"
