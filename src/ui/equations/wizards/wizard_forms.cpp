#include "ui/equations/wizards/wizard_forms.h"

#include "core/messages/messages.h"
#include "ui/equations/wizards/concentration_wizard.h"
#include "ui/equations/wizards/heat_transfer_wizard.h"
#include "ui/equations/wizards/instrument_average_wizard.h"
#include "ui/equations/wizards/turbine_wizards.h"

namespace voran {

void registerEquationWizardForms()
{
    registerModalForm(QStringLiteral("frmHTC2"), [] {
        frmHTC2 form(WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmTE"), [] {
        frmTurbine form(false, WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmStod"), [] {
        frmTurbine form(true, WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmConc"), [] {
        frmConc form(WizardParent());
        form.exec();
    });
    registerModalForm(QStringLiteral("frmAVGT"), [] {
        frmAVGT form(WizardParent());
        form.exec();
    });
}

}  // namespace voran
