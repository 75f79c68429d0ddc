#include "MainWindowFixture.h"

#include "core/SharedState.h"
#include "ui/core/DocumentOpener.h"
#include "export/ExportLayouts.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/MessageLength.h"
#include "ui/recipients/Long_SMS_Dlg.h"
#include "ui/core/TableSelection.h"
#include "support/ModalDriver.h"
#include "support/NoticeCloser.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QItemSelectionModel>
#include <QRadioButton>
#include <QSignalSpy>

using namespace std::chrono_literals;

namespace {

const QString kEmptyList = QStringLiteral("\nPhone numbers-Messages list is empty.");
const QString kEnterMessage = QStringLiteral("\nPlease enter some text message.");
const QString kSelectRecord =
    QStringLiteral("\nPlease select at least one record from the phone numbers-messages list to continue.");
const QString kNoBlank = QStringLiteral("\nThere is no blank message in the phone numbers-messages list.");
const QString kOnlyOne = QStringLiteral("\nPlease select only one record to update.");
const QString kInvalid = QStringLiteral("\nPlease enter a valid phone number.");
const QString kExists = QStringLiteral("\nEntered number already exists.");
const QString kExcluded = QStringLiteral("\nEntered number is in exclusion list.");
const QString kFillAll = QStringLiteral(
    "This action will copy the message of composer box to all numbers in the list.\n\nDo you want to continue?");
const QString kFillSelected = QStringLiteral(
    "This action will copy the message of composer box to the selected numbers in the list. The messages of rest of "
    "the numbers remain unchanged.\n\nDo you want to continue?");
const QString kFillBlank = QStringLiteral(
    "This action will copy the message of composer box to the blank list items. The messages of rest of the numbers "
    "remain unchanged.\n\nDo you want to continue?");
const QString kUpdateSelected = QStringLiteral(
    "This action will copy the above message to the selected numbers in the list. The messages of rest of the "
    "numbers remain unchanged.\n\nDo you want to continue?");

class ScriptedSaveChooser final : public corvane::SaveFileChooser
{
public:
    ScriptedSaveChooser() { corvane::setSaveFileChooser(this); }
    ~ScriptedSaveChooser() override { corvane::setSaveFileChooser(nullptr); }
    QString chooseFileToSave(QWidget *, const QString &) override { return paths.isEmpty() ? QString() : paths.takeFirst(); }
    QStringList paths;
};

class RecordingOpener final : public corvane::DocumentOpener
{
public:
    RecordingOpener() { corvane::setDocumentOpener(this); }
    ~RecordingOpener() override { corvane::setDocumentOpener(nullptr); }
    bool openDocument(const QString &path) override
    {
        opened << path;
        return true;
    }
    QStringList opened;
};

// Ends any modal window that comes up while it lives and says so: for the
// paths that must open nothing.
class NothingOpens
{
public:
    NothingOpens()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = true;
                dialog->done(-99);
            }
        });
        m_timer.start();
    }
    bool opened = false;

private:
    QTimer m_timer;
};

} // namespace

class ListEditingTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fillRefusals_data();
    void fillRefusals();
    void fillTargets_data();
    void fillTargets();
    void fillKeepsDialogOpenOnRefusal_data();
    void fillKeepsDialogOpenOnRefusal();
    void longComposerTextIsCutForTheFill();

    void doubleClickWithTwoRowsOpensNothing();
    void editRow_data();
    void editRow();
    void editFieldsKeepTheirLimits();
    void editDialogCountsWithTheLanguageTables();
    void editCutTakesTheExcessFromTheInsertion_data();
    void editCutTakesTheExcessFromTheInsertion();

    void updateSelectedRefusals_data();
    void updateSelectedRefusals();
    void updateSelectedGivesSelectedRowsTheMessage();
    void updateSelectedKeepsDialogOpen();

    void exportButtonWritesTheNumbers();

private:
    void addRows(const QList<RecipientEntry> &rows);
    void selectRows(const QList<int> &rows);
    QStringList messages() const;
    template<class T>
    static T *child(QWidget *modal, const char *name);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<MainWindowFixture> m_main;
};

void ListEditingTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_prompter = std::make_unique<ScriptedPrompter>();
    Long_SMS_Dlg::setOpenDelay(0ms);
    m_main = std::make_unique<MainWindowFixture>(m_dir->filePath(QStringLiteral("Resources")));
    m_main->window->applicationDidFinishLaunching();
    QVERIFY(QTest::qWaitForWindowActive(m_main->window.get()));
}

void ListEditingTest::cleanup()
{
    m_main.reset();
    m_prompter.reset();
    m_dir.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(QStringLiteral("left open: ") + w->objectName()));
}

void ListEditingTest::addRows(const QList<RecipientEntry> &rows)
{
    m_main->window->nsListDataObject()->append(rows);
}

void ListEditingTest::selectRows(const QList<int> &rows)
{
    QItemSelectionModel *selection = m_main->table()->selectionModel();
    selection->clearSelection();
    for (int row : rows)
        selection->select(m_main->table()->model()->index(row, 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

QStringList ListEditingTest::messages() const
{
    QStringList out;
    for (const RecipientEntry &row : m_main->window->nsListDataObject()->list().rows())
        out << row.Message;
    return out;
}

template<class T>
T *ListEditingTest::child(QWidget *modal, const char *name)
{
    T *widget = modal->findChild<T *>(QString::fromLatin1(name));
    if (!widget)
        qFatal("%s has no %s", qPrintable(modal->objectName()), name);
    return widget;
}

void ListEditingTest::fillRefusals_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("empty list") << false << kEmptyList << "_numberEdit";
    QTest::newRow("empty composer") << true << kEnterMessage << "_messageEdit";
}

void ListEditingTest::fillRefusals()
{
    QFETCH(bool, withRows);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    if (withRows)
        addRows({{"0044123", "old"}});
    else
        m_main->composer()->setPlainText("Hello");
    NothingOpens watch;
    QTest::mouseClick(m_main->button("_Fill_Msg_btn"), Qt::LeftButton);
    QVERIFY(!watch.opened);
    QCOMPARE(m_prompter->messages(), QStringList{message});
    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focus);
}

void ListEditingTest::fillTargets_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QString>("question");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("all") << "_fill_msg_all" << QList<int>{} << kFillAll << QStringList{"new", "new", "new", "new"};
    QTest::newRow("selected") << "_fill_msg_selected" << QList<int>{1, 2} << kFillSelected
                              << QStringList{"old", "new", "new", ""};
    // A message of one space is not blank.
    QTest::newRow("blank") << "_fill_msg_blank" << QList<int>{0} << kFillBlank << QStringList{"old", "new", " ", "new"};
}

