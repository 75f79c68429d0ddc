// The main window's side of the exclusion lists: the wizard button, the
// option and the numbers in force.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "core/Prompter.h"
#include "recipients/ExclusionNumbers.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "ui/stores/Exclusion_Wizard.h"

void CorvaneAppDelegate::connectExclusionControls()
{
    m_exclusionWizard = new Exclusion_Wizard(this);
    connect(m_exclusionWizard, &Exclusion_Wizard::exclusionListsSaved, this,
            &CorvaneAppDelegate::Fill_Exclusion_Num_List);
    connect(m_ui->_exclusion_wizard_btn, &QPushButton::clicked, this, &CorvaneAppDelegate::View_ExclusionWizrd_Btn);
    connect(m_ui->_Exclusion_Chk, &QCheckBox::clicked, this, &CorvaneAppDelegate::Exclusion_Chk);
}

bool CorvaneAppDelegate::exclusionOptionOn() const
{
    return m_ui->_Exclusion_Chk->checkState() == Qt::Checked;
}

void CorvaneAppDelegate::View_ExclusionWizrd_Btn()
{
    Exclusion_Wizard::defaultInstance()->Open_Exclusion_Wnd();
}

void CorvaneAppDelegate::Exclusion_Chk()
{
    if (!exclusionOptionOn())
        return;
    Fill_Exclusion_Num_List();
    // Typing and loading rely on these numbers: say at once when a list is not whole.
    const QStringList unusable = m_exclusions->list().unusableLists();
    if (!unusable.isEmpty())
        Show_MessageBox(QString::fromUtf8(corvane::texts::kExclusionListsUnusable).arg(unusable.join('\n')));
}

void CorvaneAppDelegate::Fill_Exclusion_Num_List()
{
    if (!exclusionOptionOn())
        return;
    m_exclusions->setList(corvane::readAppliedExclusionNumbers());
}

void CorvaneAppDelegate::Create_Exclusion_List(const QString &number)
{
    m_exclusions->Create_Exclusion_List(number);
}

bool CorvaneAppDelegate::Check_Exclusion_Number(const QString &number) const
{
    return m_exclusions->list().Check_Exclusion_Number(number);
}
