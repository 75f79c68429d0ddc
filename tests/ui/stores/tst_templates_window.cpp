// The templates window and its dialog through their buttons: what they show
// and ask, what reaches the composer and what is left in the file.

#include "StoreWindowFixture.h"

#include "core/DataFolder.h"
#include "ui/core/TableSelection.h"
#include "export/ExportLayouts.h"
#include "recipients/MessageLength.h"
#include "ui/recipients/MessageView.h"
#include "stores/TemplateStore.h"
#include "ui/stores/Templates.h"
#include "ui/stores/UpdateTemp.h"
#include "support/FileContent.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompter.h"
#include "support/ScriptedSaveChooser.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using namespace std::chrono_literals;

namespace {

// Compared whole with what the prompter recorded, the leading line break included. kOnlyOne speaks
// of updating, but the use button gives it too when two rows are selected.
const QString kSelectOne = QStringLiteral("\nPlease select at least one record from the templates list to continue.");
const QString kOnlyOne = QStringLiteral("\nPlease select only one record to update.");
const QString kExists = QStringLiteral("\nEntered template already exists.");
// The fixed text, with its quotes and articles mended.
const QString kLimitQuestion = QStringLiteral(
    "Maximum characters limit is 1600.\r\n\r\nPress 'Yes' to continue to the composer window and it will show the "
    "first 1600 characters of your message, otherwise press 'No'.");

} // namespace

// init() gives the window a composer whose changes run through followMessageLength and are noted
// in m_calculations. A test writes the file, opens the window with whileOpen, acts in the body and
// checks the file afterwards: edits to the list stay in memory until the window closes or a
// template is used, while deleting all is written at once.
class TemplatesWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadsEachTemplateOnceAndTellsWhatItCannotRead();
    void buttonsOnAnEmptyOrUnselectedList_data();
    void buttonsOnAnEmptyOrUnselectedList();
    void dialogAddsUpdatesAndRefuses();
    void dialogCutsAt1600();
    void editsReachTheFileOnCloseAndNothingElseChanges();
    void closingWithoutChangesLeavesTheFileAlone();
    void deleteAllAsksThenEmptiesListAndFile();
    void useReplacesTheComposerSelection();
    void useOverTheLimitAsksFirst_data();
    void useOverTheLimitAsksFirst();
    void exportWritesTheTemplatesShown();
    void tabLeavesTheTable();
    void returnOrF2EditsTheRow_data();
    void returnOrF2EditsTheRow();
    void deleteKeyDeletesAndMovesOn();

private:
    void click(const char *name) { clickButton(m_window, name); }
    // Rows follow the order of the file, without the repeats and unreadable lines left out in
    // loading.
    void select(const QList<int> &rows) { selectRows(m_window->idTemplateList(), rows); }
    // Runs body on the open, active window with the table focused, then closes it.
    void openWithFocusOnTheTable(const QByteArray &content, const std::function<void()> &body);
    // Reads the templates the window holds, not the table's cells, so a line break inside a
    // template appears as one.
    QStringList messages() const
    {
        QStringList out;
        for (const corvane::TemplateRecord &record : m_window->nsTemplateListData())
            out << record.Message;
        return out;
    }
    // Runs the dialog from the button and acts on it while it is up.
    void inDialog(const char *button, const std::function<void(UpdateTemp *)> &act)
    {
        ModalDriver driver;
        // Armed before the click, because the dialog runs within it. act therefore has to end by
        // closing the dialog, as the callers do with an accepted OK.
        driver.whenShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<UpdateTemp *>(modal);
            QVERIFY(dialog);
            act(dialog);
        });
        click(button);
        // Without this check a button that opens no dialog would skip act, and the checks in it,
        // unnoticed.
        QVERIFY(driver.shown());
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_main;
    // The composer and the label are children of m_main and are deleted with it, so neither
    // pointer may be used once cleanup() has reset it.
    QPlainTextEdit *m_composer = nullptr;
    QLabel *m_label = nullptr;
    QStringList m_calculations; // "count|previous label" per call
    Templates *m_window = nullptr;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void TemplatesWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
    corvane::setStoreWindowOpenDelay(0ms);
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_main = std::make_unique<QWidget>();
    m_composer = new QPlainTextEdit(m_main.get());
    m_label = new QLabel(QStringLiteral("0 Characters"), m_main.get());
    m_main->show();
    // One test object serves all the tests, so entries from the previous one are dropped here.
    m_calculations.clear();
    m_window = new Templates(m_main.get());
    // The composer's change handling, as the main window wires its own.
    QObject::connect(m_composer, &QPlainTextEdit::textChanged, m_composer, [this] {
        corvane::followMessageLength(m_composer, m_label, [this](const QString &message, const QString &previous, bool openDialog) {
            // An entry has three parts: the length, the label text before the change and the
            // openDialog flag as 1 or 0, for example "19|0 Characters|1".
            m_calculations << QStringLiteral("%1|%2|%3").arg(message.size()).arg(previous).arg(openDialog);
            return corvane::lengthLabelText(message, {});
        });
    });
    m_window->setComposer(m_composer);
}