void ListEditingTest::fillTargets()
{
    QFETCH(QString, radio);
    QFETCH(QList<int>, selected);
    QFETCH(QString, question);
    QFETCH(QStringList, after);
    addRows({{"1", "old"}, {"2", ""}, {"3", " "}, {"4", ""}});
    selectRows(selected);
    m_main->composer()->setPlainText("new");
    QSignalSpy changed(m_main->window->nsListDataObject(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m_main->window->nsListDataObject(), &QAbstractItemModel::modelReset);
    bool allChosenOnOpening = false;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        allChosenOnOpening = child<QRadioButton>(modal, "_fill_msg_all")->isChecked();
        child<QRadioButton>(modal, qPrintable(radio))->click();
        ModalDriver::click(modal, "_ok_btn");
    });
    QTest::mouseClick(m_main->button("_Fill_Msg_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QVERIFY(allChosenOnOpening);
    QCOMPARE(m_prompter->questions(), QStringList{question});
    QCOMPARE(messages(), after);
    QCOMPARE(m_main->numbers(), QStringList({"1", "2", "3", "4"}));
    QCOMPARE(m_main->window->prev_composer_msg(), QStringLiteral("new"));
    // One notice over the changed rows and no reset: the selection stays.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(reset.size(), 0);
    QCOMPARE(corvane::selectedRows(m_main->table()), selected);

    // The next opening starts on "all" again.
    driver.whenShown([&](QWidget *modal) {
        allChosenOnOpening = child<QRadioButton>(modal, "_fill_msg_all")->isChecked();
        ModalDriver::click(modal, "_cancel_btn");
    });
    QTest::mouseClick(m_main->button("_Fill_Msg_btn"), Qt::LeftButton);
    QVERIFY(allChosenOnOpening);
}

void ListEditingTest::fillKeepsDialogOpenOnRefusal_data()
{
    QTest::addColumn<QString>("radio");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("selected, none selected") << "_fill_msg_selected" << true << QStringList{kSelectRecord};
    QTest::newRow("blank, none blank") << "_fill_msg_blank" << true << QStringList{kNoBlank};
    QTest::newRow("all, answered No") << "_fill_msg_all" << false << QStringList{};
}

void ListEditingTest::fillKeepsDialogOpenOnRefusal()
{
    QFETCH(QString, radio);
    QFETCH(bool, answer);
    QFETCH(QStringList, shown);
    addRows({{"1", "old"}, {"2", " "}});
    m_main->composer()->setPlainText("new");
    m_prompter->setDefaultAnswer(answer);
    bool stillOpen = false;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        child<QRadioButton>(modal, qPrintable(radio))->click();
        ModalDriver::click(modal, "_ok_btn");
        stillOpen = modal->isVisible();
        ModalDriver::click(modal, "_cancel_btn");
    });
    QTest::mouseClick(m_main->button("_Fill_Msg_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QVERIFY(stillOpen);
    QCOMPARE(m_prompter->messages(), shown);
    QCOMPARE(messages(), QStringList({"old", " "}));
    // Nothing was applied, so the text applied last is still none.
    QVERIFY(m_main->window->prev_composer_msg().isEmpty());
}

void ListEditingTest::longComposerTextIsCutForTheFill()
{
    addRows({{"1", ""}, {"2", "x"}});
    NoticeCloser notices;
    const QString longText = QString(1999, QLatin1Char('a')) + QStringLiteral("\U0001F600");
    m_main->composer()->setPlainText(longText);
    QTRY_COMPARE(notices.texts.size(), 1);
    ModalDriver driver;
    driver.whenShown([](QWidget *modal) { ModalDriver::click(modal, "_ok_btn"); });
    QTest::mouseClick(m_main->button("_Fill_Msg_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    const QString cut(1600, QLatin1Char('a'));
    QCOMPARE(m_main->composer()->toPlainText(), cut);
    QCOMPARE(messages(), QStringList({cut, cut}));
    QCOMPARE(Message_IS, cut);
}

void ListEditingTest::doubleClickWithTwoRowsOpensNothing()
{
    addRows({{"1", "a"}, {"2", "b"}});
    selectRows({0, 1});
    NothingOpens watch;
    m_main->window->doubleClickInTable();
    QVERIFY(!watch.opened);
    QCOMPARE(m_prompter->messages(), QStringList{kOnlyOne});

    // With no row selected a double click does nothing at all.
    selectRows({});
    m_main->window->doubleClickInTable();
    QVERIFY(!watch.opened);
    QCOMPARE(m_prompter->messages().size(), 1);
}

void ListEditingTest::editRow_data()
{
    QTest::addColumn<bool>("skipDuplicates");
    QTest::addColumn<bool>("exclusion");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("number");
    // Row 0 holds 0044123, which is itself in the exclusion numbers in force.
    QTest::newRow("message only, excluded number kept") << true << true << "0044123" << QString() << "0044123";
    QTest::newRow("normalised") << true << true << "+44-555 " << QString() << "0044555";
    QTest::newRow("another row's number") << true << false << "0033999" << kExists << QString();
    QTest::newRow("another row's number, option off") << false << false << "0033999" << QString() << "0033999";
    QTest::newRow("own number retyped with +") << true << false << "+44123" << kExists << QString();
    QTest::newRow("excluded") << false << true << "+44-777" << kExcluded << QString();
    QTest::newRow("excluded, option off") << false << false << "0044777" << QString() << "0044777";
    QTest::newRow("emptied") << false << false << "" << kInvalid << QString();
    QTest::newRow("plus inside") << false << false << "12+34" << kInvalid << QString();
    QTest::newRow("letter") << false << false << "0044 12a" << kInvalid << QString();
}

void ListEditingTest::editRow()
{
    QFETCH(bool, skipDuplicates);
    QFETCH(bool, exclusion);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, number);
    addRows({{"0044123", "one"}, {"0033999", "two"}});
    m_main->window->nsExclusionListDataObject()->Create_Exclusion_List("0044777");
    m_main->window->nsExclusionListDataObject()->Create_Exclusion_List("0044123");
    m_main->option("_Skip_Duplicate_Chk")->setChecked(skipDuplicates);
    m_main->option("_Exclusion_Chk")->setChecked(exclusion);

    QString openedWith;
    bool stillOpen = false;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *numberField = child<QLineEdit>(modal, "m_num_str");
        auto *message = child<QPlainTextEdit>(modal, "m_msg_str");
        openedWith = numberField->text() + "|" + message->toPlainText() + "|"
            + child<QLabel>(modal, "m_st_msg_cnt")->text();
        numberField->clear();
        QTest::keyClicks(numberField, typed);
        message->setPlainText("edited");
        ModalDriver::click(modal, "_ok_btn");
        stillOpen = modal->isVisible();
        if (stillOpen)
            ModalDriver::click(modal, "_cancel_btn");
    });
    // A real double click on the first row.
    const QRect cell = m_main->table()->visualRect(m_main->table()->model()->index(0, 0));
    QTest::mouseClick(m_main->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(m_main->table()->viewport(), Qt::LeftButton, {}, cell.center());
    QVERIFY(driver.shown());
    QCOMPARE(openedWith, QStringLiteral("0044123|one|3 Characters"));
    const QList<RecipientEntry> rows = m_main->window->nsListDataObject()->list().rows();
    if (refusal.isEmpty()) {
        QVERIFY(!stillOpen);
        QVERIFY(m_prompter->messages().isEmpty());
        QCOMPARE(rows.at(0), (RecipientEntry{number, "edited"}));
    } else {
        QVERIFY(stillOpen);
        QCOMPARE(m_prompter->messages(), QStringList{refusal});
        QCOMPARE(rows.at(0), (RecipientEntry{"0044123", "one"}));
    }
    QCOMPARE(rows.at(1), (RecipientEntry{"0033999", "two"}));
}

void ListEditingTest::editCutTakesTheExcessFromTheInsertion_data()
{
    QTest::addColumn<QString>("button"); // the dialog's opening
    QTest::newRow("one row") << "";
    QTest::newRow("selected rows") << "_update_sel_msgs_btn";
}

void ListEditingTest::editCutTakesTheExcessFromTheInsertion()
{
    QFETCH(QString, button);
    const QString existing = QString(1580, QLatin1Char('a')) + QStringLiteral("END-OF-MESSAGE");
    addRows({{"0044123", existing}, {"0044124", "b"}});
    selectRows({0});
    NoticeCloser notices;
    QString kept;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *message = child<QPlainTextEdit>(modal, "m_msg_str");
        message->setPlainText(existing);
        message->moveCursor(QTextCursor::Start);
        QTest::keyClicks(message, QStringLiteral("0123456789"));
        kept = message->toPlainText();
        ModalDriver::click(modal, "_cancel_btn");
    });
    if (button.isEmpty())
        m_main->window->doubleClickInTable();
    else
        QTest::mouseClick(m_main->button(button.toLatin1()), Qt::LeftButton);
    QVERIFY(driver.shown());
    // The end of the message stays; what was typed past the cap is not kept.
    QCOMPARE(kept, QStringLiteral("012345") + existing);
}

