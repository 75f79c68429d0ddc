// The device wizard's SMS gateway: Select checks the gateway with one request
// that sends nothing and says clearly what is wrong; a gateway that takes
// the credentials becomes the selected device, its settings kept user-only;
// the password is never put back in a field.

#include "core/DataFolder.h"
#include "core/SharedState.h"
#include "device/DeviceTexts.h"
#include "gateway/GatewayDevice.h"
#include "ui/device/Phone_List_Wnd.h"
#include "gateway/GatewayTexts.h"
#include "support/FakeSendsms.h"
#include "support/FileMode.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace text = corvane::deviceText;

class GatewayWizardTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void select_data();
    void select();
    void keptPasswordIsNeverShown();
    void reportAddress_data();
    void reportAddress();
    void keyboardReachesTheGateway();

private:
    void openWizard();
    QLineEdit *field(const char *name) const { return m_wizard->findChild<QLineEdit *>(QLatin1String(name)); }
    QGroupBox *group() const { return m_wizard->findChild<QGroupBox *>(QStringLiteral("gatewayGroup")); }
    // Presses Select and waits for the check to end.
    void pressSelect();

    std::unique_ptr<QTemporaryDir> m_dir;
    ScriptedPrompter m_prompter;
    std::unique_ptr<Phone_List_Wnd> m_wizard;
};

void GatewayWizardTest::init()
{
    m_prompter.clear();
    sel_port_bsd_str.clear();
    sel_port_name_str.clear();
    m_dir = std::make_unique<QTemporaryDir>();
    corvane::setStorePaths(m_dir->path());
    openWizard();
}

void GatewayWizardTest::cleanup()
{
    m_wizard.reset();
    m_dir.reset();
}

void GatewayWizardTest::openWizard()
{
    m_wizard = std::make_unique<Phone_List_Wnd>();
    m_wizard->setGatewayCheckTimeout(10000);
    m_wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
}

void GatewayWizardTest::pressSelect()
{
    m_wizard->Sel_Device_Pressed();
    // The check runs on the wizard's worker; the fake gateway answers here.
    QTRY_VERIFY_WITH_TIMEOUT(!m_wizard->isModemBusy(), 15000);
}

void GatewayWizardTest::select_data()
{
    QTest::addColumn<int>("status"); // of the fake gateway; 0: nothing listens
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("url"); // "fake": the fake gateway's
    QTest::addColumn<QString>("reports"); // where delivery reports are taken
    QTest::addColumn<QString>("message"); // empty: the gateway is selected
    QTest::addColumn<QString>("focus");

    // A working gateway refuses the empty receiver once it has taken the user.
    QTest::newRow("ready") << 400 << QByteArray("Invalid receiver") << "fake" << "192.0.2.1:14000" << "" << "";
    QTest::newRow("bad credentials") << 403 << QByteArray("Authorization failed for sendsms") << "fake"
                                     << "127.0.0.1" << corvane::gatewaytext::kBadCredentials << "gatewayPasswordEdit";
    QTest::newRow("no gateway") << 0 << QByteArray() << "fake" << "127.0.0.1" << corvane::gatewaytext::kNoGatewayAnswer
                                << "gatewayUrlEdit";
    QTest::newRow("no URL") << 400 << QByteArray() << "" << "127.0.0.1" << text::gatewayUrlNeeded << "gatewayUrlEdit";
    QTest::newRow("not http") << 400 << QByteArray() << "ftp://127.0.0.1/sendsms" << "127.0.0.1" << text::gatewayUrlNeeded
                              << "gatewayUrlEdit";
    // The credentials belong in their fields, where they stay out of the log.
    QTest::newRow("password in the URL") << 400 << QByteArray() << "http://corvane:secret@127.0.0.1/cgi-bin/sendsms"
                                         << "127.0.0.1" << text::gatewayUrlNeeded << "gatewayUrlEdit";
    QTest::newRow("reports to a name") << 400 << QByteArray() << "fake" << "myhost:14000"
                                       << text::gatewayReportAddressNeeded << "gatewayReportsEdit";
}

void GatewayWizardTest::select()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, url);
    QFETCH(QString, reports);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    FakeSendsms gateway(status, answer);
    const QString gatewayUrl = gateway.url().toString();
    if (status == 0)
        gateway.close();
    group()->setChecked(true);
    field("gatewayUrlEdit")->setText(url == QLatin1String("fake") ? gatewayUrl : url);
    field("gatewayUserEdit")->setText(QStringLiteral("corvane"));
    field("gatewayPasswordEdit")->setText(QStringLiteral("typed secret"));
    field("gatewayReportsEdit")->setText(reports);
    pressSelect();

    const QString settingsPath = corvane::gatewaySettingsPath();
    if (!message.isEmpty()) {
        QCOMPARE(m_prompter.messages(), QStringList{QStringLiteral("\n") + message});
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(QApplication::focusWidget(), field(focus.toLatin1().constData()));
        QVERIFY(sel_port_bsd_str.isEmpty());
        QVERIFY(!QFile::exists(settingsPath)); // nothing kept of a gateway that was refused
        if (url != QLatin1String("fake") || focus == QLatin1String("gatewayReportsEdit"))
            QVERIFY(gateway.requests().isEmpty());
        return;
    }
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(m_wizard->result(), 1);
    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(sel_port_name_str, corvane::kGatewayDeviceName);
    QCOMPARE(sel_port_bsd_str, gatewayUrl);
    QVERIFY(corvane::isGatewayDevicePath(sel_port_bsd_str));
    // One request, with the credentials typed, and nobody to send to.
    QCOMPARE(gateway.requests().size(), 1);
    const QUrlQuery sent = gateway.requests().first();
    QCOMPARE(sent.queryItemValue(QStringLiteral("username"), QUrl::FullyDecoded), QStringLiteral("corvane"));
    QCOMPARE(sent.queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded), QStringLiteral("typed secret"));
    QVERIFY(sent.queryItemValue(QStringLiteral("to")).isEmpty());
    // Kept for the next start, the user's alone.
    QCOMPARE(fileMode(settingsPath), 0600);
    const corvane::GatewaySettings kept = corvane::readGatewaySettings();
    QCOMPARE(kept.account.sendsmsUrl.toString(), gatewayUrl);
    QCOMPARE(kept.account.password, QStringLiteral("typed secret"));
    QCOMPARE(kept.listener.address, QStringLiteral("192.0.2.1"));
    QCOMPARE(kept.listener.port, quint16(14000));
    QVERIFY(field("gatewayPasswordEdit")->text().isEmpty());
}

