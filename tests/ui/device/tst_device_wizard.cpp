// The device wizard against virtual phones on real pseudo-terminals: search,
// probe, the custom service centre, Select and its refusals, Continue offline,
// and the keyboard.

#include "core/SharedState.h"
#include "ui/core/PleaseWait_Modeless.h"
#include "device/CustomSmsc.h"
#include "device/DemoPhone.h"
#include "device/DeviceGlobals.h"
#include "device/DeviceNames.h"
#include "device/DeviceTableModel.h"
#include "device/DeviceTexts.h"
#include "ui/device/Phone_List_Wnd.h"
#include "modem/MFCSMS.h"
#include "support/ScriptedPrompter.h"
#include "virtualphone/VirtualPhone.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using corvane::VirtualPhone;
using corvane::VirtualPhoneProfile;
namespace text = corvane::deviceText;

namespace {

// Upper limit for one probe, and for one search run from the button.
constexpr int kProbeTimeoutMs = 60000;

std::unique_ptr<VirtualPhone> startPhone(VirtualPhoneProfile profile, const QString &symlink = {})
{
    auto phone = std::make_unique<VirtualPhone>(std::move(profile));
    QString error;
    // Ends the whole run, as the tests cannot do without their phones. QVERIFY is no choice here:
    // it returns without a value, and this function has to return a phone.
    if (!phone->start(symlink, &error))
        qFatal("virtual phone did not start: %s", qPrintable(error));
    return phone;
}

// The prompter is handed its messages with a line end in front, so an expected text is wrapped the
// same way: "X" becomes "\nX".
QString shown(const QString &message)
{
    return QStringLiteral("\n") + message;
}

} // namespace

// The three phones are started once and shared by all tests, while the wizard is built anew for
// each. Most tests pick a row with probe(), act on the wizard, then compare its fields, the
// recorded messages and the global selection strings.
class DeviceWizardTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void searchListsEveryPhone();
    void selectingRowShowsDetails();
    void reselectingShownRowProbesNothing();
    void clickingBesideRowsKeepsShownRow();
    void nothingElseStartsWhileProbing();
    void customNumberCappedAt50();
    void customNumber_data();
    void customNumber();
    void customNumberHintIsAccepted();
    void selectMakesDeviceSelected();
    void selectRefusals_data();
    void selectRefusals();
    void noDefaultServiceCentreNeedsCustomNumber();
    void vanishedDevice();
    void continueOffline();
    void twoQuickSearchesRunOne();
    void tabLeavesTable();
    void arrowsProbeWhereSelectionRests();
    void returnSelects_data();
    void returnSelects();
    void escapeChoosesNothing();

private:
    void search(const QStringList &extraPaths);
    // Row of the entry with this device path, or -1 when it is not listed.
    int rowOf(const QString &path) const;
    void probe(const QString &path);
    // Null for an unknown object name, and callers use the result unchecked, so the names here
    // must match those set in the wizard.
    QLineEdit *field(const char *name) const { return m_wizard->findChild<QLineEdit *>(QLatin1String(name)); }
    void useCustomNumber(const QString &typed);

    // Installs itself when the test object is made and stays for the whole run. Declared before
    // the wizard, it is also destroyed after it.
    ScriptedPrompter m_prompter;
    std::unique_ptr<VirtualPhone> m_good;
    std::unique_ptr<VirtualPhone> m_broken;
    std::unique_ptr<VirtualPhone> m_noSmsc;
    std::unique_ptr<Phone_List_Wnd> m_wizard;
};

void DeviceWizardTest::initTestCase()
{
    m_good = startPhone({});
    VirtualPhoneProfile broken;
    // This phone refuses its commands, so a probe opens the port and still ends with "not
    // working", unlike a device that cannot be opened.
    broken.rejectAt = true;
    m_broken = startPhone(broken);
    VirtualPhoneProfile noSmsc;
    // Clears the number the profile has by default. The phone otherwise works, so its probe brings
    // no message and the blank number is refused at Select.
    noSmsc.serviceCentre.clear();
    m_noSmsc = startPhone(noSmsc);
}

