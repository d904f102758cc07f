#pragma once
// The run-log lines of a failed calculation: the context of gCalcError (the
// iteration, the object, the stream or function, the code) with the code's
// text, and continuation lines under it.

#include <QString>

#include <functional>

namespace voran {

// Texts that other subsystems own: the stream-property codes of the "HS"
// context and the (negative) codes of the expression language. Each answers
// "" for a code it does not list, which leaves out the text line.
struct CalcErrorTextServices {
    std::function<QString(int code)> propertyErrorText;
    std::function<QString(int code)> expressionErrorText;
};
CalcErrorTextServices& calcErrorTextServices();

// "Iter. n; " (language text 1250 outside library mode): the prefix of a
// calculation-error line, whose length is the indent of the lines below it.
QString CalcErrorPrefix();

// Writes the context of a failed calculation to the log (empty path: the
// current run log) when `failed` is set, gCalcError holds a code and an object
// kind and is not silenced: the line with object, stream and code, then the
// property with the code's text and the temperature and pressure in task
// units. Clears the code (and each printed temperature or pressure), so that
// an enclosing routine does not log the same failure again.
void LogCalcError(const QString& logPath, bool failed);

// Appends a continuation line: the indent of the prefix, then the text.
void LogIterationText(const QString& logPath, const QString& text);

}  // namespace voran
