#pragma once
// The editors' trials of property models: the task as the calculation will
// see it (values in internal units, start values prepared), with gTask and
// gSolver given back as they were on every way out.

#include <QString>

#include <functional>

namespace voran {

// Runs `check` on gTask converted into internal units with its start values
// prepared and the component switch set by the task's component count. False
// when the conversion or the preparation failed or the check threw: the
// check's verdict then stands as it was.
bool RunOnConvertedTask(const std::function<void()>& check);

// Do the stream's concentrations fit its property model? On failure the
// message is text 132, a blank, the stream's name, ": " and the property
// error text of the code.
bool IsStrmPropModelOK(int stream, QString& message);

}  // namespace voran
