#pragma once
// Texts of run codes and of calculation error codes. Each text is the
// language text of its number in the user's language, or in library mode the
// English wording; families without language texts are English in every mode.
// A code that is not listed gives an empty text.

#include <QString>

namespace voran {

// Run codes of the batch driver, the loaders and the export (1..13) and of
// the solve (333..340).
QString GetRunErrorText(int code);

// Calculation codes: < 0 the description of the system error -code;
// 1..100 steam tables; 101..200 petroleum procedures; above 200 component data.
QString GetCalcErrorText(int code);
QString GetSteamErrorText(int code);
QString GetApiErrorText(int code);
QString GetComponentErrorText(int code);
// Errors of the expression language of user equations (negative codes).
QString GetExpressionErrorText(int code);
// Errors of stream property models and conversions.
QString GetPropertyErrorText(int code);

// The run's English text in library mode, else language text `number`.
QString RunText(int number, const char* english);

}  // namespace voran
