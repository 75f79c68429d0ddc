// The template and exclusion-number edit dialogs run on their own, with no
// window behind them: they answer with the edited value and touch nothing else.

#include "ui/stores/UpdateTemp.h"
#include "ui/stores/Update_Ex_Num.h"

#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

#include <optional>

// Drives the two dialogs through tables of typed text and pressed button and compares the returned
// optional with the expected one. Each test installs a duplicate check over a fixed list and hands
// ModalDriver a callback that fills the field and clicks while the edit call is still running. The
// callback must therefore be registered before that call, and driver.shown() afterwards proves
// that it ran. The type is declared to Qt's meta-type system here so that an optional string can
// be a column of the test tables.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// The leading newline is part of the text the prompter records, so the comparison fails without
// it.
const QString kTemplateExists = QStringLiteral("\nEntered template already exists.");
const QString kNumberExists = QStringLiteral("\nEntered number already exists.");

} // namespace

class EditDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void templateDialogAnswers_data();
    void templateDialogAnswers();
    void numberDialogAnswers_data();
    void numberDialogAnswers();
};

void EditDialogsTest::templateDialogAnswers_data()
{
    QTest::addColumn<std::optional<QString>>("original"); // nothing: add mode
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("messages");

    // As original this selects add mode; as answer it means the dialog gave nothing back.
    const std::optional<QString> none;
    QTest::newRow("edit, trimmed") << std::optional<QString>("Hello") << QStringLiteral("  Hi there \n")
                                   << QByteArray("_OK_Btn") << std::optional<QString>("Hi there") << QStringList();
    // "Hello" is itself in the list the duplicate check searches, so this row holds the dialog to
    // accepting its own unchanged text.
    QTest::newRow("edit left as it was") << std::optional<QString>("Hello") << QStringLiteral("Hello")
                                         << QByteArray("_OK_Btn") << std::optional<QString>("Hello") << QStringList();
    QTest::newRow("edit into another template") << std::optional<QString>("Hello") << QStringLiteral("World")
                                                << QByteArray("_OK_Btn") << none << QStringList{kTemplateExists};
    QTest::newRow("edit cancelled") << std::optional<QString>("Hello") << QStringLiteral("Changed")
                                    << QByteArray("_Cancel_Btn") << none << QStringList();
    QTest::newRow("add") << none << QStringLiteral("New one") << QByteArray("_OK_Btn")
                         << std::optional<QString>("New one") << QStringList();
    // The same text as in the unchanged edit, but add mode has no original to exempt it, so it is
    // a duplicate.
    QTest::newRow("add an existing one") << none << QStringLiteral("Hello") << QByteArray("_OK_Btn") << none
                                         << QStringList{kTemplateExists};
    QTest::newRow("add cancelled") << none << QStringLiteral("New one") << QByteArray("_Cancel_Btn") << none
                                   << QStringList();
}

void EditDialogsTest::templateDialogAnswers()
{
    QFETCH(std::optional<QString>, original);
    QFETCH(QString, typed);
    QFETCH(QByteArray, button);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, messages);

    // Declared before the dialog and so destroyed after it.
    ScriptedPrompter prompter;
    UpdateTemp dialog;
    const QStringList templates{"Hello", "World"};
    dialog.setDuplicateCheck([&](const QString &text) { return templates.contains(text); });

    ModalDriver driver;
    // Runs inside the edit call below. A failing check returns from this lambda only; the failure
    // is recorded and the test goes on behind that call.
    driver.whenShown([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        QCOMPARE(dialog.m_templ_msg_str()->toPlainText(), original.value_or(QString()));
        dialog.m_templ_msg_str()->setPlainText(typed);
        ModalDriver::click(modal, button);
    });
    // Tests whether a value is present, not whether the text is empty.
    const std::optional<QString> got = original ? dialog.editTemplate(*original) : dialog.addTemplate();
    QVERIFY(driver.shown());
    QCOMPARE(got, answer);
    QCOMPARE(prompter.messages(), messages);
    QCOMPARE(dialog.windowTitle(), original ? QStringLiteral("Update Templates") : QStringLiteral("Add Templates"));
}

void EditDialogsTest::numberDialogAnswers_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QStringList>("messages");

    const std::optional<QString> none;
    // The plus becomes 00 and the hyphen is dropped, so "+44-9" is answered as "00449".
    QTest::newRow("changed, normalised") << QStringLiteral("+44-9") << QByteArray("m_ok_btn")
                                         << std::optional<QString>("00449") << QStringList();
    QTest::newRow("left as it was") << QStringLiteral("111") << QByteArray("m_ok_btn")
                                    << std::optional<QString>("111") << QStringList();
    QTest::newRow("already in the list") << QStringLiteral("222") << QByteArray("m_ok_btn") << none
                                         << QStringList{kNumberExists};
    // 333 is not in the list, so only the Cancel button accounts for the missing answer.
    QTest::newRow("cancelled") << QStringLiteral("333") << QByteArray("m_cancel_btn") << none << QStringList();
}

void EditDialogsTest::numberDialogAnswers()
{
    QFETCH(QString, typed);
    QFETCH(QByteArray, button);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QStringList, messages);

    ScriptedPrompter prompter;
    Update_Ex_Num dialog;
    const QStringList numbers{"111", "222"};
    dialog.setDuplicateCheck([&](const QString &number) { return numbers.contains(number); });

    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        QCOMPARE(modal, &dialog);
        auto *field = modal->findChild<QLineEdit *>("m_ex_num_str");
        QCOMPARE(field->text(), QStringLiteral("111"));
        field->clear();
        // Real key presses go in at the cursor, so the old 111 has to be cleared first.
        QTest::keyClicks(field, typed);
        ModalDriver::click(modal, button);
    });
    QCOMPARE(dialog.editNumber(QStringLiteral("111")), answer);
    QVERIFY(driver.shown());
    // Also compared when the row expects no message, so an unexpected one fails the row.
    QCOMPARE(prompter.messages(), messages);
}

QTEST_MAIN(EditDialogsTest)
#include "tst_edit_dialogs.moc"