void DeviceWizardTest::init()
{
    m_prompter.clear();
    // These strings are globals that Select and Continue offline write to, so what one test chose
    // would otherwise show up in the next.
    sel_port_bsd_str.clear();
    sel_port_name_str.clear();
    Cus_SMS_Num_STR.clear();
    m_wizard = std::make_unique<Phone_List_Wnd>();
    // With no delay a probe starts as soon as a row is selected, which lets tests count starts
    // right after the selection. The arrow key tests set a longer one.
    m_wizard->setProbeDelay(0);
    m_wizard->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_wizard.get()));
    // The order matters: arrowsProbeWhereSelectionRests expects good, broken and no service centre
    // on consecutive rows.
    search({m_good->devicePath(), m_broken->devicePath(), m_noSmsc->devicePath()});
}

void DeviceWizardTest::cleanup()
{
    m_wizard.reset();
}

void DeviceWizardTest::search(const QStringList &extraPaths)
{
    // Paths are joined with colons, and the variable stays set until the next search(). A later
    // press of Search therefore finds the same phones again.
    qputenv(corvane::kExtraDevicesVariable, extraPaths.join(QLatin1Char(':')).toUtf8());
    ph_find_thread.store(1);
    // Called directly, so the list is complete when this returns and no signal has to be awaited.
    // The flag is raised around the call and is back at 0 afterwards, as it also is after a search
    // from the button.
    m_wizard->Find_Ph_List();
    ph_find_thread.store(0);
}

int DeviceWizardTest::rowOf(const QString &path) const
{
    const auto &entries = m_wizard->nsPortListData()->entries();
    for (int row = 0; row < entries.size(); ++row) {
        // Compares the device path, not the display name in COM_PORT. The position in entries()
        // doubles as the model row.
        if (entries.at(row).PORT_DETAL == path)
            return row;
    }
    return -1;
}

// Clicks the row of a device and waits for its probe to end. The row must not be the one already
// shown: no probe would start for it, and the wait would run into its timeout. A failed check
// returns from this helper, not from the calling test.
void DeviceWizardTest::probe(const QString &path)
{
    const int row = rowOf(path);
    QVERIFY2(row >= 0, qPrintable(path + " is not listed"));
    QSignalSpy finished(m_wizard.get(), &Phone_List_Wnd::probeFinished);
    QTableView *table = m_wizard->idPortList();
    const QRect cell = table->visualRect(m_wizard->nsPortListData()->index(row, 0));
    // Mouse positions of cells count from the viewport, not from the table with its headers, so
    // the click has to go there.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // The clicked row counts as the shown one as soon as the click is handled, before the phone
    // has answered.
    QCOMPARE(m_wizard->Prev_Index(), uint32_t(row));
    QVERIFY(finished.wait(kProbeTimeoutMs));
}

void DeviceWizardTest::useCustomNumber(const QString &typed)
{
    auto *check = m_wizard->findChild<QCheckBox *>(QStringLiteral("_cus_smsc_chk"));
    // A click toggles the box, so this works once per wizard, from the unticked state. The check
    // afterwards would catch a second use.
    QTest::mouseClick(check, Qt::LeftButton);
    QVERIFY(check->isChecked());
    QVERIFY(field("_cus_smsc_edit")->isEnabled());
    QVERIFY(!field("_def_smsc_edit")->isEnabled());
    field("_cus_smsc_edit")->setText(typed);
}

void DeviceWizardTest::searchListsEveryPhone()
{
    for (VirtualPhone *phone : {m_good.get(), m_broken.get(), m_noSmsc.get()}) {
        const int row = rowOf(phone->devicePath());
        QVERIFY(row >= 0);
        const corvane::DeviceEntry &entry = m_wizard->nsPortListData()->at(row);
        QCOMPARE(entry.COM_PORT, corvane::deviceDisplayName(phone->devicePath()));
        QVERIFY(!entry.COM_PORT.isEmpty());
    }
    // A search leaves no row shown, so the first click afterwards is a real change and starts a
    // probe.
    QCOMPARE(m_wizard->Prev_Index(), Phone_List_Wnd::kNoIndex);

    // The demo phone is listed without being named in the environment, and
    // only while it lives.
    QString demoPath;
    {
        // The inner block ends the demo phone's life before the last search, which must then no
        // longer find it.
        corvane::DemoPhone demo;
        QString error;
        QVERIFY2(demo.start(&error), qPrintable(error));
        demoPath = demo.devicePath();
        search({});
        QVERIFY(rowOf(demoPath) >= 0);
        QCOMPARE(m_wizard->nsPortListData()->at(rowOf(demoPath)).COM_PORT,
                 QStringLiteral("Demo Phone (virtual: nothing is sent)"));
        QCOMPARE(m_wizard->nsPortListData()->at(rowOf(demoPath)).PORT_DETAL, demoPath);
        // The list is built anew by each search. The broken phone was listed by init() and is gone
        // now that the variable names nothing.
        QCOMPARE(rowOf(m_broken->devicePath()), -1);
    }
    search({});
    QCOMPARE(rowOf(demoPath), -1);
}