void TemplatesWindowTest::cleanup()
{
    // m_main goes first and takes the composer and label along, while the prompter is still there
    // for anything asked on the way. A top-level widget left visible fails the test by its name.
    m_main.reset();
    m_prompter.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " is left open"));
}

// "Hi" stands on three lines and is listed once, at its first place; the repeats are not counted
// as unreadable. The byte ff cannot occur in UTF-8, so that line is the one reported. The mark
// |AP*|DX/ becomes a line break.
void TemplatesWindowTest::loadsEachTemplateOnceAndTellsWhatItCannotRead()
{
    writeFile(Templates_Path, "Hi\nHi\n\xff\nHi\ntwo|AP*|DX/lines\n");
    QCOMPARE(Template_Window, m_window);
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        QCOMPARE(messages(), (QStringList{"Hi", "two\nlines"}));
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 2"));
        QCOMPARE(m_window->unreadableText(),
                 QStringLiteral("1 line of Templates.KOLT could not be read; it is kept in the file as it is."));
        click("_close_btn");
    });
}

// An empty button name means a double click. The wording for an empty list differs from button to
// button, and it is given although nothing is selected either, so the check for an empty list
// comes first.
void TemplatesWindowTest::buttonsOnAnEmptyOrUnselectedList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QList<int>>("selection");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("message");

    const QList<int> none;
    QTest::newRow("update, empty list") << QByteArray() << none << QByteArray("_update_btn")
                                        << "\nTemplates number list is empty.";
    QTest::newRow("delete selected, empty list") << QByteArray() << none << QByteArray("_clear_sel_btn")
                                                 << "\nTemplates list is empty.";
    QTest::newRow("use, empty list") << QByteArray() << none << QByteArray("_use_btn") << "\nTemplates list is empty.";
    QTest::newRow("delete all, empty list") << QByteArray() << none << QByteArray("_clear_all_btn")
                                            << "\nTemplates items list is empty.";
    QTest::newRow("update, nothing selected") << QByteArray("A\nB\n") << none << QByteArray("_update_btn") << kSelectOne;
    QTest::newRow("delete selected, nothing selected")
        << QByteArray("A\nB\n") << none << QByteArray("_clear_sel_btn") << kSelectOne;
    QTest::newRow("use, nothing selected") << QByteArray("A\nB\n") << none << QByteArray("_use_btn") << kSelectOne;
    QTest::newRow("use, two selected") << QByteArray("A\nB\n") << QList<int>{0, 1} << QByteArray("_use_btn") << kOnlyOne;
    QTest::newRow("double click, two selected") << QByteArray("A\nB\n") << QList<int>{0, 1} << QByteArray() << kOnlyOne;
}

void TemplatesWindowTest::buttonsOnAnEmptyOrUnselectedList()
{
    QFETCH(QByteArray, content);
    QFETCH(QList<int>, selection);
    QFETCH(QByteArray, button);
    QFETCH(QString, message);
    writeFile(Templates_Path, content);
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        select(selection);
        if (button.isEmpty()) {
            // A real double click would first select the row clicked; the table's signal is what counts.
            QTableView *table = m_window->idTemplateList();
            // Row 1 exists because the double-click case lists two templates. Both stay selected
            // when the signal is sent directly, and that brings kOnlyOne.
            emit table->doubleClicked(table->model()->index(1, 0));
        } else {
            click(button.constData());
        }
        QCOMPARE(m_prompter->messages(), QStringList{message});
        QVERIFY(m_prompter->questions().isEmpty());
        click("_close_btn");
    });
    // A refusal must leave both sides alone: the file, even after closing, and the composer, which
    // starts out empty.
    QCOMPARE(contentOf(Templates_Path), content);
    QVERIFY(m_composer->toPlainText().isEmpty());
}

