#include "core/DataFolder.h"
#include "recipients/NumberRules.h"
#include "stores/ExclusionNumberFile.h"
#include "stores/ExclusionRules.h"
#include "stores/ExclusionStore.h"
#include "stores/ExclusionTexts.h"
#include "support/FileContent.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using Files = QMap<QString, QByteArray>; // list name -> content of its list file

class ExclusionStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void readingRule_data();
    void readingRule();
    void createWritesTheListThenTheIndex_data();
    void createWritesTheListThenTheIndex();
    void failedListFileLeavesTheIndexAlone();
    void rewriteTouchesOnlyTheList();
    void openForUpdateCreatesNothing();
    void deleteRemovesFromIndexAppliedAndFolder();
    void saveAppliedWritesTheNames();

    void numbersInForce_data();
    void numbersInForce();
    void appliedLineCannotNameAFileOutsideTheFolder_data();
    void appliedLineCannotNameAFileOutsideTheFolder();

    void nameRule_data();
    void nameRule();
    void numberRule_data();
    void numberRule();
    void numberFile_data();
    void numberFile();
    void numberFileReading_data();
    void numberFileReading();

private:
    QString listPath(const QString &name) const { return Exclusion_Folder_Path + '/' + name + ".KOLT"; }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ExclusionStoreTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
}

void ExclusionStoreTest::readingRule_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("records");
    QTest::newRow("written by the wizard") << QByteArray("Sales\nSupport\n") << QStringList{"Sales", "Support"};
    QTest::newRow("CRLF, blank line, blanks around")
        << QByteArray("Sales\r\n\n Support \n") << QStringList{"Sales", "Support"};
    QTest::newRow("no last line end") << QByteArray("Sales\nSupport") << QStringList{"Sales", "Support"};
    QTest::newRow("empty") << QByteArray() << QStringList{};
    QTest::newRow("twice listed twice") << QByteArray("A\nA\n") << QStringList{"A", "A"};
    // One stray byte costs its own line only.
    QTest::newRow("invalid byte") << QByteArray("Sales\nSu\xffpport\nVip\n") << QStringList{"Sales", "Vip"};
}

void ExclusionStoreTest::readingRule()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, records);
    writeFile(Exclusion_Index_Path, content);
    QCOMPARE(corvane::readExclusionIndex(), records);
    writeFile(Applied_Exclusion_Path, content);
    QCOMPARE(corvane::readAppliedExclusionNames(), records);
}

void ExclusionStoreTest::createWritesTheListThenTheIndex_data()
{
    QTest::addColumn<QByteArray>("indexBefore");
    QTest::addColumn<QByteArray>("indexAfter");
    QTest::newRow("empty index") << QByteArray() << QByteArray("Sales\n");
    QTest::newRow("after another list") << QByteArray("Old\n") << QByteArray("Old\nSales\n");
    // A hand edit that lost the last line end does not glue the names together.
    QTest::newRow("index without last line end") << QByteArray("Old") << QByteArray("Old\nSales\n");
}

void ExclusionStoreTest::createWritesTheListThenTheIndex()
{
    QFETCH(QByteArray, indexBefore);
    QFETCH(QByteArray, indexAfter);
    writeFile(Exclusion_Index_Path, indexBefore);
    QVERIFY(corvane::createExclusionList("Sales", {"0044123", "5551234"}));
    QCOMPARE(contentOf(Exclusion_Index_Path), indexAfter);
    QCOMPARE(contentOf(listPath("Sales")), QByteArray("0044123\n5551234\n"));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray());
}

void ExclusionStoreTest::failedListFileLeavesTheIndexAlone()
{
    writeFile(Exclusion_Index_Path, "Old\n");
    QVERIFY(QDir().mkdir(listPath("Sales"))); // nothing can be written there
    QVERIFY(!corvane::createExclusionList("Sales", {"111"}));
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("Old\n"));
}

void ExclusionStoreTest::rewriteTouchesOnlyTheList()
{
    writeFile(Exclusion_Index_Path, "Sales\n");
    writeFile(Applied_Exclusion_Path, "Sales\n");
    writeFile(listPath("Sales"), "111\r\n222\n");
    QVERIFY(corvane::rewriteExclusionList("Sales", {"222", "333"}));
    QCOMPARE(contentOf(listPath("Sales")), QByteArray("222\n333\n"));
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("Sales\n"));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("Sales\n"));
}