void DeviceWizardTest::selectingRowShowsDetails()
{
    probe(m_good->devicePath());
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(field("_comport_edit")->text(), corvane::deviceDisplayName(m_good->devicePath()));
    QCOMPARE(field("_port_det_edit")->text(), m_good->devicePath());
    QCOMPARE(field("_manfacturer_edit")->text(), QStringLiteral("Corvane"));
    QCOMPARE(field("_model_edit")->text(), QStringLiteral("Virtual Phone VP-1"));
    QCOMPARE(field("_imei_edit")->text(), QStringLiteral("356938035643809"));
    QCOMPARE(field("_imsi_edit")->text(), QStringLiteral("234150999999999"));
    QCOMPARE(field("_battery_edit")->text(), QStringLiteral("80%"));
    QCOMPARE(field("_signal_edit")->text(), QStringLiteral("High (21)"));
    QCOMPARE(field("_operator_edit")->text(), QStringLiteral("Corvane Mobile"));
    QCOMPARE(field("_revision_edit")->text(), QStringLiteral("VP1.0.0"));
    QCOMPARE(field("_def_smsc_edit")->text(), QStringLiteral("+447700900123"));
    // A finished probe leaves the port closed, so that Select or another program can open the
    // device.
    QVERIFY(!m_wizard->isModemBusy());
    QVERIFY(!m_wizard->mfc_sms_obj().isPortOpen());
    // The table says what the probe found.
    const corvane::DeviceEntry &good = m_wizard->nsPortListData()->at(rowOf(m_good->devicePath()));
    QCOMPARE(good.PORT_STATUS, text::statusReady);
    QCOMPARE(good.IMEI, QStringLiteral("356938035643809"));
    probe(m_broken->devicePath());
    QCOMPARE(m_wizard->nsPortListData()->at(rowOf(m_broken->devicePath())).PORT_STATUS, text::statusNoAnswer);
    // Drops the message that probing the broken phone brought up. The good phone is then probed
    // again, so that a picture taken below shows filled fields.
    m_prompter.clear();
    probe(m_good->devicePath());

    // Off unless the variable names a file; the wizard is then saved there as a PNG.
    const QString picture = qEnvironmentVariable("CORVANE_WIZARD_PICTURE");
    if (!picture.isEmpty())
        QVERIFY(m_wizard->grab().save(picture, "PNG"));
}

void DeviceWizardTest::reselectingShownRowProbesNothing()
{
    probe(m_good->devicePath());
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::probeStarted);
    const int row = rowOf(m_good->devicePath());
    QTableView *table = m_wizard->idPortList();
    {
        // Deselected unnoticed, so the click below is a fresh selection of the shown row.
        const QSignalBlocker quiet(table->selectionModel());
        table->selectionModel()->clearSelection();
    }
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(m_wizard->nsPortListData()->index(row, 1)).center());
    QCOMPARE(table->selectionModel()->selectedRows().size(), 1);
    // Can be checked at once: with the delay at 0, a probe would have started during the click.
    QCOMPARE(started.count(), 0);
    QVERIFY(!m_wizard->isModemBusy());
    QCOMPARE(field("_imei_edit")->text(), QStringLiteral("356938035643809"));
}

void DeviceWizardTest::clickingBesideRowsKeepsShownRow()
{
    probe(m_good->devicePath());
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::probeStarted);
    QTableView *table = m_wizard->idPortList();
    // Stands in for a click beside the rows. Signals are left on this time, so the wizard notices
    // the empty selection and puts the shown row back.
    table->selectionModel()->clearSelection();
    const QModelIndexList selected = table->selectionModel()->selectedRows();
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.first().row(), rowOf(m_good->devicePath()));
    QCOMPARE(started.count(), 0);
}

