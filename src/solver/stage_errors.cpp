#include "solver/stage_errors.h"

#include "core/messages/messages.h"
#include "solver/assembly.h"

namespace voran {

int ReportStageError(const QString& stage, engine::KernelStatus status)
{
    int number = kErrorInvalidCall;
    switch (status) {
    case engine::KernelStatus::Ok:
        return 0;
    case engine::KernelStatus::IndexOutOfRange:
    case engine::KernelStatus::SizeMismatch:
        number = kErrorOutOfRange;
        break;
    case engine::KernelStatus::NonFiniteInput:
    case engine::KernelStatus::IllConditioned:
        number = kErrorOverflow;
        break;
    case engine::KernelStatus::NonPositiveVariance:
        number = kErrorInvalidCall;
        break;
    }
    ShowRuntimeError(stage, ErrorInfo{number, QString::fromLatin1(engine::kernelStatusText(status))});
    return -number;
}

}  // namespace voran
