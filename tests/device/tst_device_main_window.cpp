// The road from the main window through the information window and the
// device wizard, with the demo phone as the attached phone.

#include "app/CorvaneAppDelegate.h"
#include "core/SharedState.h"
#include "ui/core/Appearance.h"
#include "device/DemoPhone.h"
#include "device/DeviceNames.h"
#include "device/DeviceTableModel.h"
#include "device/DeviceTexts.h"
#include "ui/device/Connection_Info.h"
#include "ui/device/Phone_List_Wnd.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

constexpr int kWizardTimeoutMs = 60000;

// Picks the row of path in the wizard and waits for its probe.
void probeRow(Phone_List_Wnd *wizard, const QString &path)
{
    QVERIFY(wizard);
    const auto &entries = wizard->nsPortListData()->entries();
    int row = -1;
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).PORT_DETAL == path)
            row = i;
    }
    QVERIFY2(row >= 0, qPrintable(path + " is not listed"));
    QSignalSpy finished(wizard, &Phone_List_Wnd::probeFinished);
    wizard->idPortList()->selectRow(row);
    QVERIFY(finished.wait(kWizardTimeoutMs));
}

void probeAndPress(QWidget *modal, const QString &path, const char *button)
{
    auto *wizard = qobject_cast<Phone_List_Wnd *>(modal);
    probeRow(wizard, path);
    QVERIFY(ModalDriver::click(wizard, QLatin1String(button)));
}

} // namespace

class DeviceMainWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void selectShowsDeviceName();
    void demoModeSaysSoInTheTitle();
    void continueOfflineShowsLink();
    void escapeKeepsEarlierPhone();
    void deviceNameKeepsTheLayout();
    void linkOpensWizardToo();

private:
    void runWizard(QPushButton *opener, ModalDriver::Action onWizard);
    QLabel *deviceLabel() const { return m_window->findChild<QLabel *>(QStringLiteral("_Device_Name_Ticker")); }
    QPushButton *button(const char *name) const { return m_window->findChild<QPushButton *>(QLatin1String(name)); }

    ScriptedPrompter m_prompter;
    corvane::DemoPhone m_demo{corvane::DemoPhoneLatency{0, 0}};
    QTemporaryDir m_resources;
    std::unique_ptr<CorvaneAppDelegate> m_window;
};

void DeviceMainWindowTest::initTestCase()
{
    QString error;
    QVERIFY2(m_demo.start(&error), qPrintable(error));
    QVERIFY(m_resources.isValid());
    qputenv(corvane::kExtraDevicesVariable, QByteArray());
}

void DeviceMainWindowTest::init()
{
    m_prompter.clear();
    m_window = std::make_unique<CorvaneAppDelegate>(m_resources.path());
    QVERIFY(m_window->startedUp());
    Phone_List_Wnd::defaultInstance(m_window.get())->setPauseBeforeWizard(0);
    Phone_List_Wnd::defaultInstance(m_window.get())->setProbeDelay(0);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DeviceMainWindowTest::cleanup()
{
    m_window.reset();
    sel_port_bsd_str.clear();
    sel_port_name_str.clear();
    Cus_SMS_Num_STR.clear();
}

void DeviceMainWindowTest::runWizard(QPushButton *opener, ModalDriver::Action onWizard)
{
    ModalDriver information;
    ModalDriver wizard;
    QColor informationBackground, wizardBackground;
    information.whenShown([&](QWidget *modal) {
        QVERIFY(qobject_cast<Connection_Info *>(modal));
        informationBackground = modal->palette().color(QPalette::Window);
        wizard.whenShown(
            [&](QWidget *shown) {
                wizardBackground = shown->palette().color(QPalette::Window);
                onWizard(shown);
            },
            kWizardTimeoutMs);
        QVERIFY(ModalDriver::click(modal, QStringLiteral("Continue")));
    });
    QVERIFY(opener->isEnabled());
    QTest::mouseClick(opener, Qt::LeftButton);
    QVERIFY(information.shown());
    QVERIFY(wizard.shown());
    QCOMPARE(informationBackground, corvane::applicationBackground());
    QCOMPARE(wizardBackground, corvane::applicationBackground());
}

void DeviceMainWindowTest::selectShowsDeviceName()
{
    runWizard(button("_search_device_btn"),
              [&](QWidget *modal) { probeAndPress(modal, m_demo.devicePath(), "_Select_Btn"); });
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(sel_port_bsd_str, m_demo.devicePath());
    // The virtual phone never passes for one that sends.
    QCOMPARE(deviceLabel()->text(), QStringLiteral("Demo Phone (virtual: nothing is sent)"));
    QVERIFY(deviceLabel()->isVisible());
    QVERIFY(!button("_NO_Device_Ticker")->isVisible());
}

void DeviceMainWindowTest::demoModeSaysSoInTheTitle()
{
    m_window->setDemoMode(true);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("KOLT Corvane \u2014 Demo Phone (virtual: nothing is sent)"));
    m_window->setDemoMode(false);
    QCOMPARE(m_window->windowTitle(), QStringLiteral("KOLT Corvane"));
}

