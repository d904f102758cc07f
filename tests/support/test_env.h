#pragma once
// Shared test environment: every test process runs with its own VORAN_HOME
// (a fresh temporary folder) and a recording message service.

#include "core/messages/message_service.h"

#include <QString>

namespace voran::test {

// The recording message service installed for the whole test process.
RecordingMessageService& recorder();
// The temporary VORAN_HOME of this test process, ending with "/".
QString home();
// A fresh empty folder below home(), ending with "/".
QString freshFolder(const QString& name);
// The source tree (for example files and fixtures), ending with "/".
QString sourceDir();
// Reads a whole file as bytes (empty when missing).
QByteArray readFile(const QString& path);
// Starts every test task from the same state: the default capacity limits and
// an empty, cleared task record.
void StartEmptyTask();
// Saves a user with these rights and password in the users database of
// gFolders.UserRoot; false when it could not be saved.
bool SaveTestUser(const QString& id, const QString& rights, const QString& password);

// Names the installer of the services through which the layers reach each
// other; the environment calls it once it stands. Only the support of the
// whole program (support/program) defines one: the tests of a layer alone
// run with the layers' own defaults.
struct ProgramServices {
    explicit ProgramServices(void (*install)());
};

}  // namespace voran::test
