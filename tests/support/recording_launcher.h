#pragma once
// The desktop's launcher replaced, for one test, by one that records the
// local files it is asked to open and opens nothing.

#include "core/platform/platform_services.h"

#include <QStringList>
#include <QUrl>

#include <functional>

namespace voran::test {

class RecordingLauncher {
public:
    RecordingLauncher() : kept_(desktopServices().openTarget)
    {
        desktopServices().openTarget = [this](const QString& target) {
            opened << QUrl(target).toLocalFile();
            return true;
        };
    }
    ~RecordingLauncher() { desktopServices().openTarget = kept_; }
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    QStringList opened;

private:
    std::function<bool(const QString&)> kept_;
};

}  // namespace voran::test