// Takes one window through add, update and cancel, so later steps rest on earlier ones: the list
// grows from two templates to three, then row 1 becomes "World" over "wide". The file is checked
// once before closing and once after.
void TemplatesWindowTest::dialogAddsUpdatesAndRefuses()
{
    writeFile(Templates_Path, "Hello\nWorld\n");
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        // Add: blank refused, an existing one refused, a new one added; the dialog stays open after a refusal.
        inDialog("_add_btn", [&](UpdateTemp *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Add Templates"));
            QVERIFY(dialog->m_templ_msg_str()->toPlainText().isEmpty());
            // Spaces alone count as blank and bring the first of the two messages checked below.
            QTest::keyClicks(dialog->m_templ_msg_str(), "   ");
            ModalDriver::click(dialog, "_OK_Btn");
            QTest::keyClicks(dialog->m_templ_msg_str(), "Hello");
            // Trimmed, this equals a template already listed, so the comparison must not go by the
            // text as typed.
            dialog->m_templ_msg_str()->setPlainText("  Hello ");
            ModalDriver::click(dialog, "_OK_Btn");
            QVERIFY(dialog->isVisible());
            // The count takes the text as typed: two spaces, 7 characters and a line break make
            // 10. The template itself is stored trimmed, as "New one".
            dialog->m_templ_msg_str()->setPlainText("  New one\n");
            QCOMPARE(dialog->m_st_msg_cnt()->text(), QStringLiteral("10 Characters"));
            ModalDriver::click(dialog, "_OK_Btn");
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(m_prompter->messages(), (QStringList{"\nPlease type template message.", kExists}));
        QCOMPARE(messages(), (QStringList{"Hello", "World", "New one"}));
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 3"));

        // Update: unchanged is accepted, a trailing space only is refused, an edit replaces the row.
        m_prompter->clear();
        // Selected once for the three updates that follow, so an accepted OK has to leave the row
        // selected.
        select({1});
        inDialog("_update_btn", [&](UpdateTemp *dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Templates"));
            QCOMPARE(dialog->m_templ_msg_str()->toPlainText(), QStringLiteral("World"));
            QCOMPARE(dialog->m_st_msg_cnt()->text(), QStringLiteral("5 Characters"));
            ModalDriver::click(dialog, "_OK_Btn");
            QVERIFY(!dialog->isVisible());
        });
        inDialog("_update_btn", [&](UpdateTemp *dialog) {
            // Ctrl+End puts the cursor behind the text, which makes the space a trailing one.
            // "World " is no longer the unchanged text, and trimmed it matches a listed template,
            // the row's own, so it is refused.
            QTest::keyClick(dialog->m_templ_msg_str(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(dialog->m_templ_msg_str(), Qt::Key_Space);
            ModalDriver::click(dialog, "_OK_Btn");
            QVERIFY(dialog->isVisible());
            dialog->m_templ_msg_str()->setPlainText("World\nwide");
            ModalDriver::click(dialog, "_OK_Btn");
        });
        // An unchanged template of several lines is accepted as well.
        inDialog("_update_btn", [&](UpdateTemp *dialog) {
            QCOMPARE(dialog->m_templ_msg_str()->toPlainText(), QStringLiteral("World\nwide"));
            ModalDriver::click(dialog, "_OK_Btn");
            QVERIFY(!dialog->isVisible());
        });
        QCOMPARE(m_prompter->messages(), QStringList{kExists});
        QCOMPARE(messages(), (QStringList{"Hello", "World\nwide", "New one"}));

        // Cancel changes nothing and leaves the dialog empty for the next time.
        select({0});
        QTableView *table = m_window->idTemplateList();
        ModalDriver driver;
        driver.whenShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<UpdateTemp *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->m_templ_msg_str()->toPlainText(), QStringLiteral("Hello"));
            dialog->m_templ_msg_str()->setPlainText("Changed");
            ModalDriver::click(dialog, "_Cancel_Btn");
        });
        // The double click opens the dialog with the text of row 0, as the update button would.
        emit table->doubleClicked(table->model()->index(0, 0));
        QVERIFY(driver.shown());
        QCOMPARE(messages(), (QStringList{"Hello", "World\nwide", "New one"}));
        // The dialog object outlives its closing and is used again, so text left behind by Cancel
        // could turn up the next time.
        QVERIFY(m_window->Update_temp_Window()->m_templ_msg_str()->toPlainText().isEmpty());
        QCOMPARE(m_window->Update_temp_Window()->m_st_msg_cnt()->text(), QStringLiteral("0 Characters"));
        // Neither OK nor Cancel writes the file.
        QCOMPARE(contentOf(Templates_Path), QByteArray("Hello\nWorld\n"));
        click("_close_btn");
    });
    // A line break inside a template is written as |AP*|DX/, which keeps the template on one line
    // of the file.
    QCOMPARE(contentOf(Templates_Path), QByteArray("Hello\nWorld|AP*|DX/wide\nNew one\n"));
}