void DeviceWizardTest::nothingElseStartsWhileProbing()
{
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::probeStarted);
    QSignalSpy finished(m_wizard.get(), &Phone_List_Wnd::probeFinished);
    QSignalSpy searches(m_wizard.get(), &Phone_List_Wnd::searchStarted);
    const int good = rowOf(m_good->devicePath());
    const int other = rowOf(m_noSmsc->devicePath());
    QTableView *table = m_wizard->idPortList();

    // Returns while the probe is under way. No events are served until the wait further down, so
    // the checks in between all see a busy wizard.
    table->selectRow(good);
    QCOMPARE(started.count(), 1);
    QVERIFY(m_wizard->isModemBusy());
    // The sheet over the wizard says what it waits for.
    auto *panel = m_wizard->findChild<PleaseWait_Modeless *>();
    QVERIFY(panel && panel->isVisible());
    QCOMPARE(panel->panelText(), text::waitReadingPhone);

    // Until the probe ends, another row, Search and Select start nothing.
    table->selectRow(other);
    // The selection has gone back to the row being probed, so the table and the details cannot
    // disagree.
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), good);
    // Called directly rather than clicked, since the sheet keeps mouse input from the wizard and
    // the refusal itself would go untested.
    m_wizard->Search_dev_Pressed();
    m_wizard->Phone_Selected_Func();
    QCOMPARE(started.count(), 1);
    QCOMPARE(searches.count(), 0);
    QVERIFY(m_wizard->isVisible());

    QVERIFY(finished.wait(kProbeTimeoutMs));
    QCOMPARE(m_wizard->Prev_Index(), uint32_t(good));
    QVERIFY(m_prompter.messages().isEmpty());
    QVERIFY(sel_port_bsd_str.isEmpty());
}

void DeviceWizardTest::customNumberCappedAt50()
{
    probe(m_good->devicePath());
    useCustomNumber(QString());
    QLineEdit *custom = field("_cus_smsc_edit");
    const QString sixty = QString(60, QLatin1Char('5'));
    custom->setFocus();
    // Typed key by key, as a user would. Of the 60 digits the first 50 stay and the last ten are
    // dropped.
    QTest::keyClicks(custom, sixty);
    QCOMPARE(custom->text(), sixty.left(50));
}

void DeviceWizardTest::customNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    // Accepted as a plus in front followed by groups of digits. The refused rows have no digit at
    // all ("+", "---") or a plus further in ("12+34").
    QTest::newRow("plus and dashed groups") << "+44-7700-900-123" << true;
    QTest::newRow("lone plus") << "+" << false;
    QTest::newRow("inner plus") << "12+34" << false;
    // The rest of the rule is pinned where it lives (tst_device_rules).
    QTest::newRow("dashes only") << "---" << false;
}

void DeviceWizardTest::customNumberHintIsAccepted()
{
    // The hint shows a form the field takes.
    const QString hint = field("_cus_smsc_edit")->placeholderText();
    QVERIFY(hint.startsWith(QStringLiteral("e.g. ")));
    // "e.g. " is five characters long, so mid(5) leaves the sample number alone.
    QVERIFY(corvane::isValidCustomSmsc(hint.mid(5)));
}

void DeviceWizardTest::customNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    probe(m_good->devicePath());
    useCustomNumber(typed);
    // Comes back with the outcome settled, so the result or the message can be checked without
    // waiting.
    m_wizard->Sel_Device_Pressed();

    if (accepted) {
        QVERIFY(m_prompter.messages().isEmpty());
        QCOMPARE(m_wizard->result(), 1);
        QCOMPARE(Cus_SMS_Num_STR, typed); // exactly as typed, dashes and plus kept
        QCOMPARE(sel_port_bsd_str, m_good->devicePath());
    } else {
        QCOMPARE(m_prompter.messages(), QStringList{shown(text::invalidCustomSmsc)});
        QVERIFY(m_wizard->isVisible());
        // A refused number leaves both globals untouched: nothing is stored before the checks have
        // passed.
        QVERIFY(sel_port_bsd_str.isEmpty());
        QVERIFY(Cus_SMS_Num_STR.isEmpty());
    }
}