void ExclusionStoreTest::openForUpdateCreatesNothing()
{
    // A cancelled update must leave a missing list missing: an empty file
    // would pass for a usable list that excludes nobody.
    QVERIFY(corvane::openExclusionListForUpdate("Gone"));
    QVERIFY(!QFileInfo::exists(listPath("Gone")));
    QVERIFY(corvane::readExclusionList("Gone").readable);
    QVERIFY(corvane::readExclusionList("Gone").numbers.isEmpty());
    writeFile(listPath("Kept"), "111\n");
    QVERIFY(corvane::openExclusionListForUpdate("Kept"));
    QCOMPARE(contentOf(listPath("Kept")), QByteArray("111\n"));
    QVERIFY(QDir().mkdir(listPath("Folder")));
    QVERIFY(!corvane::openExclusionListForUpdate("Folder"));

    writeFile(listPath("Bad"), "111\n2\xfe" "2\n333\n");
    const corvane::ExclusionListContent bad = corvane::readExclusionList("Bad");
    QVERIFY(bad.readable);
    QCOMPARE(bad.numbers, (QStringList{"111", "333"}));
    QCOMPARE(bad.unreadableLines, 1);
    QVERIFY(!corvane::readExclusionList("Folder").readable);
}

void ExclusionStoreTest::deleteRemovesFromIndexAppliedAndFolder()
{
    writeFile(Exclusion_Index_Path, "A\nB\nC\n");
    // The applied file as it is on disk; a hand-saved line end and a line that
    // cannot be read stay as they are.
    writeFile(Applied_Exclusion_Path, "B\r\nC\r\n\xff\n");
    for (const char *name : {"A", "B", "C"})
        writeFile(listPath(name), "111\n");
    const corvane::ExclusionDeletion done = corvane::deleteExclusionLists({"B"}, {"A", "C"});
    QVERIFY(done.indexWritten);
    QVERIFY(done.appliedWritten);
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\nC\n"));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("C\r\n\xff\n"));
    QVERIFY(!QFile::exists(listPath("B")));
    QVERIFY(QFile::exists(listPath("A")));
    QVERIFY(QFile::exists(listPath("C")));

    // A list file that is already gone is no failure.
    const corvane::ExclusionDeletion again = corvane::deleteExclusionLists({"B", "C"}, {"A"});
    QVERIFY(again.indexWritten && again.appliedWritten);
    QCOMPARE(contentOf(Exclusion_Index_Path), QByteArray("A\n"));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("\xff\n"));
}

void ExclusionStoreTest::saveAppliedWritesTheNames()
{
    writeFile(Applied_Exclusion_Path, "Old\r\n");
    QVERIFY(corvane::saveAppliedExclusionLists({"Vip", "Sales team"}));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray("Vip\nSales team\n"));
    QVERIFY(corvane::saveAppliedExclusionLists({}));
    QCOMPARE(contentOf(Applied_Exclusion_Path), QByteArray());
    QVERIFY(QFile::remove(Applied_Exclusion_Path));
    QVERIFY(QDir().mkdir(Applied_Exclusion_Path));
    QVERIFY(!corvane::saveAppliedExclusionLists({"Vip"}));
}