// No content is written first: the list starts empty, as the single template at the end shows.
// Exactly 1600 characters are accepted, and one more is cut off at once, so text and count stay as
// they were.
void TemplatesWindowTest::dialogCutsAt1600()
{
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        inDialog("_add_btn", [&](UpdateTemp *dialog) {
            dialog->m_templ_msg_str()->setPlainText(QString(1600, 'a'));
            QCOMPARE(dialog->m_st_msg_cnt()->text(), QStringLiteral("1600 Characters"));
            // With the cursor at the end, the character over the limit is the b itself, and what
            // is left must be the 1600 letters from before.
            QTest::keyClick(dialog->m_templ_msg_str(), Qt::Key_End, Qt::ControlModifier);
            QTest::keyClicks(dialog->m_templ_msg_str(), "b");
            QCOMPARE(dialog->m_templ_msg_str()->toPlainText(), QString(1600, 'a'));
            QCOMPARE(dialog->m_st_msg_cnt()->text(), QStringLiteral("1600 Characters"));
            ModalDriver::click(dialog, "_OK_Btn");
        });
        QCOMPARE(messages(), QStringList{QString(1600, 'a')});
        click("_close_btn");
    });
}

// Deleting the one listed "Drop" takes both its lines out of the file. The other lines keep their
// bytes, among them the spaces around "Untrimmed", which the list shows without them, and the line
// that is not UTF-8. "Last" has no line end, yet the template appended after it gets a line of its
// own.
void TemplatesWindowTest::editsReachTheFileOnCloseAndNothingElseChanges()
{
    writeFile(Templates_Path, "Keep\n Untrimmed \nDrop\n\xff\xfe\nDrop\nLast");
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        QCOMPARE(messages(), (QStringList{"Keep", "Untrimmed", "Drop", "Last"}));
        select({2});
        click("_clear_sel_btn");
        QCOMPARE(messages(), (QStringList{"Keep", "Untrimmed", "Last"}));
        // The row that took the deleted one's place.
        QCOMPARE(corvane::selectedRows(m_window->idTemplateList()), QList<int>{2});
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 3"));
        // The send job appends while the window is open.
        QVERIFY(corvane::appendTemplateIfNew("Sent meanwhile"));
        click("_close_btn");
    });
    QCOMPARE(contentOf(Templates_Path), QByteArray("Keep\n Untrimmed \n\xff\xfe\nLast\nSent meanwhile\n"));
}

// Loading trims, drops the repeat and skips the unreadable line, so writing the list back would
// alter this content. The missing final line end has to stay missing too.
void TemplatesWindowTest::closingWithoutChangesLeavesTheFileAlone()
{
    const QByteArray content = " Untrimmed \nSame\nSame\n\xff";
    writeFile(Templates_Path, content);
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] { click("_close_btn"); });
    QCOMPARE(contentOf(Templates_Path), content);
}

// The question is answered no, then yes. The yes writes the file before the window closes and
// leaves the unreadable line, which was not in the list; closing then changes nothing more.
void TemplatesWindowTest::deleteAllAsksThenEmptiesListAndFile()
{
    writeFile(Templates_Path, "A\n\xff\nB\n");
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        m_prompter->answer(false);
        click("_clear_all_btn");
        QCOMPARE(messages(), (QStringList{"A", "B"}));
        m_prompter->answer(true);
        click("_clear_all_btn");
        QCOMPARE(m_prompter->questions().size(), 2);
        QCOMPARE(m_prompter->questions().last(),
                 QStringLiteral("\nThis option will clear the entire list contents. Are you sure you want to "
                                "continue clearing the entire list?"));
        QVERIFY(messages().isEmpty());
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 0"));
        QCOMPARE(contentOf(Templates_Path), QByteArray("\xff\n"));
        click("_close_btn");
    });
    QCOMPARE(contentOf(Templates_Path), QByteArray("\xff\n"));
}