void DeviceWizardTest::selectMakesDeviceSelected()
{
    probe(m_good->devicePath());
    // The custom box is not ticked in this test, so Select has to empty this string. Otherwise the
    // old number would go with the newly chosen device.
    Cus_SMS_Num_STR = QStringLiteral("+4479"); // left over from an earlier selection
    m_wizard->Sel_Device_Pressed();

    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(m_wizard->result(), 1);
    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(sel_port_bsd_str, m_good->devicePath());
    QCOMPARE(sel_port_name_str, corvane::deviceDisplayName(m_good->devicePath()));
    QVERIFY(Cus_SMS_Num_STR.isEmpty());
    // The same panel serves probing and selecting. Its text has changed from the probe's, which
    // shows that Select put it to use for a check of its own.
    QCOMPARE(m_wizard->findChild<PleaseWait_Modeless *>()->panelText(), text::waitCheckingPhone);

    // The wizard let the device go: another modem object can open it.
    QVERIFY(!m_wizard->mfc_sms_obj().isPortOpen());
    MFCSMS sender;
    const int descriptor = sender.OpenSerialPort(sel_port_bsd_str.toUtf8());
    QVERIFY(descriptor != -1);
    sender.CloseSerialPort(descriptor);
    sender.initPort(sel_port_bsd_str);
    sender.setReadTimeout(1.0);
    QVERIFY(sender.Check_Connection(descriptor));
    sender.closePort();
}

void DeviceWizardTest::selectRefusals_data()
{
    // True for a wizard that has made no search, so its list is still empty.
    QTest::addColumn<bool>("fresh");
    QTest::addColumn<QString>("device");
    // Every message from the start of the test on, those of the probe included. That is why the
    // broken phone has two and the one without a service centre has one, from Select.
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("empty list") << true << QString() << QStringList{shown(text::listEmpty)};
    QTest::newRow("no row shown") << false << QString() << QStringList{shown(text::selectFromList)};
    // The probe already says so once; Select says it again.
    QTest::newRow("phone answers ERROR")
        << false << "broken" << QStringList{shown(text::notWorking), shown(text::notWorking)};
    QTest::newRow("no service centre") << false << "noSmsc" << QStringList{shown(text::defaultSmscBlank)};
}

void DeviceWizardTest::selectRefusals()
{
    QFETCH(bool, fresh);
    QFETCH(QString, device);
    QFETCH(QStringList, messages);
    if (fresh) {
        // Replaces the wizard from init(), whose list is already filled. This one keeps its own
        // probe delay, which does not matter as no row is probed in it.
        m_wizard = std::make_unique<Phone_List_Wnd>();
        m_wizard->show();
    }
    if (device == u"broken")
        probe(m_broken->devicePath());
    else if (device == u"noSmsc")
        probe(m_noSmsc->devicePath());

    m_wizard->Sel_Device_Pressed();
    QCOMPARE(m_prompter.messages(), messages);
    QVERIFY(m_wizard->isVisible());
    QVERIFY(sel_port_bsd_str.isEmpty());
    QVERIFY(sel_port_name_str.isEmpty());
    QVERIFY(!m_wizard->mfc_sms_obj().isPortOpen());
    QVERIFY(!m_wizard->isModemBusy());

    // The user can go on with another row: that one is probed, not the last.
    if (!fresh) {
        // A refusal must not leave the wizard stuck on the bad row: the next click has to start a
        // new probe and fill in the other phone's details.
        m_prompter.clear();
        probe(m_good->devicePath());
        QCOMPARE(field("_imei_edit")->text(), QStringLiteral("356938035643809"));
        QVERIFY(m_prompter.messages().isEmpty());
    }
}

void DeviceWizardTest::noDefaultServiceCentreNeedsCustomNumber()
{
    probe(m_noSmsc->devicePath());
    QVERIFY(field("_def_smsc_edit")->text().isEmpty());
    m_wizard->Sel_Device_Pressed();
    QCOMPARE(m_prompter.messages(), QStringList{shown(text::defaultSmscBlank)});

    m_prompter.clear();
    // The number typed here takes the place of the blank one, so the same phone that was just
    // refused is now accepted.
    useCustomNumber(QStringLiteral("+447700900999"));
    m_wizard->Sel_Device_Pressed();
    QVERIFY(m_prompter.messages().isEmpty());
    QCOMPARE(m_wizard->result(), 1);
    QCOMPARE(sel_port_bsd_str, m_noSmsc->devicePath());
    QCOMPARE(Cus_SMS_Num_STR, QStringLiteral("+447700900999"));
}

