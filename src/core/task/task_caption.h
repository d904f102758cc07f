#pragma once
// What the task captions show of the open task.

#include "core/messages/captions.h"

namespace voran {

// The variant the task record holds, its title and its balance interval.
TaskCaptionInfo CurrentTaskCaption();

// Makes the captions read the open task through CurrentTaskCaption.
void InstallTaskCaptionSource();

}  // namespace voran