void ExclusionStoreTest::numbersInForce_data()
{
    QTest::addColumn<QByteArray>("applied");
    QTest::addColumn<Files>("lists");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QStringList>("unusable");

    QTest::newRow("two lists, a shared number twice")
        << QByteArray("Sales team\nVip\n") << Files{{"Sales team", " 111 \r\n222\n\n333"}, {"Vip", "222\n444\n"}}
        << QStringList{"111", "222", "333", "222", "444"} << QStringList{};
    // Saved by an ordinary editor: every applied name ends in "\r" or a blank.
    QTest::newRow("CRLF applied file") << QByteArray("Sales\r\nVip \r\n") << Files{{"Sales", "111\n"}, {"Vip", "222\n"}}
                                       << QStringList{"111", "222"} << QStringList{};
    QTest::newRow("numbers as people write them")
        << QByteArray("Sales\n") << Files{{"Sales", "+5551002\n555-1002\n+44 (0)20 7946 0000\n+44123\n"}}
        << QStringList{"005551002", "5551002", "00442079460000", "0044123"} << QStringList{};
    // Saved with CR-only line ends, or several numbers on a line: every number counts.
    QTest::newRow("CR-only line ends") << QByteArray("Sales\n") << Files{{"Sales", "111\r222\r333"}}
                                       << QStringList{"111", "222", "333"} << QStringList{};
    QTest::newRow("two numbers on a line") << QByteArray("Sales\n") << Files{{"Sales", "5551002 5551003\n"}}
                                           << QStringList{"5551002, 5551003"} << QStringList{};
    QTest::newRow("one invalid byte costs one line")
        << QByteArray("Sales\n") << Files{{"Sales", "111\n22\xe9\n333\n"}} << QStringList{"111", "333"}
        << QStringList{"\"Sales\": 1 of its lines are not numbers or cannot be read."};
    QTest::newRow("lines that are no number")
        << QByteArray("Sales\n") << Files{{"Sales", "111\nJohn\n12+34\n123456789012345678901\n"}}
        << QStringList{"111"} << QStringList{"\"Sales\": 3 of its lines are not numbers or cannot be read."};
    QTest::newRow("missing list file") << QByteArray("Gone\nVip\n") << Files{{"Vip", "222\n"}} << QStringList{"222"}
                                       << QStringList{"\"Gone\": its list file is missing."};
    QTest::newRow("line naming a path") << QByteArray("../SentItem\n") << Files{} << QStringList{}
                                        << QStringList{"\"../SentItem\" names no exclusion list."};
    QTest::newRow("unreadable applied line") << QByteArray("Sa\xffles\nVip\n") << Files{{"Vip", "222\n"}}
                                             << QStringList{"222"}
                                             << QStringList{"1 lines of the file of applied exclusion lists cannot be read."};
    QTest::newRow("nothing applied") << QByteArray() << Files{{"Vip", "222\n"}} << QStringList{} << QStringList{};
    // Applied, yet it excludes nobody: most likely emptied by mistake.
    QTest::newRow("an empty list is named") << QByteArray("Empty\nVip\n") << Files{{"Empty", ""}, {"Vip", "222\n"}}
                                            << QStringList{"222"} << QStringList{"\"Empty\": it holds no numbers."};
    QTest::newRow("a list of blank lines is named") << QByteArray("Blank\n") << Files{{"Blank", " \r\n\n"}}
                                                    << QStringList{} << QStringList{"\"Blank\": it holds no numbers."};
}

void ExclusionStoreTest::numbersInForce()
{
    QFETCH(QByteArray, applied);
    QFETCH(Files, lists);
    QFETCH(QStringList, numbers);
    QFETCH(QStringList, unusable);
    writeFile(Applied_Exclusion_Path, applied);
    for (auto it = lists.cbegin(); it != lists.cend(); ++it)
        writeFile(listPath(it.key()), it.value());
    const corvane::ExclusionNumbers inForce = corvane::readAppliedExclusionNumbers();
    QCOMPARE(inForce.numbers(), numbers);
    QCOMPARE(inForce.unusableLists(), unusable);
    for (const QString &line : numbers) {
        QVERIFY(inForce.Check_Exclusion_Number(line));
        // Every number the line holds is kept out on its own.
        for (const QString &number : corvane::numbersInLine(line))
            QVERIFY2(inForce.Check_Exclusion_Number(number), qPrintable(number));
    }
}

void ExclusionStoreTest::appliedLineCannotNameAFileOutsideTheFolder_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("path");
    QTest::newRow("list name") << "Sales" << "Sales.KOLT";
    QTest::newRow("blanks and carriage return trimmed") << " Sales\r" << "Sales.KOLT";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("parent folder") << "../SentItem" << "";
    QTest::newRow("absolute") << "/etc/passwd" << "";
    QTest::newRow("NUL") << QString("a") + QChar(0) + "b" << "";
}

void ExclusionStoreTest::appliedLineCannotNameAFileOutsideTheFolder()
{
    QFETCH(QString, line);
    QFETCH(QString, path);
    const QString expected = path.isEmpty() ? QString() : Exclusion_Folder_Path + '/' + path;
    QCOMPARE(corvane::exclusionListFilePath(line), expected);
}

void ExclusionStoreTest::nameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    const QString empty = corvane::texts::kEnterListName, invalid = corvane::texts::kInvalidListName,
                  another = corvane::texts::kAnotherListName, exists = corvane::texts::kListNameExists;
    QTest::newRow("empty") << "" << empty;
    QTest::newRow("slash") << "a/b" << invalid;
    QTest::newRow("question mark") << "x?y" << invalid;
    QTest::newRow("every forbidden character") << "a\\:*\"<>|" << invalid;
    QTest::newRow("index name") << "ExListIndex" << another;
    QTest::newRow("index name in other case") << "exlistindex" << another;
    QTest::newRow("existing") << "Sales" << exists;
    QTest::newRow("existing in other case") << "SALES" << exists;
    QTest::newRow("new") << "Sales team" << "";
    QTest::newRow("50 characters") << QString(50, 'n') << "";
}

void ExclusionStoreTest::nameRule()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QCOMPARE(corvane::exclusionListNameRefusal(name, {"Vip", "Sales"}), message);
}

