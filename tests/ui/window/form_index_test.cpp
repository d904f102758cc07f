// The form index: every form the program registers names the source file
// that registers it (tests/manual/form_index.cpp prints them).
#include "core/messages/form_registry.h"
#include "support/kept_modal_forms.h"
#include "support/test_env.h"
#include "ui/main/window/program_start.h"

#include <QFile>

#include <gtest/gtest.h>

namespace voran::test {

TEST(FormIndex, EveryProgramFormNamesTheFileThatRegistersIt)
{
    KeptModalForms kept;
    registerProgramForms();
    const QStringList forms = registeredModalForms();
    ASSERT_GT(forms.size(), 40);
    for (const QString& name : forms) {
        const QString file = registeredFormFile(name);
        EXPECT_TRUE(QFile::exists(sourceDir() + QStringLiteral("src/") + file)) << qPrintable(name) << " " << qPrintable(file);
    }
    EXPECT_EQ(registeredFormFile(QStringLiteral("frmStrm")), QStringLiteral("ui/editors/editor_forms.cpp"));
    EXPECT_EQ(registeredFormFile(QStringLiteral("FRMSTRM")), QStringLiteral("ui/editors/editor_forms.cpp"));
    EXPECT_EQ(registeredFormFile(QStringLiteral("frmNoSuchForm")), QString());
}

}  // namespace voran::test
