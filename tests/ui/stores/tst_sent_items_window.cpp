// The sent items window through its buttons: what it shows, what it asks and
// what it leaves in the file.

#include "StoreWindowFixture.h"

#include "core/DataFolder.h"
#include "ui/core/TableSelection.h"
#include "export/ExportLayouts.h"
#include "stores/SentItemStore.h"
#include "ui/stores/Sent_Items.h"
#include "support/FileContent.h"
#include "support/FileSizeLimit.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompter.h"
#include "support/ScriptedSaveChooser.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

// A record is one line: BEL and the number, VT and the message, BEL and the date, VT and the
// status, which may be empty. The mark |AP*|DX/ inside a message stands for a line break, so this
// one reads "Hello" over "there". The constants carry no line end; the tests add it where they
// want one.
const QByteArray kFirst = "\a111\vHello|AP*|DX/there\a01/02/2013\vDelivered";
// The byte e9 followed by a plain t is not valid UTF-8, so this line cannot be read as text
// although its separators are in place. It has to be counted as unreadable and kept byte for byte.
const QByteArray kBad = "\a222\v\xe9t\xe9\a01/02/2013\v";
// Dates rise from kFirst through kSecond to kThird, so a list with the newest first shows 444,
// 333, 111, the reverse of the file.
const QByteArray kSecond = "\a333\vYo\a02/02/2013\v";
const QByteArray kThird = "\a444\vBye\a03/02/2013\v";

// Tells whether a path still names the same file: renaming a new file over it changes the inode
// even when the bytes are equal, which a comparison of contents would miss. Gives 0 if stat fails.
ino_t inodeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Qt Test runs init() before and cleanup() after each test function and each of its data rows, so
// every run has its own window and files. A test writes the file, opens the window with whileOpen,
// acts in the body through click() and select(), and checks the file afterwards, since deletions
// of selected records are written when the window closes.
class SentItemsWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void showsTheRecordsItCanReadAndTheirDetails();
    void anEmptyFileShowsNoRecordsAfterAFullOne();
    void somethingOtherThanAFileIsToldAndNothingWaits();
    void buttonsOnAnEmptyOrUnselectedList_data();
    void buttonsOnAnEmptyOrUnselectedList();
    void deletedRecordsLeaveTheFileOnClose();
    void closingWithoutDeletingLeavesTheFileAlone();
    void deleteAllAsksThenEmptiesListAndFile();
    void aDeletionTheDiskCannotTakeIsToldAndTheFileStaysWhole();
    void exportWritesTheRecordsShown();
    void listsNewestFirstAndSortsByColumn_data();
    void listsNewestFirstAndSortsByColumn();
    void deleteKeyShowsWhatFollows_data();
    void deleteKeyShowsWhatFollows();
    void tabLeavesTheTable();
    void returnOrF2OpensTheDetails_data();
    void returnOrF2OpensTheDetails();

private:
    void click(const char *name) { clickButton(m_window, name); }
    // Rows count as the table lists them, not as the file holds them: with 111 and then 333 in the
    // file, row 0 is 333 when the list opens.
    void select(const QList<int> &rows) { selectRows(m_window->idSendList(), rows); }
    // The numbers in the order the table lists them.
    QStringList listedNumbers() const;
    // Runs body on the open, active window with the table focused, then closes it.
    void openWithFocusOnTheTable(const QByteArray &content, const std::function<void()> &body);

    // Holds the store files of one test; replacing it in the next init() removes the old directory
    // with its contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_main;
    // Built with m_main as its argument and not deleted here. cleanup() resets m_main, so the
    // pointer must not be used after that.
    Sent_Items *m_window = nullptr;
    std::unique_ptr<ScriptedPrompter> m_prompter;
};

void SentItemsWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The paths have to point into the temporary directory before the next call creates the files
    // there.
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
    corvane::setStoreWindowOpenDelay(0ms);
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_main = std::make_unique<QWidget>();
    m_main->show();
    m_window = new Sent_Items(m_main.get());
}

void SentItemsWindowTest::cleanup()
{
    // m_main goes first, so that anything asked while it is being destroyed still finds the
    // prompter. A top-level widget still visible afterwards fails the test by name, as it could
    // take the focus from later tests.
    m_main.reset();
    m_prompter.reset();
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " is left open"));
}

