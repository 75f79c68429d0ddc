#include "app/Screenshot.h"

#include "app/CorvaneAppDelegate.h"
#include "app/Help_Support.h"
#include "core/SharedState.h"
#include "device/DemoPhone.h"
#include "device/DeviceNames.h"
#include "gateway/GatewayDevice.h"
#include "ui/device/Connection_Info.h"
#include "ui/device/Phone_List_Wnd.h"
#include "ui/export/Export_Option.h"
#include "recipients/RecipientTableModel.h"
#include "ui/recipients/Fill_Msg_In_List.h"
#include "ui/recipients/Load_Num_Info.h"
#include "ui/recipients/Update_Num_SMS.h"
#include "ui/recipients/Update_Sel_Num_SMS.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"
#include "stores/ExclusionListModel.h"
#include "stores/ExclusionStore.h"
#include "stores/SentItemStore.h"
#include "stores/TemplateStore.h"
#include "ui/stores/Exclusion_Wizard.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTableView>

#include <functional>
#include <memory>
#include <vector>

namespace {

const QString kSampleMessage = QStringLiteral(
    "Hello from the Riverside Dental Practice: your check-up is booked for Monday at 10:30. "
    "Reply to this number if you need to change it.");

// Fictional numbers from the ranges set aside for drama and examples.
constexpr const char *kSampleNumbers[] = {"00447700900123", "00447700900456", "00447700900789",
                                          "00441632960001", "00441632960002", "00441632960003"};

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Lets events run until done() holds or the time is up; the result is done().
bool settleUntil(const std::function<bool()> &done, int milliseconds = 15000)
{
    const QDeadlineTimer deadline(milliseconds);
    settle();
    while (!done() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    return done();
}

// Selects these rows of a table, and only them.
void selectRows(QAbstractItemView *table, const QList<int> &rows)
{
    table->clearSelection();
    for (int row : rows)
        table->selectionModel()->select(table->model()->index(row, 0),
                                        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// What a scene leaves to be pictured: the widget, and whatever keeps it alive.
struct Scene
{
    QWidget *widget = nullptr;
    std::shared_ptr<void> keepAlive;
    QString error;
};

template<class Window>
Scene ownedWindow(std::unique_ptr<Window> window)
{
    Scene scene;
    scene.widget = window.get();
    scene.keepAlive = std::shared_ptr<Window>(std::move(window));
    return scene;
}

// The list after a send job that did not get through every row.
Scene mainWindow(CorvaneAppDelegate &main)
{
    using corvane::Outcome;
    const QDateTime at(QDate(2026, 3, 9), QTime(10, 30, 12));
    corvane::RecipientStatus partly{Outcome::PartlySent, QStringLiteral("+CMS ERROR: 38"), at.addSecs(22)};
    partly.parts = 3;
    partly.partsSent = 1;
    main.nsListDataObject()->setStatuses(
        {0, 1, 2, 3, 4, 5}, {{Outcome::Sent, {}, at},
                             {Outcome::Sent, {}, at.addSecs(7)},
                             {Outcome::NotSent, QStringLiteral("+CMS ERROR: 500"), at.addSecs(15)},
                             partly,
                             {Outcome::NotConfirmed, {}, at.addSecs(40)},
                             {Outcome::NotAttempted, {}, {}}});
    return {&main, nullptr, {}};
}

Scene helpWindow(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Help_Support>(QString(), &main));
}

Scene connectionNote(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Connection_Info>(&main));
}

// The wizard after a real probe of the demo phone, so every detail is one a
// phone gave.
Scene deviceWizard(CorvaneAppDelegate &main)
{
    // The picture shows the wizard once the probe is done: nobody waits to see the sheet.
    auto phone = std::make_shared<corvane::DemoPhone>(corvane::DemoPhoneLatency{0, 0});
    Scene scene;
    if (!phone->start(&scene.error))
        return scene;
    auto wizard = std::make_shared<Phone_List_Wnd>(&main);
    wizard->resize(900, 560);
    wizard->setProbeDelay(0);
    wizard->show();
    wizard->Create_Port_List(corvane::deviceDisplayName(phone->devicePath()), phone->devicePath(), QString(),
                             QString());
    wizard->idPortList()->selectRow(0);
    wizard->idPortList()->resizeColumnToContents(0);
    if (!settleUntil([&] { return !wizard->isModemBusy(); })) {
        scene.error = QStringLiteral("the demo phone did not answer the wizard");
        return scene;
    }
    scene.widget = wizard.get();
    // The wizard goes before the phone it talks to.
    scene.keepAlive = std::make_shared<std::pair<std::shared_ptr<void>, std::shared_ptr<void>>>(phone, wizard);
    return scene;
}

// The same, with an SMS gateway chosen before: its fields filled from the
// settings, the password shown only as set.
Scene deviceWizardGateway(CorvaneAppDelegate &main)
{
    corvane::GatewaySettings settings;
    settings.account = {QUrl(QStringLiteral("http://192.0.2.10:13013/cgi-bin/sendsms")), QStringLiteral("office"),
                        QStringLiteral("sample password")};
    Scene scene;
    if (!corvane::writeGatewaySettings(settings, &scene.error))
        return scene;
    sel_port_name_str = corvane::kGatewayDeviceName;
    sel_port_bsd_str = settings.account.sendsmsUrl.toString();
    return deviceWizard(main);
}

Scene progressWindow(CorvaneAppDelegate &main)
{
    auto progress = std::make_unique<Send_Modeless>(&main);
    progress->showInitialising(6);
    progress->showSending();
    progress->showRow(3, 6, QString::fromLatin1(kSampleNumbers[2]));
    progress->setMessageProgress(60);
    return ownedWindow(std::move(progress));
}

Scene sendFillQuestion(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Send_Msg_Info>(&main));
}

Scene loadQuestion(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Load_Num_Info>(&main));
}