void TemplatesWindowTest::useReplacesTheComposerSelection()
{
    writeFile(Templates_Path, "Dear member,\nSee you\n");
    m_composer->setPlainText("Hello XXX there");
    // Setting the text has already run the change handling, so the entries and the label are put
    // back to a known state before the template is used.
    m_calculations.clear();
    m_label->setText(QStringLiteral("0 Characters"));
    QTextCursor cursor = m_composer->textCursor();
    // Positions 6 to 9 enclose the XXX. With "See you" in its place the text has 6 + 7 + 6 = 19
    // characters.
    cursor.setPosition(6);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    m_composer->setTextCursor(cursor);
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        select({1});
        click("_use_btn");
        // Using a template closes the window by itself; no close button is clicked here.
        QVERIFY(!m_window->isVisible());
    });
    QCOMPARE(m_composer->toPlainText(), QStringLiteral("Hello See you there"));
    // A single entry means a single change: removing XXX first and inserting afterwards would have
    // recorded 12 characters before the 19.
    QCOMPARE(m_calculations, QStringList{"19|0 Characters|1"});
    QCOMPARE(m_label->text(), QStringLiteral("19 Characters"));
    QVERIFY(m_prompter->questions().isEmpty());
}

void TemplatesWindowTest::useOverTheLimitAsksFirst_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps everything") << false;
    QTest::newRow("Yes keeps the text there and what fits of the template") << true;
}

// The composer holds 1500 + 50 = 1550 characters and the template 100, together 1650 and so 50
// over the limit. On yes, 50 characters of the template go in at position 1500 and the text behind
// them is kept: 1500 + 50 + 50 = 1600. On no, the composer is not touched and the window stays
// open.
void TemplatesWindowTest::useOverTheLimitAsksFirst()
{
    QFETCH(bool, yes);
    const QString tmpl = QString(100, 't');
    writeFile(Templates_Path, tmpl.toUtf8() + "\nOther\n");
    const QString before = QString(1500, 'a') + QString(50, 'b');
    m_composer->setPlainText(before);
    m_calculations.clear();
    m_label->setText(QStringLiteral("0 Characters"));
    QTextCursor cursor = m_composer->textCursor();
    cursor.setPosition(1500); // an insertion point within the text
    m_composer->setTextCursor(cursor);
    // Has to be set before the use button is clicked, since the question is asked during that
    // click.
    m_prompter->answer(yes);
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        select({1});
        click("_clear_sel_btn"); // a deletion that reaches the file when the template is used
        select({0});
        click("_use_btn");
        QCOMPARE(m_prompter->questions(), QStringList{kLimitQuestion});
        QCOMPARE(m_window->isVisible(), !yes);
        // After yes the window has closed itself. After no it is still open, and this click is
        // what closes it and writes the pending deletion.
        if (!yes)
            click("_close_btn");
    });
    if (yes) {
        // The excess comes off the template, as off anything typed or pasted.
        QCOMPARE(m_composer->toPlainText(), QString(1500, 'a') + QString(50, 't') + QString(50, 'b'));
        QCOMPARE(m_calculations, QStringList{"1600|0 Characters|1"});
    } else {
        QCOMPARE(m_composer->toPlainText(), before);
        QVERIFY(m_calculations.isEmpty());
    }
    // "Other" is gone from the file on both paths, whichever way the window closed.
    QCOMPARE(contentOf(Templates_Path), tmpl.toUtf8() + "\n");
}

// The template "a<b & c" holds characters with a meaning in HTML. The chosen path already ends in
// .html and is used as it is. The expected content comes from templatesExport itself, so this
// checks that the listed templates and the chosen format reach the file, not how the page is laid
// out.
void TemplatesWindowTest::exportWritesTheTemplatesShown()
{
    writeFile(Templates_Path, "Hi\na<b & c\n");
    // The chooser and the opener are not handed to the window; they work by being alive during the
    // export.
    ScriptedSaveChooser chooser;
    RecordingOpener opener;
    const QString target = m_dir->filePath(QStringLiteral("templates.html"));
    chooser.paths << target;
    whileOpen<Templates>(*m_window, &Templates::Open_Template_Wnd, [&] {
        ModalDriver option;
        ModalDriver offer;
        option.whenShown([&](QWidget *modal) {
            // The format has to be picked before OK ends the options dialog. The offer to open the
            // file follows that OK, so its driver is armed ahead of it as well.
            modal->findChild<QRadioButton *>("_export_in_html")->click();
            offer.whenShown([](QWidget *box) { ModalDriver::click(box, "_ok_btn"); });
            ModalDriver::click(modal, "_ok_btn");
        });
        click("_export_btn");
        QVERIFY(option.shown());
        QVERIFY(offer.shown());
        click("_close_btn");
    });
    const QList<corvane::TemplateExportRecord> shown = {{"Hi"}, {"a<b & c"}};
    QCOMPARE(contentOf(target), corvane::templatesExport(shown, corvane::ExportMode::Html));
    QCOMPARE(opener.opened, QStringList{target});
}