void SentItemsWindowTest::showsTheRecordsItCanReadAndTheirDetails()
{
    writeFile(Sent_Item_Path, kFirst + '\n' + kBad + '\n' + kSecond + '\n');
    // The global already points at the window from init() before that window is opened.
    QCOMPARE(SENT_WND, m_window);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 2"));
        QCOMPARE(m_window->unreadableText(),
                 QStringLiteral("1 line of SentItem.KOLT could not be read; it is kept in the file as it is."));
        // Newest first.
        QCOMPARE(m_window->idSendList()->model()->index(1, 1).data().toString(), QStringLiteral("Hello there"));
        // The table puts a message on one line, with a space for the line break; the details keep
        // the break.
        select({1});
        QCOMPARE(m_window->detailsText(),
                 QStringLiteral("Number\t: 111\n\nMessage\t: Hello\nthere\n\nDate:\t 01/02/2013"));
        select({0, 1}); // the details of the first selected as listed
        QCOMPARE(m_window->detailsText(),
                 QStringLiteral("Number\t: 333\n\nMessage\t: Yo\n\nDate:\t 02/02/2013"));
        // The data behind the list stays in file order: at(0) is 111, the first line of the file,
        // although row 0 of the table is 333. The status is held here but is not part of the
        // details text.
        QCOMPARE(m_window->nsSendListData().at(0).record.Status, QStringLiteral("Delivered"));
        click("_close_btn");
    });
    QVERIFY(!m_window->isVisible());
    QVERIFY(m_prompter->messages().isEmpty());
}

// Opens the same window object twice, because rows or a count left over from the first load would
// show at the second. An empty file is an ordinary case and brings no notice about unreadable
// lines.
void SentItemsWindowTest::anEmptyFileShowsNoRecordsAfterAFullOne()
{
    writeFile(Sent_Item_Path, kSecond + '\n');
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd,
                          [&] { QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 1")); });
    writeFile(Sent_Item_Path, QByteArray());
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 0"));
        QCOMPARE(m_window->idSendList()->model()->rowCount(), 0);
        QVERIFY(m_window->unreadableText().isEmpty());
    });
}

// Puts a FIFO in place of the file. Opening a FIFO for reading normally blocks until a writer
// comes, and none does here, so reading without a look at the file type could hang the window. The
// problem is told in the window's own text and not through a message.
void SentItemsWindowTest::somethingOtherThanAFileIsToldAndNothingWaits()
{
    // mkfifo fails on a path that exists, and init() has created the file, so it is removed first.
    QVERIFY(QFile::remove(Sent_Item_Path));
    QCOMPARE(::mkfifo(QFile::encodeName(Sent_Item_Path).constData(), 0600), 0);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 0"));
        QCOMPARE(m_window->unreadableText(), QStringLiteral("Could not be read: SentItem.KOLT: not a regular file"));
        click("_close_btn");
    });
    QVERIFY(m_prompter->messages().isEmpty());
}

// Deleting selected records from an empty list expects the message about the empty list, so that
// check comes ahead of the one for a selection. The message column leaves out the leading line
// break, which the test adds.
void SentItemsWindowTest::buttonsOnAnEmptyOrUnselectedList_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("message");
    const QString empty = QStringLiteral("Sent items list is empty.");
    QTest::newRow("delete selected, empty list") << QByteArray() << QByteArray("_clear_sel_btn") << empty;
    QTest::newRow("delete all, empty list") << QByteArray() << QByteArray("_clear_all_btn") << empty;
    QTest::newRow("delete selected, nothing selected")
        << kSecond + '\n' << QByteArray("_clear_sel_btn")
        << QStringLiteral("Please select at least one record from the sent items list to continue.");
}

void SentItemsWindowTest::buttonsOnAnEmptyOrUnselectedList()
{
    QFETCH(QByteArray, content);
    QFETCH(QByteArray, button);
    QFETCH(QString, message);
    writeFile(Sent_Item_Path, content);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        // Drops any selection made on opening, so that the row with one record does test the case
        // of nothing selected.
        m_window->idSendList()->clearSelection();
        click(button.constData());
        QCOMPARE(m_prompter->messages(), QStringList{"\n" + message});
        QVERIFY(m_prompter->questions().isEmpty());
        // Focus may return to the table through events handled later, so this polls instead of
        // checking once.
        QTRY_VERIFY(m_window->idSendList()->hasFocus());
        click("_close_btn");
    });
    QCOMPARE(contentOf(Sent_Item_Path), content);
}

