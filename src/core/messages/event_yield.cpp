#include "core/messages/event_yield.h"

#include <QCoreApplication>

#include <utility>

namespace voran {

namespace {

std::function<void()>& installedHook()
{
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void YieldToEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
    if (const std::function<void()>& hook = installedHook())
        hook();
}

std::function<void()> setYieldHook(std::function<void()> hook)
{
    return std::exchange(installedHook(), std::move(hook));
}

}  // namespace voran