// The file is written before the window opens, because opening is what loads it.
void TemplatesWindowTest::openWithFocusOnTheTable(const QByteArray &content, const std::function<void()> &body)
{
    writeFile(Templates_Path, content);
    whileOpenWithTableFocused<Templates>(*m_window, &Templates::Open_Template_Wnd, m_window->idTemplateList(), body);
}

// Tab must go on to the add button and not to the next cell, and the way back must find the table
// with row 0 still selected. Qt reports Shift+Tab as Key_Backtab with the Shift modifier, which is
// what is sent here.
void TemplatesWindowTest::tabLeavesTheTable()
{
    openWithFocusOnTheTable("One\nTwo\n", [&] {
        select({0});
        QTest::keyClick(m_window->idTemplateList(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("_add_btn"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), m_window->idTemplateList());
        QCOMPARE(corvane::selectedRows(m_window->idTemplateList()), QList<int>{0});
    });
}

// The fixture supplies the keys, in an int column named key.
void TemplatesWindowTest::returnOrF2EditsTheRow_data()
{
    addOpenKeyRows();
}

// The key must open the update dialog on the selected row, as the update button does, and an
// accepted OK must change that row alone.
void TemplatesWindowTest::returnOrF2EditsTheRow()
{
    QFETCH(int, key);
    openWithFocusOnTheTable("One\nTwo\n", [&] {
        select({1});
        ModalDriver driver;
        QString edited;
        driver.whenShown([&](QWidget *modal) {
            auto *dialog = qobject_cast<UpdateTemp *>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Update Templates"));
            // Copied out while the dialog is up, because the next line replaces the text; the
            // comparison follows once the dialog has closed.
            edited = dialog->m_templ_msg_str()->toPlainText();
            dialog->m_templ_msg_str()->setPlainText(QStringLiteral("Two, edited"));
            ModalDriver::click(dialog, "_OK_Btn");
        });
        // The dialog runs inside this key press, so the driver had to be armed beforehand.
        QTest::keyClick(m_window->idTemplateList(), Qt::Key(key));
        QVERIFY(driver.shown());
        QCOMPARE(edited, QStringLiteral("Two"));
        QCOMPARE(messages(), (QStringList{"One", "Two, edited"}));
    });
}

// Deleting row 1 of One, Two, Three puts Three in that row and selects it, so the next press takes
// Three without a new selection. No row follows then, and the selection falls back to row 0.
void TemplatesWindowTest::deleteKeyDeletesAndMovesOn()
{
    openWithFocusOnTheTable("One\nTwo\nThree\n", [&] {
        QTest::keyClick(m_window->idTemplateList(), Qt::Key_Delete);
        QCOMPARE(m_prompter->messages(), QStringList{kSelectOne}); // what the button says
        // Cleared so that the check at the end sees just what the two deletions may have said.
        m_prompter->clear();
        select({1});
        QTest::keyClick(m_window->idTemplateList(), Qt::Key_Delete);
        QCOMPARE(messages(), (QStringList{"One", "Three"}));
        QTest::keyClick(m_window->idTemplateList(), Qt::Key_Delete);
        QCOMPARE(messages(), QStringList{"One"});
        QCOMPARE(corvane::selectedRows(m_window->idTemplateList()), QList<int>{0});
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 1"));
        QVERIFY(m_prompter->messages().isEmpty());
    });
    // The helper has closed the window by now, and closing wrote both deletions.
    QCOMPARE(contentOf(Templates_Path), QByteArray("One\n"));
}

// Supplies main() with a QApplication; the moc output is included after the class because the
// class is declared in a source file.
QTEST_MAIN(TemplatesWindowTest)
#include "tst_templates_window.moc"