// Follows two deletions from list to file. Rows 0 and 2 are 444 and 111, so 333 remains, moves up
// to row 0 and is selected with its details shown.
void SentItemsWindowTest::deletedRecordsLeaveTheFileOnClose()
{
    writeFile(Sent_Item_Path, kFirst + '\n' + kBad + '\n' + kSecond + '\n' + kThird);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        // Listed 444, 333, 111.
        select({2});
        QVERIFY(m_window->detailsText().startsWith(QLatin1String("Number\t: 111")));
        select({0, 2});
        click("_clear_sel_btn");
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 1"));
        QVERIFY(m_window->detailsText().startsWith(QLatin1String("Number\t: 333")));
        QVERIFY(m_window->idSendList()->selectionModel()->isRowSelected(0, QModelIndex()));
        // Nothing reaches the file before the window closes...
        QCOMPARE(contentOf(Sent_Item_Path), kFirst + '\n' + kBad + '\n' + kSecond + '\n' + kThird);
        // ...and a send job may append meanwhile.
        QVERIFY(corvane::appendSentRecord("555", "late", "04/02/2013"));
        click("_close_btn");
    });
    // Closing removes the deleted records from the file as it is by then, not as it was loaded;
    // otherwise 555 would be lost. kThird had no line end when 555 was appended, yet 555 has a
    // line of its own and survives the removal of 444.
    QCOMPARE(contentOf(Sent_Item_Path), kBad + '\n' + kSecond + '\n' + "\a555\vlate\a04/02/2013\v\n");
    QVERIFY(m_prompter->messages().isEmpty());
}

void SentItemsWindowTest::closingWithoutDeletingLeavesTheFileAlone()
{
    const QByteArray content = kFirst + '\n' + kBad + '\n' + kSecond;
    writeFile(Sent_Item_Path, content);
    // Equal bytes could also come from a rewrite that reproduced them; an unchanged inode shows
    // that the file was not replaced.
    const ino_t before = inodeOf(Sent_Item_Path);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        select({1});
        click("_close_btn");
    });
    QCOMPARE(contentOf(Sent_Item_Path), content); // the status, the bad line and the cut-short end too
    QCOMPARE(inodeOf(Sent_Item_Path), before);
}

// Unlike deleting selected records, deleting all writes the file at once. The first pass answers
// no and must leave both records in the list, the second answers yes.
void SentItemsWindowTest::deleteAllAsksThenEmptiesListAndFile()
{
    writeFile(Sent_Item_Path, kFirst + '\n' + kBad + '\n' + kSecond + '\n');
    const QString question = QStringLiteral(
        "\nThis option will clear the entire list contents. Are you sure you want to continue clearing the entire list?");
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        select({0});
        // Set before the click, because the question comes up while the click is being handled.
        m_prompter->answer(false);
        click("_clear_all_btn");
        QCOMPARE(m_prompter->questions(), QStringList{question});
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 2"));

        QVERIFY(corvane::appendSentRecord("555", "late", "04/02/2013"));
        m_prompter->answer(true);
        click("_clear_all_btn");
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : 0"));
        QVERIFY(m_window->detailsText().isEmpty());
        // At once, and only what the list held: the unreadable line and the late record stay.
        QCOMPARE(contentOf(Sent_Item_Path), kBad + '\n' + "\a555\vlate\a04/02/2013\v\n");
        click("_close_btn");
    });
    QCOMPARE(contentOf(Sent_Item_Path), kBad + '\n' + "\a555\vlate\a04/02/2013\v\n");
    QVERIFY(m_prompter->messages().isEmpty());
}

// Number, message and date alone make 24 bytes a record, so the 99 left after one deletion need at
// least 2376 bytes, far over the limit of 512. The write on closing then fails with EFBIG, whose
// text ends the message, and the old content must survive with no cut-off copy in its place.
void SentItemsWindowTest::aDeletionTheDiskCannotTakeIsToldAndTheFileStaysWhole()
{
    QByteArray content;
    for (int i = 0; i < 100; ++i)
        content += corvane::sentRecordLine(QString::number(5550000 + i), "Message", "01/02/2013").toUtf8();
    writeFile(Sent_Item_Path, content);
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        select({0});
        click("_clear_sel_btn");
        // Created after the deletion and just before closing, so that the limit meets the write
        // and not the setup; its scope ends with the body, ahead of the final read.
        const FileSizeLimit full(512);
        click("_close_btn");
    });
    QCOMPARE(m_prompter->messages(),
             QStringList{"\nThe deleted sent items could not be removed from the file: SentItem.KOLT: File too large"});
    QCOMPARE(contentOf(Sent_Item_Path), content);
}

