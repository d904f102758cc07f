#pragma once
// The example task that a picture program shows: copied from the examples
// folder into the program's own folder and read as the current task.

#include <QString>

namespace voran::test {

// Copies examples + name + ".BDT" into `folder` (ending with "/"), reads it
// into gTask and makes it gTaskFile. False when it could not be read.
bool OpenExampleTask(const QString& examples, const QString& folder, const QString& name);

}  // namespace voran::test