void DeviceWizardTest::vanishedDevice()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A link with a name known beforehand. The phone creates it at the start, and it stops leading
    // to a device once the phone is gone.
    const QString link = dir.filePath(QStringLiteral("phone"));
    auto phone = startPhone({}, link);
    search({link});
    QVERIFY(rowOf(link) >= 0);
    phone.reset(); // unplugged after the search

    // The row is still listed, as no search has run since. A device that cannot be opened must
    // still end its probe with probeFinished, or the helper would time out.
    probe(link);
    QCOMPARE(m_prompter.messages(), QStringList{shown(text::cannotOpen)});
    m_prompter.clear();
    // Select tries the device again instead of relying on the failed probe, so the same message
    // comes a second time.
    m_wizard->Sel_Device_Pressed();
    QCOMPARE(m_prompter.messages(), QStringList{shown(text::cannotOpen)});
    QVERIFY(m_wizard->isVisible());
    QVERIFY(sel_port_bsd_str.isEmpty());
    QVERIFY(!m_wizard->isModemBusy());
}

// Going offline ends the wizard with result 0 and empties the port and its name. The custom number
// is left as it was, unlike after a Select without one.
void DeviceWizardTest::continueOffline()
{
    sel_port_bsd_str = QStringLiteral("/dev/ttyUSB0");
    sel_port_name_str = QStringLiteral("ttyUSB0");
    Cus_SMS_Num_STR = QStringLiteral("+4479");
    m_wizard->ContinueOfflinePressed();
    QCOMPARE(m_wizard->result(), 0);
    QVERIFY(!m_wizard->isVisible());
    QVERIFY(sel_port_bsd_str.isEmpty());
    QVERIFY(sel_port_name_str.isEmpty());
    QCOMPARE(Cus_SMS_Num_STR, QStringLiteral("+4479"));
}

void DeviceWizardTest::twoQuickSearchesRunOne()
{
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::searchStarted);
    QSignalSpy finished(m_wizard.get(), &Phone_List_Wnd::searchFinished);
    m_wizard->Search_dev_Pressed();
    // No events run between the two presses, so the first search cannot have been reported as
    // ended. The second press is ignored, not queued: one start is counted.
    m_wizard->Search_dev_Pressed();
    QCOMPARE(started.count(), 1);
    QVERIFY(finished.wait(kProbeTimeoutMs));
    QCOMPARE(ph_find_thread.load(), 0);
    // The rows the worker added fit their columns.
    QTableView *table = m_wizard->idPortList();
    const auto *model = m_wizard->nsPortListData();
    for (int column : {0, 1}) {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QString cell = model->index(row, column).data().toString();
            // Strictly wider than the text, as a cell of exactly its width would have no room for
            // margins.
            QVERIFY2(table->columnWidth(column) > table->fontMetrics().horizontalAdvance(cell), qPrintable(cell));
        }
    }
    QCOMPARE(m_wizard->Prev_Index(), Phone_List_Wnd::kNoIndex);
    QVERIFY(rowOf(m_good->devicePath()) >= 0);

    // Once it has ended, Search works again.
    m_wizard->Search_dev_Pressed();
    QCOMPARE(started.count(), 2);
    QVERIFY(finished.wait(kProbeTimeoutMs));
}

void DeviceWizardTest::tabLeavesTable()
{
    probe(m_good->devicePath());
    QTableView *table = m_wizard->idPortList();
    // Key focus can be moved and checked reliably only in the active window.
    m_wizard->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_wizard.get()));
    table->setFocus();
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::probeStarted);

    // A table view by default uses Tab to step from cell to cell. Here it has to leave for the
    // next control and come back with Shift+Tab, without moving the selection or starting a probe.
    QTest::keyClick(table, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), m_wizard->findChild<QCheckBox *>(QStringLiteral("_cus_smsc_chk")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), table);
    QCOMPARE(table->selectionModel()->selectedRows().first().row(), rowOf(m_good->devicePath()));
    QCOMPARE(started.count(), 0);
}

