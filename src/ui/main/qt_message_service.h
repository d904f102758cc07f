#pragma once
// The message service of interactive use: message boxes as QMessageBox over
// the active window, the desktop's beep, the busy pointer as an override
// cursor, and modal windows opened through the registered form openers.

#include "core/messages/messages.h"

namespace voran {

class QtMessageService : public MessageService {
public:
    ~QtMessageService() override;
    MsgAnswer showMessage(const MessageRequest& request) override;
    void beep() override;
    void setBusy(bool busy) override;
    bool showModal(const QString& formName) override;

private:
    bool busy_ = false;
};

// Installs the service above; called once a QApplication exists.
void InstallQtMessageService();

}  // namespace voran