// Goes through two dialogs: the options, where OK accepts the preset text format, and the offer to
// open the result, where OK hands the path to the opener. The path chosen is "sent" without a
// suffix; the file written and opened is "sent.txt".
void SentItemsWindowTest::exportWritesTheRecordsShown()
{
    writeFile(Sent_Item_Path, kFirst + '\n' + kSecond + '\n');
    // Neither object is passed to the window; they take effect by existing, so both must be alive
    // when the export button is clicked.
    ScriptedSaveChooser chooser;
    RecordingOpener opener;
    const QString target = m_dir->filePath(QStringLiteral("sent"));
    chooser.paths << target;
    whileOpen<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, [&] {
        ModalDriver option;
        ModalDriver offer;
        option.whenShown([&](QWidget *modal) {
            // The OK below leads to the offer, so the second driver is armed before it; armed
            // afterwards it could miss a box that comes up within the click.
            offer.whenShown([](QWidget *box) { ModalDriver::click(box, "_ok_btn"); });
            ModalDriver::click(modal, "_ok_btn");
        });
        click("_export_btn");
        QVERIFY(option.shown());
        QVERIFY(offer.shown());
        click("_close_btn");
    });
    // As listed: newest first.
    const QList<corvane::SentExportRecord> shown = {{"333", "Yo", "02/02/2013", ""},
                                                    {"111", "Hello\nthere", "01/02/2013", "Delivered"}};
    // The expected text comes from the export function itself, so this checks which records
    // arrive, in what order and with what status, not the layout.
    QCOMPARE(contentOf(target + QStringLiteral(".txt")), corvane::sentItemsExport(shown, corvane::ExportMode::Text));
    QCOMPARE(opener.opened, QStringList{target + QStringLiteral(".txt")});
}

// Reads column 0 through the view's model and so gives the order on screen after sorting, where
// nsSendListData() would give the file's.
QStringList SentItemsWindowTest::listedNumbers() const
{
    QStringList numbers;
    const QAbstractItemModel *listed = m_window->idSendList()->model();
    for (int row = 0; row < listed->rowCount(); ++row)
        numbers << listed->index(row, 0).data().toString();
    return numbers;
}

void SentItemsWindowTest::openWithFocusOnTheTable(const QByteArray &content, const std::function<void()> &body)
{
    writeFile(Sent_Item_Path, content);
    whileOpenWithTableFocused<Sent_Items>(*m_window, &Sent_Items::Open_Sent_Item_Wnd, m_window->idSendList(), body);
}

// Column 0 is the number, column 2 the date. A first click on a column sorts ascending and a
// second reverses it, also for the date, though the list opens with the newest first. Reversing
// mirrors ties as well: 111 before 666 becomes 666 before 111, which is the opening order again.
void SentItemsWindowTest::listsNewestFirstAndSortsByColumn_data()
{
    QTest::addColumn<QList<int>>("headerClicks");
    QTest::addColumn<QStringList>("numbers");
    // Two on the same day keep the order they were sent in; a date alone is
    // that day's start; an unreadable date is the oldest.
    const QStringList newestFirst{"444", "666", "111", "333", "222", "555"};
    QTest::newRow("as opened: newest first") << QList<int>{} << newestFirst;
    QTest::newRow("number") << QList<int>{0} << QStringList{"111", "222", "333", "444", "555", "666"};
    QTest::newRow("number, reversed") << QList<int>{0, 0} << QStringList{"666", "555", "444", "333", "222", "111"};
    QTest::newRow("date, oldest first") << QList<int>{2} << QStringList{"555", "222", "333", "111", "666", "444"};
    QTest::newRow("number, then date twice") << QList<int>{0, 2, 2} << newestFirst;
}

void SentItemsWindowTest::listsNewestFirstAndSortsByColumn()
{
    QFETCH(QList<int>, headerClicks);
    QFETCH(QStringList, numbers);
    const QByteArray content = "\a111\vA\a02/02/2013\v\n"
                               "\a222\vB\a01/02/2013 09:30\v\n"
                               "\a333\vC\a01/02/2013 18:05:10\v\n"
                               "\a444\vD\a10/01/2014\v\n"
                               "\a555\vE\ayesterday\v\n"
                               "\a666\vF\a02/02/2013\v\n";
    openWithFocusOnTheTable(content, [&] {
        QHeaderView *header = m_window->idSendList()->horizontalHeader();
        // The header's viewport is what receives the mouse; the point lies 4 pixels inside the
        // section and halfway down.
        for (int section : headerClicks)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(section) + 4, header->height() / 2));
        QCOMPARE(listedNumbers(), numbers);
        // Row labels count rows on screen, so the first is 1 under whatever order the clicks gave.
        QCOMPARE(m_window->idSendList()->model()->headerData(0, Qt::Vertical).toInt(), 1);
        // The time shows where the record has one, and the details follow the record, not the row.
        const int at = int(numbers.indexOf(QStringLiteral("333")));
        QCOMPARE(m_window->idSendList()->model()->index(at, 2).data().toString(),
                 QStringLiteral("01/02/2013 18:05:10"));
        select({at});
        QCOMPARE(m_window->detailsText(), QStringLiteral("Number\t: 333\n\nMessage\t: C\n\nDate:\t 01/02/2013 18:05:10"));
        // Sorts once more with 333 selected. The record may move to another row, but the current
        // index and the details must stay with it.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(0) + 4, header->height() / 2));
        QVERIFY(m_window->detailsText().startsWith(QLatin1String("Number\t: 333")));
        QCOMPARE(m_window->idSendList()->currentIndex().data().toString(), QStringLiteral("333"));
    });
    QCOMPARE(contentOf(Sent_Item_Path), content); // sorting changes nothing in the file
}