void DeviceWizardTest::arrowsProbeWhereSelectionRests()
{
    // Listed in this order: good, broken, no service centre.
    probe(m_good->devicePath());
    // Guards the premise of the test: two steps down from the good phone must land on the one
    // without a service centre, with the broken one between.
    QCOMPARE(rowOf(m_noSmsc->devicePath()), rowOf(m_good->devicePath()) + 2);
    QTableView *table = m_wizard->idPortList();
    QSignalSpy started(m_wizard.get(), &Phone_List_Wnd::probeStarted);
    QSignalSpy finished(m_wizard.get(), &Phone_List_Wnd::probeFinished);
    // A minute, so the timer cannot fire during the next steps and the pending state can be looked
    // at in peace.
    m_wizard->setProbeDelay(60000);

    // Down and back up again: the shown row stays, nothing waits.
    QTest::keyClick(table, Qt::Key_Down);
    QVERIFY(m_wizard->isProbePending());
    QTest::keyClick(table, Qt::Key_Up);
    // Back on the shown row there is nothing left to read, so the waiting probe is cancelled
    // rather than run again.
    QVERIFY(!m_wizard->isProbePending());

    // Passing over the broken phone probes only the row the keys stop on.
    m_wizard->setProbeDelay(50);
    QTest::keyClick(table, Qt::Key_Down);
    QTest::keyClick(table, Qt::Key_Down);
    QCOMPARE(started.count(), 0);
    // While a probe is still waiting, the shown row stays the old one, although the selection is
    // already two rows further down.
    QCOMPARE(m_wizard->Prev_Index(), uint32_t(rowOf(m_good->devicePath())));
    QVERIFY(started.wait(kProbeTimeoutMs));
    QVERIFY(finished.wait(kProbeTimeoutMs));
    QCOMPARE(started.count(), 1);
    QCOMPARE(m_wizard->Prev_Index(), uint32_t(rowOf(m_noSmsc->devicePath())));
    QCOMPARE(field("_port_det_edit")->text(), m_noSmsc->devicePath());
    QVERIFY(m_prompter.messages().isEmpty()); // the broken phone was never asked
}

void DeviceWizardTest::returnSelects_data()
{
    QTest::addColumn<bool>("beforeProbe");
    QTest::newRow("row probed") << false;
    QTest::newRow("right after the arrow key") << true;
}

void DeviceWizardTest::returnSelects()
{
    QFETCH(bool, beforeProbe);
    QTableView *table = m_wizard->idPortList();
    if (beforeProbe) {
        probe(m_broken->devicePath());
        m_prompter.clear();
        // With a minute's delay, the probe of the good phone cannot have come from the timer
        // within the test's usual run: Return itself has to bring it forward.
        m_wizard->setProbeDelay(60000);
        QTest::keyClick(table, Qt::Key_Up); // onto the good phone
        QVERIFY(m_wizard->isProbePending());
    } else {
        probe(m_good->devicePath());
    }
    QTest::keyClick(table, Qt::Key_Return);
    // Return may first have to probe the row and select it once that has ended, so the result is
    // awaited instead of read at once.
    QTRY_COMPARE_WITH_TIMEOUT(m_wizard->result(), 1, kProbeTimeoutMs);
    QVERIFY(m_prompter.messages().isEmpty());
    QVERIFY(!m_wizard->isVisible());
    QCOMPARE(sel_port_bsd_str, m_good->devicePath());
    // Shows that the details belong to the good phone, not to the broken one that was shown before
    // the arrow key.
    QCOMPARE(field("_imei_edit")->text(), QStringLiteral("356938035643809"));
}

// Escape closes with a result of its own, kClosed, and keeps the earlier selection, where Continue
// offline would empty it. The waiting probe from the arrow key must go too, or it would start for
// a wizard that is already closed.
void DeviceWizardTest::escapeChoosesNothing()
{
    sel_port_bsd_str = QStringLiteral("/dev/ttyUSB0");
    sel_port_name_str = QStringLiteral("ttyUSB0");
    probe(m_good->devicePath());
    m_wizard->setProbeDelay(60000);
    QTest::keyClick(m_wizard->idPortList(), Qt::Key_Down);
    QTest::keyClick(m_wizard->idPortList(), Qt::Key_Escape);
    QCOMPARE(m_wizard->result(), Phone_List_Wnd::kClosed);
    QVERIFY(!m_wizard->isVisible());
    QVERIFY(!m_wizard->isProbePending());
    QCOMPARE(sel_port_bsd_str, QStringLiteral("/dev/ttyUSB0"));
    QCOMPARE(sel_port_name_str, QStringLiteral("ttyUSB0"));
}

QTEST_MAIN(DeviceWizardTest)
#include "tst_device_wizard.moc"
