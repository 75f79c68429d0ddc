// The main window's export of the recipient list (the numbers, as text).

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "ui/export/ListExport.h"
#include "recipients/RecipientTableModel.h"

void CorvaneAppDelegate::Export_Btn()
{
    corvane::exportRecipientList(this, m_recipients->list().rows(), m_ui->_numberEdit);
}