// Sample records in the scratch data folder, for the windows that load them.
void writeSampleStores()
{
    const char *const dates[] = {"02/03/2026", "02/03/2026", "02/03/2026", "09/03/2026", "09/03/2026", "09/03/2026"};
    const QString reminder = QStringLiteral("Reminder: the surgery is closed on Friday afternoon for staff training.");
    for (int i = 0; i < 6; ++i)
        corvane::appendSentRecord(QString::fromLatin1(kSampleNumbers[i]), i < 3 ? reminder : kSampleMessage,
                                  QString::fromLatin1(dates[i]));
    corvane::appendTemplateIfNew(kSampleMessage);
    corvane::appendTemplateIfNew(reminder);
    corvane::appendTemplateIfNew(QStringLiteral("Your prescription is ready to collect from reception."));
    corvane::appendTemplateIfNew(QStringLiteral("We could not reach you by phone; please call us back."));
    corvane::createExclusionList(QStringLiteral("Opted out"),
                                 {QString::fromLatin1(kSampleNumbers[3]), QStringLiteral("00447700900999"),
                                  QStringLiteral("00447700900321"), QStringLiteral("00441632960077")});
    corvane::createExclusionList(QStringLiteral("Staff phones"), {QString::fromLatin1(kSampleNumbers[5])});
    corvane::createExclusionList(QStringLiteral("Moved away"), {QStringLiteral("00441632960099")});
    corvane::saveAppliedExclusionLists({QStringLiteral("Opted out")});
}

// A store window of the main window once its file is in.
template<class Window>
Scene loadedStoreWindow(Window *window, const QSize &size)
{
    Scene scene;
    window->startLoading();
    if (!settleUntil([&] { return !window->loading(); })) {
        scene.error = QStringLiteral("the store file did not load");
        return scene;
    }
    window->resize(size);
    scene.widget = window;
    return scene;
}

Scene sentItems(CorvaneAppDelegate &)
{
    writeSampleStores();
    Scene scene = loadedStoreWindow(Sent_Items::defaultInstance(), QSize(760, 480));
    if (scene.widget)
        SENT_WND->idSendList()->selectRow(2);
    return scene;
}

Scene templates(CorvaneAppDelegate &)
{
    writeSampleStores();
    Scene scene = loadedStoreWindow(Templates::defaultInstance(), QSize(700, 340));
    if (scene.widget)
        Templates::defaultInstance()->idTemplateList()->selectRow(0);
    return scene;
}

// The add dialog with a template being typed.
Scene templateDialog(CorvaneAppDelegate &)
{
    UpdateTemp *dialog = Templates::defaultInstance()->Update_temp_Window();
    dialog->setWindowTitle(QStringLiteral("Add Templates"));
    dialog->m_templ_msg_str()->setPlainText(
        QStringLiteral("Your new appointment is on Tuesday at 9:15. Reply to this number to change it."));
    return {dialog, nullptr, {}};
}