void ListEditingTest::editFieldsKeepTheirLimits()
{
    addRows({{"0044123", "one"}});
    selectRows({0});
    NoticeCloser notices;
    QString number;
    QString label;
    int length = 0;
    QString fieldsOnSecondOpening;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *numberField = child<QLineEdit>(modal, "m_num_str");
        numberField->clear();
        QTest::keyClicks(numberField, QString(25, QLatin1Char('7')));
        number = numberField->text();
        auto *message = child<QPlainTextEdit>(modal, "m_msg_str");
        message->selectAll();
        message->insertPlainText(QString(2000, QLatin1Char('m')));
        length = int(message->toPlainText().size());
        label = child<QLabel>(modal, "m_st_msg_cnt")->text();
        ModalDriver::click(modal, "_cancel_btn");
    });
    m_main->window->doubleClickInTable();
    QVERIFY(driver.shown());
    QCOMPARE(number, QString(20, QLatin1Char('7')));
    QCOMPARE(length, 1600);
    QCOMPARE(label, corvane::lengthLabelText(QString(1600, u'a'), {}));
    QVERIFY(label.startsWith("1600 Characters"));
    // Growing past one SMS brought the long-message notice up once.
    QTRY_COMPARE(notices.texts.size(), 1);
    QCOMPARE(m_main->window->nsListDataObject()->list().at(0), (RecipientEntry{"0044123", "one"}));

    // Cancel cleared the fields: the next opening shows the row afresh.
    driver.whenShown([&](QWidget *modal) {
        fieldsOnSecondOpening = child<QLineEdit>(modal, "m_num_str")->text() + "|"
            + child<QPlainTextEdit>(modal, "m_msg_str")->toPlainText();
        ModalDriver::click(modal, "_cancel_btn");
    });
    m_main->window->doubleClickInTable();
    QCOMPARE(fieldsOnSecondOpening, QStringLiteral("0044123|one"));
}