void DeviceMainWindowTest::continueOfflineShowsLink()
{
    // A device chosen earlier is given up as soon as the wizard opens.
    sel_port_bsd_str = m_demo.devicePath();
    sel_port_name_str = QStringLiteral("earlier");
    runWizard(button("_search_device_btn"),
              [&](QWidget *modal) { probeAndPress(modal, m_demo.devicePath(), "_Cancel_Btn"); });
    QVERIFY(sel_port_bsd_str.isEmpty());
    QCOMPARE(deviceLabel()->text(), corvane::deviceText::noDeviceSelected);
    // The link alone says so, not the label beside it as well.
    QVERIFY(button("_NO_Device_Ticker")->isVisible());
    QCOMPARE(button("_NO_Device_Ticker")->text(), corvane::deviceText::noDeviceSelected);
    // Its whole text shows, however narrow the window.
    m_window->resize(m_window->minimumSizeHint());
    QApplication::processEvents();
    QVERIFY(button("_NO_Device_Ticker")->width() >= button("_NO_Device_Ticker")->sizeHint().width());
    QVERIFY(!deviceLabel()->isVisible());
}

void DeviceMainWindowTest::escapeKeepsEarlierPhone()
{
    runWizard(button("_search_device_btn"),
              [&](QWidget *modal) { probeAndPress(modal, m_demo.devicePath(), "_Select_Btn"); });
    QCOMPARE(sel_port_bsd_str, m_demo.devicePath());
    Cus_SMS_Num_STR = QStringLiteral("+447700900999");

    // The probe inside clears the service centre; Escape gives it back with the phone.
    runWizard(button("_search_device_btn"), [&](QWidget *modal) {
        auto *wizard = qobject_cast<Phone_List_Wnd *>(modal);
        probeRow(wizard, m_demo.devicePath());
        QTest::keyClick(wizard->idPortList(), Qt::Key_Escape);
        QVERIFY(!wizard->isVisible());
    });
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(sel_port_bsd_str, m_demo.devicePath());
    QCOMPARE(Cus_SMS_Num_STR, QStringLiteral("+447700900999"));
    QCOMPARE(deviceLabel()->text(), QStringLiteral("Demo Phone (virtual: nothing is sent)"));
    QVERIFY(deviceLabel()->isVisible());
    QVERIFY(!button("_NO_Device_Ticker")->isVisible());
}

void DeviceMainWindowTest::deviceNameKeepsTheLayout()
{
    QWidget *composer = m_window->findChild<QWidget *>(QStringLiteral("_composer_group"));
    const int width = m_window->width();
    const QRect panes = composer->geometry();
    runWizard(button("_search_device_btn"),
              [&](QWidget *modal) { probeAndPress(modal, m_demo.devicePath(), "_Select_Btn"); });
    QVERIFY(deviceLabel()->isVisible());
    QApplication::processEvents();
    QCOMPARE(m_window->width(), width);
    QCOMPARE(composer->geometry(), panes);
    // A long name as well.
    deviceLabel()->setText(QString(120, QLatin1Char('W')));
    QApplication::processEvents();
    QCOMPARE(m_window->width(), width);
    QCOMPARE(composer->geometry(), panes);
}

void DeviceMainWindowTest::linkOpensWizardToo()
{
    runWizard(button("_NO_Device_Ticker"),
              [&](QWidget *modal) { probeAndPress(modal, m_demo.devicePath(), "_Select_Btn"); });
    QCOMPARE(sel_port_name_str, corvane::deviceDisplayName(m_demo.devicePath()));
    QVERIFY(!button("_NO_Device_Ticker")->isVisible());
}

QTEST_MAIN(DeviceMainWindowTest)
#include "tst_device_main_window.moc"
