// Every button, check box and option of the windows beside the main window
// has a letter to press with Alt, and no two controls showing together share
// one (nor a field label's letter), so Alt+letter always does one thing.

#include "app/AboutDialog.h"
#include "app/Help_Support.h"
#include "core/DataFolder.h"
#include "ui/device/Connection_Info.h"
#include "ui/device/Phone_List_Wnd.h"
#include "ui/export/Export_Option.h"
#include "ui/export/Open_Export_Log.h"
#include "ui/recipients/Fill_Msg_In_List.h"
#include "ui/recipients/Load_Num_Info.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "ui/recipients/Update_Num_SMS.h"
#include "ui/recipients/Update_Sel_Num_SMS.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"
#include "ui/sending/SimPinDialog.h"
#include "ui/stores/Exclusion_Wizard.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"
#include "ui/stores/Update_Ex_Num.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Builds a window over parent, in the state named; returns the widget whose
// shown controls are checked.
using Maker = std::function<QWidget *(QWidget *parent)>;

QWidget *exclusionScreen(QWidget *parent, int screen)
{
    auto *wizard = new Exclusion_Wizard(parent);
    wizard->showFirstScreen();
    wizard->show();
    if (screen >= 1)
        wizard->AddNew_Btn();
    if (screen >= 2) {
        wizard->m_ex_list_name_edit()->setText(QStringLiteral("Staff"));
        wizard->Next_Btn();
    }
    return wizard;
}

const QMap<QString, Maker> &makers()
{
    static const QMap<QString, Maker> all{
        {"device wizard", [](QWidget *p) { return new Phone_List_Wnd(p); }},
        {"before the device search", [](QWidget *p) { return new Connection_Info(p); }},
        {"sent items", [](QWidget *p) { return new Sent_Items(p); }},
        {"templates", [](QWidget *p) { return new Templates(p); }},
        {"template edit", [](QWidget *p) { return (new Templates(p))->Update_temp_Window(); }},
        {"fill the list", [](QWidget *p) { return new Fill_Msg_In_List(p); }},
        {"edit a row", [](QWidget *p) { return new Update_Num_SMS(p); }},
        {"edit the selected rows", [](QWidget *p) { return new Update_Sel_Num_SMS(p); }},
        {"load numbers", [](QWidget *p) { return new Load_Num_Info(p); }},
        {"long message", [](QWidget *p) { return new Long_SMS_Dlg(p); }},
        {"progress", [](QWidget *p) { return new Send_Modeless(p); }},
        {"composer message changed", [](QWidget *p) { return new Send_Msg_Info(p); }},
        {"SIM PIN", [](QWidget *p) { return new corvane::SimPinDialog(p); }},
        {"export options", [](QWidget *p) { return new Export_Option(p); }},
        {"open after export", [](QWidget *p) { return new Open_Export_Log(p); }},
        {"exclusion wizard, lists", [](QWidget *p) { return exclusionScreen(p, 0); }},
        {"exclusion wizard, name", [](QWidget *p) { return exclusionScreen(p, 1); }},
        {"exclusion wizard, numbers", [](QWidget *p) { return exclusionScreen(p, 2); }},
        {"exclusion number edit", [](QWidget *p) { return (new Exclusion_Wizard(p))->Update_Excl_Num_Window(); }},
        {"about", [](QWidget *p) { return new corvane::AboutDialog(p); }},
        {"help", [](QWidget *p) { return new Help_Support(QString(), p); }},
    };
    return all;
}

QString nameOf(const QWidget *widget)
{
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

} // namespace

class WindowMnemonicsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void everyControlHasItsOwnLetter_data();
    void everyControlHasItsOwnLetter();

private:
    QTemporaryDir m_data;
};

void WindowMnemonicsTest::initTestCase()
{
    QVERIFY(m_data.isValid());
    corvane::setStorePaths(m_data.path());
    Check_Path_And_Create_Files();
}

void WindowMnemonicsTest::everyControlHasItsOwnLetter_data()
{
    QTest::addColumn<QString>("window");
    for (const QString &name : makers().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void WindowMnemonicsTest::everyControlHasItsOwnLetter()
{
    QFETCH(QString, window);
    QWidget main;
    main.show();
    QWidget *shown = makers().value(window)(&main);
    QVERIFY(shown);
    shown->show();

    QStringList missing;
    QMap<QKeySequence, QStringList> users;
    for (QAbstractButton *button : shown->findChildren<QAbstractButton *>()) {
        // The tables' corner buttons have no text and take no focus.
        if (button->text().isEmpty() || !button->isVisibleTo(shown))
            continue;
        const QKeySequence letter = QKeySequence::mnemonic(button->text());
        if (letter.isEmpty())
            missing << nameOf(button) + QStringLiteral(" \"") + button->text() + QLatin1Char('"');
        else
            users[letter] << nameOf(button);
    }
    for (QLabel *label : shown->findChildren<QLabel *>()) {
        const QKeySequence letter = QKeySequence::mnemonic(label->text());
        if (label->buddy() && !letter.isEmpty() && label->isVisibleTo(shown))
            users[letter] << nameOf(label);
    }
    QStringList shared;
    for (auto it = users.cbegin(); it != users.cend(); ++it) {
        if (it.value().size() > 1)
            shared << it.key().toString() + QStringLiteral(": ") + it.value().join(QStringLiteral(", "));
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("no letter: ") + missing.join(QStringLiteral("; "))));
    QVERIFY2(shared.isEmpty(), qPrintable(QStringLiteral("shared: ") + shared.join(QStringLiteral("; "))));
}

QTEST_MAIN(WindowMnemonicsTest)
#include "tst_window_mnemonics.moc"