// The edit dialog counts with the main window's language tables, and the
// notice comes when the message grows into a second SMS in them.
void ListEditingTest::editDialogCountsWithTheLanguageTables()
{
    addRows({{"0044123", QString(155, u'\u0131')}});
    selectRows({0});
    m_main->get<QComboBox>("_Language_Tables_Combo")->setCurrentText(QStringLiteral("Turkish"));
    NoticeCloser notices;
    QStringList labels;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        auto *label = child<QLabel>(modal, "m_st_msg_cnt");
        labels << label->text();
        auto *message = child<QPlainTextEdit>(modal, "m_msg_str");
        message->moveCursor(QTextCursor::End);
        message->insertPlainText(QStringLiteral("\u0131"));
        labels << label->text();
        ModalDriver::click(modal, "_cancel_btn");
    });
    m_main->window->doubleClickInTable();
    QVERIFY(driver.shown());
    QCOMPARE(labels, QStringList({"155 Characters (1 SMS with Turkish tables, 3 as Unicode)",
                                  "156 Characters (2 SMS with Turkish tables, 3 as Unicode)"}));
    QTRY_COMPARE(notices.texts, QStringList{"This message is longer than one SMS: each recipient will receive 2 SMS "
                                            "with Turkish tables (up to 148 characters each, 66 with Unicode)."});
}

void ListEditingTest::updateSelectedRefusals_data()
{
    QTest::addColumn<bool>("withRows");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty list") << false << kEmptyList;
    QTest::newRow("nothing selected") << true << kSelectRecord;
}

void ListEditingTest::updateSelectedRefusals()
{
    QFETCH(bool, withRows);
    QFETCH(QString, message);
    if (withRows)
        addRows({{"1", "a"}});
    selectRows({});
    NothingOpens watch;
    QTest::mouseClick(m_main->button("_update_sel_msgs_btn"), Qt::LeftButton);
    QVERIFY(!watch.opened);
    QCOMPARE(m_prompter->messages(), QStringList{message});
    QTRY_VERIFY(m_main->table()->hasFocus());
}