void ExclusionStoreTest::numberRule_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    const QString invalid = "Please enter a valid phone number.";
    QTest::newRow("plus and dashes") << "+44-20-7946" << "0044207946" << "";
    QTest::newRow("blanks around") << "  5551234 " << "5551234" << "";
    QTest::newRow("spaces inside, possible") << "+44 20 7946 0000" << "00442079460000" << "";
    QTest::newRow("spaces inside, too short") << "+44 20 7946" << "" << invalid;
    QTest::newRow("two numbers") << "5551002 5551003" << "" << invalid;
    QTest::newRow("listed in another form") << "0044-123" << "" << "Entered number already exists.";
    QTest::newRow("empty") << " - " << "" << invalid;
    QTest::newRow("20 digits") << QString(20, '9') << QString(20, '9') << "";
    QTest::newRow("plus and 19 digits") << "+" + QString(19, '9') << "" << invalid;
    QTest::newRow("21 digits") << QString(21, '9') << "" << invalid;
    QTest::newRow("plus inside") << "12+34" << "" << invalid;
    QTest::newRow("letter") << "555a" << "" << invalid;
    QTest::newRow("already listed") << "+44123" << "" << "Entered number already exists.";
}

void ExclusionStoreTest::numberRule()
{
    QFETCH(QString, typed);
    QFETCH(QString, number);
    QFETCH(QString, message);
    QString stored;
    const auto listed = [](const QString &n) { return n == QLatin1String("0044123"); };
    QCOMPARE(corvane::exclusionNumberRefusal(typed, listed, &stored), message);
    QCOMPARE(stored, number);
}

void ExclusionStoreTest::numberFile_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("rtf");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("text") << QByteArray("0044123\r\n+44123\n12-34\nabc\n{555}\n0044999\n") << false
                          << QStringList{"0044123", "1234", "555"};
    QTest::newRow("not valid UTF-8") << QByteArray("111\n\xff\n222\n") << false << QStringList{};
    QTest::newRow("RTF") << QByteArray("{\\rtf1\\ansi 0044123\\par +44124\\par 44-125}") << true
                         << QStringList{"0044123", "0044124", "44125"};
}

void ExclusionStoreTest::numberFile()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, rtf);
    QFETCH(QStringList, numbers);
    // 0044999 is in the list already.
    const auto listed = [](const QString &n) { return n == QLatin1String("0044999"); };
    QCOMPARE(corvane::exclusionNumbersFromFile(content, rtf, listed), numbers);
}

void ExclusionStoreTest::numberFileReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QList<int>>("unreadable");
    QTest::addColumn<QString>("note");
    QTest::newRow("all read") << "n.txt" << QByteArray("111\r\n222\n") << QStringList{"111", "222"} << QList<int>{}
                              << "";
    QTest::newRow("one invalid byte") << "n.txt" << QByteArray("111\n\xff\n222\n") << QStringList{"111", "222"}
                                      << QList<int>{2}
                                      << "Line 2 of n.txt is not UTF-8 text and could not be read; the other lines "
                                         "were read.";
    // Line ends of every kind count lines alike.
    QTest::newRow("CR and CRLF line ends") << "n.txt" << QByteArray("111\r\xe9\r\n222\r\xe8\n333")
                                           << QStringList{"111", "222", "333"} << QList<int>{2, 4}
                                           << "2 lines of n.txt are not UTF-8 text and could not be read (lines 2, "
                                              "4); the other lines were read.";
    QTest::newRow("many lines listed in part") << "n.txt" << QByteArray("\xff\n").repeated(12)
                                               << QStringList{} << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                                               << "12 lines of n.txt are not UTF-8 text and could not be read (lines 1, "
                                                  "2, 3, 4, 5, 6, 7, 8, 9, 10, ...); the other lines were read.";
    // RTF carries its own code page: its bytes go to the RTF reader as they are.
    QTest::newRow("RTF") << "n.rtf" << QByteArray("{\\rtf1\\ansi 111\\par \xe9\\par 222}")
                         << QStringList{"111", "222"} << QList<int>{} << "";
}

void ExclusionStoreTest::numberFileReading()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, numbers);
    QFETCH(QList<int>, unreadable);
    QFETCH(QString, note);
    const QString path = m_dir->filePath(name);
    writeFile(path, content);
    const corvane::ExclusionNumberFile file = corvane::readExclusionNumberFile(path, {});
    QCOMPARE(file.error, QString());
    QCOMPARE(file.numbers, numbers);
    QCOMPARE(file.unreadableLines, unreadable);
    QCOMPARE(corvane::exclusionNumberFileNote(file, path), note);
}

QTEST_GUILESS_MAIN(ExclusionStoreTest)
#include "tst_exclusion_store.moc"