void GatewayWizardTest::keptPasswordIsNeverShown()
{
    FakeSendsms gateway(400, "Invalid receiver");
    corvane::GatewaySettings settings;
    settings.account = {gateway.url(), QStringLiteral("corvane"), QStringLiteral("kept secret")};
    QString error;
    QVERIFY2(corvane::writeGatewaySettings(settings, &error), qPrintable(error));
    sel_port_bsd_str = gateway.url().toString(); // the gateway was the device chosen last
    openWizard();

    QVERIFY(group()->isChecked());
    QCOMPARE(field("gatewayUrlEdit")->text(), gateway.url().toString());
    QCOMPARE(field("gatewayUserEdit")->text(), QStringLiteral("corvane"));
    QLineEdit *password = field("gatewayPasswordEdit");
    QVERIFY(password->text().isEmpty());
    QCOMPARE(password->placeholderText(), text::gatewayPasswordSet);
    QCOMPARE(password->echoMode(), QLineEdit::Password);

    // Left empty, the field keeps the password kept.
    pressSelect();
    QCOMPARE(m_wizard->result(), 1);
    QCOMPARE(gateway.requests().size(), 1);
    QCOMPARE(gateway.requests().first().queryItemValue(QStringLiteral("password"), QUrl::FullyDecoded),
             QStringLiteral("kept secret"));
    QCOMPARE(corvane::readGatewaySettings().account.password, QStringLiteral("kept secret"));
}

void GatewayWizardTest::reportAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("shown"); // how the wizard shows it again
    QTest::newRow("loopback, any port") << " 127.0.0.1 " << true << "127.0.0.1" << 0 << "127.0.0.1";
    QTest::newRow("with a port") << "192.0.2.1:14000" << true << "192.0.2.1" << 14000 << "192.0.2.1:14000";
    QTest::newRow("IPv6 with a port") << "[2001:db8::1]:14000" << true << "2001:db8::1" << 14000
                                      << "[2001:db8::1]:14000";
    QTest::newRow("IPv6 alone") << "::1" << true << "::1" << 0 << "::1";
    QTest::newRow("port too large") << "127.0.0.1:70000" << false << "" << 0 << "";
    QTest::newRow("host name") << "localhost" << false << "" << 0 << "";
    QTest::newRow("empty") << "" << false << "" << 0 << "";
}

void GatewayWizardTest::reportAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, valid);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(QString, shown);
    corvane::DlrListenerAddress where;
    QCOMPARE(corvane::reportAddressFromText(typed, &where), valid);
    if (!valid)
        return;
    QCOMPARE(where.address, address);
    QCOMPARE(int(where.port), port);
    QCOMPARE(corvane::reportAddressText(where), shown);
}

void GatewayWizardTest::keyboardReachesTheGateway()
{
    m_wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));

    // Every letter Alt takes in the window names one control.
    QHash<QChar, QString> taken;
    const auto claim = [&taken](const QString &label) {
        const qsizetype at = label.indexOf(QLatin1Char('&'));
        if (at < 0 || at + 1 >= label.size())
            return;
        const QChar letter = label.at(at + 1).toLower();
        QVERIFY2(!taken.contains(letter), qPrintable(label + QStringLiteral(" and ") + taken.value(letter)));
        taken.insert(letter, label);
    };
    for (const QAbstractButton *button : m_wizard->findChildren<QAbstractButton *>())
        claim(button->text());
    for (const QLabel *label : m_wizard->findChildren<QLabel *>())
        claim(label->text());
    for (const QGroupBox *box : m_wizard->findChildren<QGroupBox *>())
        claim(box->title());
    QVERIFY(taken.contains(QLatin1Char('g')));

    // Tab from the custom number reaches the gateway's tick and its fields in order.
    m_wizard->findChild<QLineEdit *>(QStringLiteral("_cus_smsc_edit"))->setEnabled(true);
    field("_cus_smsc_edit")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), group());
    QTest::keyClick(group(), Qt::Key_Space);
    QVERIFY(group()->isChecked());
    for (const char *name : {"gatewayUrlEdit", "gatewayUserEdit", "gatewayPasswordEdit", "gatewayReportsEdit"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(name));
    }
}

QTEST_MAIN(GatewayWizardTest)
#include "tst_gateway_wizard.moc"
