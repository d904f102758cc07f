#include "ui/main/shared_dialogs.h"

#include "core/messages/messages.h"
#include "ui/main/dialogs/about_box.h"
#include "ui/main/dialogs/color_chooser.h"
#include "ui/main/dialogs/date_dialog.h"
#include "ui/main/dialogs/documents_dialog.h"
#include "ui/main/dialogs/file_dialog.h"
#include "ui/main/dialogs/folder_browser.h"
#include "ui/main/dialogs/login_dialog.h"
#include "ui/main/dialogs/name_dialogs.h"
#include "ui/main/dialogs/print_preview.h"
#include "ui/main/dialogs/question_box.h"
#include "ui/main/dialogs/search_dialog.h"
#include "ui/main/dialogs/settings_dialog.h"
#include "ui/main/dialogs/text_browser.h"
#include "ui/main/dialogs/users_dialog.h"
#include "ui/main/language/language_dialog.h"
#include "ui/main/pictures/image_library_dialog.h"
#include "ui/main/pictures/symbol_chooser.h"

#include <QApplication>

namespace voran {

namespace {

template <class Form>
void registerForm(const char* name)
{
    registerModalForm(QLatin1String(name), [] {
        Form form(QApplication::activeWindow());
        form.exec();
    });
}

}  // namespace

void registerSharedDialogs()
{
    registerForm<frmLoad>("frmLoad");
    registerForm<frmName>("frmName");
    registerForm<frmRenam>("frmRenam");
    registerForm<frmOkNo>("frmOkNo");
    registerForm<frmPass>("frmPass");
    registerForm<frmUsers>("frmUsers");
    registerForm<frmLook>("frmLook");
    registerForm<frmAbout>("frmAbout");
    registerForm<frmQiRAbout>("frmQiRAbout");
    registerForm<frmBrow>("frmBrow");
    registerForm<frmConf>("frmConf");
    registerForm<frmColor>("frmColor");
    registerForm<frmLang>("frmLang");
    registerForm<frmCHSet>("frmCHSet");
    registerForm<frmDocs>("frmDocs");
    registerPrintPreview();
    registerModalForm(QLatin1String(kFolderBrowserForm), ShowFolderBrowserForm);
    registerDateDialog();
    registerForm<frmPict>("frmPict");
    // The image library opens only over an images database it could open
    // or create.
    registerModalForm(QStringLiteral("frmImag"), [] {
        frmImag form(QApplication::activeWindow());
        if (form.OpenLibrary())
            form.exec();
    });
}

}  // namespace voran