Scene exclusionWizard(CorvaneAppDelegate &main)
{
    writeSampleStores();
    Exclusion_Wizard *wizard = main.exclusionWizard();
    wizard->showFirstScreen();
    wizard->m_exclusion_list()->setCurrentIndex(wizard->m_exclusion_list()->model()->index(1, 0));
    return {wizard, nullptr, {}};
}

// The numbers of a list opened for update.
Scene exclusionNumbers(CorvaneAppDelegate &main)
{
    Scene scene = exclusionWizard(main);
    auto *wizard = static_cast<Exclusion_Wizard *>(scene.widget);
    wizard->m_exclusion_list()->setCurrentIndex(wizard->m_exclusion_list()->model()->index(0, 0));
    wizard->Update_Btn();
    if (wizard->m_ex_num_list_Data()->count() == 0)
        return {nullptr, nullptr, QStringLiteral("the list opened without its numbers")};
    return scene;
}

Scene fillDialog(CorvaneAppDelegate &main)
{
    auto *dialog = main.findChild<Fill_Msg_In_List *>();
    dialog->Fill_To_ALL_Pressed();
    return {dialog, nullptr, {}};
}

Scene rowEditor(CorvaneAppDelegate &main)
{
    auto *dialog = main.findChild<Update_Num_SMS *>();
    dialog->setRow(1, main.nsListDataObject()->list().at(1));
    return {dialog, nullptr, {}};
}

Scene selectedRowsDialog(CorvaneAppDelegate &main)
{
    selectRows(main.idTableView(), {1, 2, 4});
    Update_Sel_Num_SMS *dialog = Update_Sel_Num_SMS::defaultInstance();
    dialog->LoadItems();
    dialog->findChild<QPlainTextEdit *>()->setPlainText(
        QStringLiteral("Your results are back: please book a follow-up visit at reception."));
    return {dialog, nullptr, {}};
}

Scene exportOption(CorvaneAppDelegate &main)
{
    return ownedWindow(std::make_unique<Export_Option>(&main));
}

struct Entry
{
    const char *name;
    std::function<Scene(CorvaneAppDelegate &)> make;
};

// One entry per window the guide or the README shows; the main window behind
// them always holds the sample list.
const std::vector<Entry> &registry()
{
    static const std::vector<Entry> entries = {
        {"main-window", mainWindow},
        {"connection-note", connectionNote},
        {"device-wizard", deviceWizard},
        {"device-wizard-gateway", deviceWizardGateway},
        {"progress-window", progressWindow},
        {"send-fill-question", sendFillQuestion},
        {"load-question", loadQuestion},
        {"help-window", helpWindow},
        {"sent-items", sentItems},
        {"templates", templates},
        {"template-dialog", templateDialog},
        {"exclusion-wizard", exclusionWizard},
        {"exclusion-numbers", exclusionNumbers},
        {"fill-dialog", fillDialog},
        {"row-editor", rowEditor},
        {"selected-rows-dialog", selectedRowsDialog},
        {"export-option", exportOption},
    };
    return entries;
}

void fillSampleList(CorvaneAppDelegate &window)
{
    if (auto *composer = window.findChild<QPlainTextEdit *>(QStringLiteral("_messageEdit")))
        composer->setPlainText(kSampleMessage);
    for (const char *number : kSampleNumbers)
        window.Create_Num_Msg_List(QString::fromLatin1(number), kSampleMessage);
    window.resize(1000, 680);
    window.show();
    settle();
}

} // namespace

QStringList corvane::screenshotWindowNames()
{
    QStringList names;
    for (const Entry &entry : registry())
        names.append(QString::fromLatin1(entry.name));
    return names;
}

bool corvane::writeScreenshot(const QString &name, CorvaneAppDelegate &window, const QString &file, QString *error)
{
    for (const Entry &entry : registry()) {
        if (name != QLatin1String(entry.name))
            continue;
        fillSampleList(window);
        const Scene scene = entry.make(window);
        if (!scene.widget) {
            *error = name + QStringLiteral(": ") + scene.error;
            return false;
        }
        scene.widget->show();
        settle();
        if (!scene.widget->grab().save(file)) {
            *error = QStringLiteral("cannot write ") + file;
            return false;
        }
        return true;
    }
    *error = QStringLiteral("no window called \"") + name + QStringLiteral("\" (see --screenshot-windows)");
    return false;
}