// The record that moves into the first deleted row is shown next, or the new last one if none
// follows. Deleting row 0 shows 333, now in row 0; deleting row 2 shows 333 as well, since row 1
// has become the last. With all deleted nothing is shown or selected.
void SentItemsWindowTest::deleteKeyShowsWhatFollows_data()
{
    QTest::addColumn<QList<int>>("deleted");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("shown");
    // Listed 444, 333, 111.
    QTest::newRow("the first") << QList<int>{0} << QStringList{"333", "111"} << "333";
    QTest::newRow("the last") << QList<int>{2} << QStringList{"444", "333"} << "333";
    QTest::newRow("two apart") << QList<int>{0, 2} << QStringList{"333"} << "333";
    QTest::newRow("all of them") << QList<int>{0, 1, 2} << QStringList{} << QString();
}

void SentItemsWindowTest::deleteKeyShowsWhatFollows()
{
    QFETCH(QList<int>, deleted);
    QFETCH(QStringList, left);
    QFETCH(QString, shown);
    openWithFocusOnTheTable(kFirst + '\n' + kSecond + '\n' + kThird + '\n', [&] {
        select(deleted);
        // Details must be there beforehand, so that an empty text later is the deletion's doing.
        QVERIFY(!m_window->detailsText().isEmpty());
        QTest::keyClick(m_window->idSendList(), Qt::Key_Delete);
        QCOMPARE(listedNumbers(), left);
        QCOMPARE(m_window->countText(), QStringLiteral("Total Items : %1").arg(left.size()));
        if (shown.isEmpty()) {
            QVERIFY(m_window->detailsText().isEmpty());
            QVERIFY(!m_window->idSendList()->selectionModel()->hasSelection());
        } else {
            QVERIFY2(m_window->detailsText().startsWith(QStringLiteral("Number\t: ") + shown),
                     qPrintable(m_window->detailsText()));
            QCOMPARE(corvane::selectedRows(m_window->idSendList()).size(), 1);
            QCOMPARE(m_window->idSendList()->currentIndex().data().toString(), shown);
        }
        QVERIFY(m_prompter->messages().isEmpty());
    });
    // The data behind the list has to drop the deleted records too, not just the table.
    QCOMPARE(m_window->nsSendListData().size(), left.size());
}

// A QTableView by default uses Tab to step through its cells. Here one Tab must leave the table,
// and six go through the details and the four buttons back to it, with row 0 still selected.
void SentItemsWindowTest::tabLeavesTheTable()
{
    openWithFocusOnTheTable(kFirst + '\n' + kSecond + '\n', [&] {
        select({0});
        QStringList reached;
        for (int i = 0; i < 6; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(reached, (QStringList{"_Mess_det_edit", "_clear_sel_btn", "_clear_all_btn", "_export_btn",
                                       "_close_btn", "idSendList"}));
        QCOMPARE(corvane::selectedRows(m_window->idSendList()), QList<int>{0});
    });
}

// The rows come from the fixture, in an int column named key.
void SentItemsWindowTest::returnOrF2OpensTheDetails_data()
{
    addOpenKeyRows();
}

// Row 1 is 111, the older record. The key moves the focus to the details and must not set off a
// button that closes the window, hence the check that it is still visible.
void SentItemsWindowTest::returnOrF2OpensTheDetails()
{
    QFETCH(int, key);
    openWithFocusOnTheTable(kFirst + '\n' + kSecond + '\n', [&] {
        select({1});
        QTest::keyClick(m_window->idSendList(), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("_Mess_det_edit"));
        QVERIFY(m_window->detailsText().startsWith(QLatin1String("Number\t: 111")));
        QVERIFY(m_window->isVisible());
    });
}

// Supplies main() with the QApplication that widgets need. The Q_OBJECT class is declared in a
// source file, so its moc output is included below it.
QTEST_MAIN(SentItemsWindowTest)
#include "tst_sent_items_window.moc"
