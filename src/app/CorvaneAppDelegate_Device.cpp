// The main window's device display and the road into the device wizard.

#include "app/CorvaneAppDelegate.h"

#include "ui_CorvaneAppDelegate.h"

#include "app/AppTexts.h"
#include "core/SharedState.h"
#include "ui/core/ModalRun.h"
#include "device/DeviceTexts.h"
#include "ui/device/Connection_Info.h"
#include "ui/device/Phone_List_Wnd.h"
#include "recipients/RecipientTableModel.h"
#include "ui/sending/LateDeliveryRows.h"

#include <QPointer>

void CorvaneAppDelegate::connectDeviceControls()
{
    QPushButton *search = m_ui->_search_device_btn;
    QPushButton *ticker = m_ui->_NO_Device_Ticker;
    connect(search, &QPushButton::clicked, this, [this, search] { Search_All_Modem(search); });
    connect(ticker, &QPushButton::clicked, this, [this, ticker] { No_Device_Ticker_Click(ticker); });
    search->setEnabled(true);
    ticker->setEnabled(true);
}

void CorvaneAppDelegate::setDemoMode(bool demo)
{
    const QString title = QString::fromLatin1(corvane::texts::kWindowTitle);
    setWindowTitle(demo ? title + QStringLiteral(" \u2014 ") + corvane::deviceText::demoPhoneName : title);
}

void CorvaneAppDelegate::No_Device_Ticker_Click(QObject *sender)
{
    Search_All_Modem(sender);
}

void CorvaneAppDelegate::Search_All_Modem(QObject *sender)
{
    Q_UNUSED(sender)
    QLabel *label = m_ui->_Device_Name_Ticker;
    const QString earlierName = sel_port_name_str;
    const QString earlierPath = sel_port_bsd_str;
    const QString earlierServiceCentre = Cus_SMS_Num_STR;
    sel_port_name_str.clear();
    sel_port_bsd_str.clear();
    label->setText(corvane::deviceText::noDeviceSelected);
    label->setVisible(true);
    m_ui->_NO_Device_Ticker->hide();

    if (!m_connectionInfo)
        m_connectionInfo = new Connection_Info(this);
    corvane::runModal(m_connectionInfo);

    m_ui->_NO_Device_Ticker->hide();
    Phone_List_Wnd *wizard = Phone_List_Wnd::defaultInstance(this);
    // The phone chosen is held for a moment: reports it kept for earlier jobs are read then.
    wizard->setSelectedPhoneTask([model = QPointer<corvane::RecipientTableModel>(m_recipients)](MFCSMS &modem) {
        if (model)
            corvane::readStoredDeliveryReports(modem, *model);
    });
    if (wizard->Open_Ph_List_Wnd() == Phone_List_Wnd::kClosed) {
        // Closed without a choice: the phone chosen before is still the one.
        sel_port_name_str = earlierName;
        sel_port_bsd_str = earlierPath;
        Cus_SMS_Num_STR = earlierServiceCentre;
    }

    // One of the two shows at a time: the link says the same as the label
    // would. Neither takes width from the panes (size policy Ignored).
    if (sel_port_name_str.isEmpty()) {
        label->setText(corvane::deviceText::noDeviceSelected);
        label->hide();
        m_ui->_NO_Device_Ticker->show();
    } else {
        label->setText(sel_port_name_str);
    }
    label->setToolTip(sel_port_name_str.isEmpty() ? QString() : sel_port_bsd_str);
}
