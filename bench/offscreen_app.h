#pragma once
// The application object of the window benchmarks: offscreen, with a
// recording message service, made once per benchmark program.
// Header only: every file of bench/ is a benchmark program of its own.

#include "core/messages/message_service.h"

#include <QApplication>

#include <memory>

namespace voran::bench {

// True the first time, when the application was made.
inline bool EnsureOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "voran_bench";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance())
        return false;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(argc, argv);
    installMessageService(std::make_unique<RecordingMessageService>());
    return true;
}

}  // namespace voran::bench
