// The sizes and tolerances of the task's values: a value no unit of the task
// can hold, and a measured value without a tolerance, stop the calculation
// with a line that names the variable.
#include "core/messages/messages.h"
#include "core/task/task.h"
#include "core/util/util.h"
#include "equations/checks/task_check_log.h"

namespace voran {

namespace {

QString T(int n) { return GetText(n); }

bool isMeasuredType(const QString& type)
{
    return type.trimmed().startsWith(u'M', Qt::CaseInsensitive);
}

// One variable: its caption (kind text and name, made for a line that names
// it), type, value and tolerance.
template <typename Caption>
void checkVariable(TaskCheckLog& log, const Caption& caption, const QString& type, double value, double maxError)
{
    if (!IsWithinTaskValueRange(value))
        log.fail(caption() + QStringLiteral(": ") + T(492) + QLatin1Char(' ') + CStrNumber(value) + QStringLiteral(" - ")
                 + T(9182));
    if (!isMeasuredType(type))
        return;
    if (!IsWithinTaskValueRange(maxError))
        log.fail(caption() + QStringLiteral(": ") + T(493) + QLatin1Char(' ') + CStrNumber(maxError)
                 + QStringLiteral(" - ") + T(9182));
    // A negative tolerance is a relative one (percent of the value); only no
    // tolerance at all leaves a measured value without a weight.
    else if (IsNearZero(maxError))
        log.fail(caption() + QStringLiteral(": ") + T(493) + QLatin1Char(' ') + CStrNumber(maxError)
                 + QStringLiteral(" - ") + T(9183));
}

}  // namespace

void CheckMeasurementSizes(TaskCheckLog& log)
{
    const TaskModel& t = gTask;
    const VariableList& s = t.Streams;
    const ComponentList& c = t.Components;
    for (int i = 1; i <= s.Count; ++i) {
        const QString stream = ValueAt(s.Name, i);
        checkVariable(
            log, [&] { return T(132) + QLatin1Char(' ') + stream; }, ValueAt(s.Type, i), ValueAt(s.MeasuredValue, i),
            ValueAt(s.MaxError, i));
        if (!IsMultiComponentStream(i))
            continue;
        for (int j = 1; j <= c.Count; ++j)
            checkVariable(
                log,
                [&] { return T(188) + QLatin1Char(' ') + ValueAt(c.Name, j) + QStringLiteral(" <") + stream + QLatin1Char('>'); },
                c.ConcType.At(i, j), c.ConcMeasured.At(i, j), c.ConcMaxError.At(i, j));
    }
    const struct {
        const VariableList* list;
        int text;
    } lists[] = {{&t.Temperatures, 134}, {&t.Pressures, 135}, {&t.Wetnesses, 136}, {&t.Roughnesses, 191},
                 {&t.Auxiliaries, 469}};
    for (const auto& l : lists)
        for (int i = 1; i <= l.list->Count; ++i)
            checkVariable(
                log, [&] { return T(l.text) + QLatin1Char(' ') + ValueAt(l.list->Name, i); }, ValueAt(l.list->Type, i),
                ValueAt(l.list->MeasuredValue, i), ValueAt(l.list->MaxError, i));
}

}  // namespace voran
