/*
 * Registers one function per editor with the modal forms; each builds its form over the active
 * window and runs it only if the database file opened.
 */
#include "refdata/ui/reference_forms.h"

#include "core/messages/messages.h"

#include <QApplication>

namespace voran {

void registerReferenceEditorForms()
{
    registerModalForm(QStringLiteral("frmFchE"), [] {
        frmFchE form(QApplication::activeWindow());
        if (form.fileOpen())
            form.exec();
    });
    registerModalForm(QStringLiteral("frmFchC"), [] {
        frmFchC form(QApplication::activeWindow());
        if (form.fileOpen())
            form.exec();
    });
    registerModalForm(QStringLiteral("frmFchM"), [] {
        frmFchM form(QApplication::activeWindow());
        if (form.fileOpen())
            form.exec();
    });
    registerModalForm(QStringLiteral("frmStraps"), [] {
        // gEdit.Kind is read when the form is opened, so it must be set before.
        frmStraps form(gEdit.Kind, QApplication::activeWindow());
        if (form.fileOpen())
            form.exec();
    });
}

}  // namespace voran