void ListEditingTest::updateSelectedGivesSelectedRowsTheMessage()
{
    addRows({{"1", "a"}, {"2", "b"}, {"3", "c"}, {"4", "d"}, {"5", "e"}});
    selectRows({0, 2, 3});
    NoticeCloser notices;
    QString countLabel;
    QStringList listed;
    QString messageLabel;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        countLabel = child<QLabel>(modal, "m_st_num_cnt")->text();
        auto *list = child<QTableView>(modal, "List_View");
        for (int r = 0; r < list->model()->rowCount(); ++r)
            listed << list->model()->index(r, 0).data().toString();
        listed << list->model()->headerData(0, Qt::Horizontal).toString();
        auto *message = child<QPlainTextEdit>(modal, "m_msg_str");
        message->insertPlainText(QString(1990, QLatin1Char('z')) + QString(10, QLatin1Char('y')));
        messageLabel = child<QLabel>(modal, "m_st_msg_cnt")->text();
        ModalDriver::click(modal, "_ok_btn");
    });
    QTest::mouseClick(m_main->button("_update_sel_msgs_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QCOMPARE(countLabel, QStringLiteral("Total Selected Numbers : 3"));
    QCOMPARE(listed, QStringList({"1", "3", "4", "Number"}));
    QCOMPARE(messageLabel, corvane::lengthLabelText(QString(1600, u'a'), {}));
    QCOMPARE(m_prompter->questions(), QStringList{kUpdateSelected});
    const QString cut(1600, QLatin1Char('z'));
    QCOMPARE(messages(), QStringList({cut, "b", cut, cut, "e"}));
    QCOMPARE(corvane::selectedRows(m_main->table()), QList<int>({0, 2, 3}));
    QTRY_COMPARE(notices.texts.size(), 1);

    // Each opening after the first starts with an empty message.
    QString reopened = "unset";
    driver.whenShown([&](QWidget *modal) {
        reopened = child<QPlainTextEdit>(modal, "m_msg_str")->toPlainText()
            + child<QLabel>(modal, "m_st_msg_cnt")->text();
        ModalDriver::click(modal, "_cancel_btn");
    });
    QTest::mouseClick(m_main->button("_update_sel_msgs_btn"), Qt::LeftButton);
    QCOMPARE(reopened, QStringLiteral("0 Characters"));
}

void ListEditingTest::updateSelectedKeepsDialogOpen()
{
    addRows({{"1", "a"}, {"2", "b"}});
    selectRows({1});
    m_prompter->setDefaultAnswer(false);
    QStringList openAfter;
    ModalDriver driver;
    driver.whenShown([&](QWidget *modal) {
        ModalDriver::click(modal, "_ok_btn");
        openAfter << QString::number(modal->isVisible());
        child<QPlainTextEdit>(modal, "m_msg_str")->setPlainText("new");
        ModalDriver::click(modal, "_ok_btn");
        openAfter << QString::number(modal->isVisible());
        ModalDriver::click(modal, "_cancel_btn");
    });
    QTest::mouseClick(m_main->button("_update_sel_msgs_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QCOMPARE(openAfter, QStringList({"1", "1"}));
    QCOMPARE(m_prompter->messages(), QStringList{kEnterMessage});
    QCOMPARE(m_prompter->questions(), QStringList{kUpdateSelected});
    QCOMPARE(messages(), QStringList({"a", "b"}));
}

void ListEditingTest::exportButtonWritesTheNumbers()
{
    ScriptedSaveChooser chooser;
    RecordingOpener opener;
    QTest::mouseClick(m_main->button("_export_btn"), Qt::LeftButton);
    QCOMPARE(m_prompter->messages(), QStringList{kEmptyList});
    QTRY_VERIFY(m_main->numberField()->hasFocus());

    const QList<RecipientEntry> rows = {{"0044123", "one"}, {"0033999", "two"}, {"0011", ""}};
    addRows(rows);
    chooser.paths << m_dir->filePath("numbers");
    ModalDriver driver;
    driver.whenShown([](QWidget *modal) { ModalDriver::click(modal, "_ok_btn"); });
    QTest::mouseClick(m_main->button("_export_btn"), Qt::LeftButton);
    QVERIFY(driver.shown());
    QFile file(m_dir->filePath("numbers.txt"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), corvane::recipientListExport(rows));
    QCOMPARE(opener.opened, QStringList{m_dir->filePath("numbers.txt")});
}

QTEST_MAIN(ListEditingTest)
#include "tst_list_editing.moc"
