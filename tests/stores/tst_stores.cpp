#include "core/DataFolder.h"
#include "stores/SentItemStore.h"
#include "stores/StoreFile.h"
#include "stores/TemplateStore.h"
#include "support/FileContent.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return mode_t(-1);
    return st.st_mode & 07777;
}

} // namespace

class StoresTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void sentRecordLayout_data();
    void sentRecordLayout();
    void sentRecordsAreAppendedOneByOne();
    void sentRecordRecreatesADeletedFile();
    void unwritableSentFileDropsTheRecord();

    void templateAppend_data();
    void templateAppend();
    void duplicateTemplateReadsTheFileAnew();
    void duplicateTemplateOnUnreadableFile_data();
    void duplicateTemplateOnUnreadableFile();


private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

void StoresTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    corvane::setStorePaths(m_dir->path());
}

void StoresTest::sentRecordLayout_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << "5551234" << "Hi" << "01/02/2013" << QByteArray("\a5551234\vHi\a01/02/2013\v\n");
    QTest::newRow("line feeds escaped, carriage return and tab kept")
        << "5551234" << "one\ntwo\r\n\tthree" << "05/03/2024"
        << QByteArray("\a5551234\vone|AP*|DX/two\r|AP*|DX/\tthree\a05/03/2024\v\n");
    QTest::newRow("empty message") << "00441234" << "" << "31/12/1999" << QByteArray("\a00441234\v\a31/12/1999\v\n");
    // Written as UTF-8, not in any 8-bit code page.
    QTest::newRow("non-latin text") << "111" << QString::fromUtf8("Grüße €") << "01/01/2020"
                                    << QByteArray("\a111\vGr\xc3\xbc\xc3\x9f\x65 \xe2\x82\xac\a01/01/2020\v\n");
}

void StoresTest::sentRecordLayout()
{
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(QString, date);
    QFETCH(QByteArray, expected);
    QCOMPARE(corvane::sentRecordLine(number, message, date).toUtf8(), expected);
    QVERIFY(corvane::appendSentRecord(number, message, date));
    QCOMPARE(contentOf(Sent_Item_Path), expected);
}

void StoresTest::sentRecordsAreAppendedOneByOne()
{
    QVERIFY(corvane::appendSentRecord("111", "first", "01/02/2013"));
    QCOMPARE(contentOf(Sent_Item_Path), QByteArray("\a111\vfirst\a01/02/2013\v\n"));
    QVERIFY(corvane::appendSentRecord("222", "second", "01/02/2013"));
    QCOMPARE(contentOf(Sent_Item_Path),
             QByteArray("\a111\vfirst\a01/02/2013\v\n\a222\vsecond\a01/02/2013\v\n"));
    QCOMPARE(modeOf(Sent_Item_Path), mode_t(0600));
}

void StoresTest::sentRecordRecreatesADeletedFile()
{
    QVERIFY(corvane::appendSentRecord("111", "first", "01/02/2013"));
    QVERIFY(QDir(Corvane_Data_Folder_Path).removeRecursively());
    QVERIFY(corvane::appendSentRecord("222", "again", "01/02/2013"));
    QCOMPARE(contentOf(Sent_Item_Path), QByteArray("\a222\vagain\a01/02/2013\v\n"));
    // The rest of the data folder came back as well.
    QVERIFY(QFile::exists(Templates_Path));
    QVERIFY(QFile::exists(Exclusion_Index_Path));
}

void StoresTest::unwritableSentFileDropsTheRecord()
{
    Check_Path_And_Create_Files();
    QVERIFY(QFile::remove(Sent_Item_Path));
    QVERIFY(QDir().mkdir(Sent_Item_Path)); // a folder in the file's place
    QVERIFY(!corvane::appendSentRecord("111", "lost", "01/02/2013"));
}

void StoresTest::templateAppend_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new message added once")
        << QByteArray() << QStringList{"Hello", "Hello"} << QByteArray("Hello\n");
    QTest::newRow("already in the file") << QByteArray("Other\nHello\n") << QStringList{"Hello"}
                                         << QByteArray("Other\nHello\n");
    QTest::newRow("line feeds escaped and recognised again")
        << QByteArray() << QStringList{"two\nlines", "two\nlines"} << QByteArray("two|AP*|DX/lines\n");
    QTest::newRow("stored untrimmed, compared untrimmed")
        << QByteArray("Hi\n") << QStringList{" Hi "} << QByteArray("Hi\n Hi \n");
    QTest::newRow("comparison is case-sensitive") << QByteArray("hi\n") << QStringList{"Hi"}
                                                  << QByteArray("hi\nHi\n");
    QTest::newRow("blank messages are not templates")
        << QByteArray() << QStringList{"", "  \n\t"} << QByteArray();
    QTest::newRow("a longer message is cut before comparing")
        << QByteArray() << QStringList{QString(1700, 'a'), QString(1600, 'a')}
        << QByteArray(1600, 'a') + '\n';
}

void StoresTest::templateAppend()
{
    QFETCH(QByteArray, before);
    QFETCH(QStringList, messages);
    QFETCH(QByteArray, after);
    Check_Path_And_Create_Files();
    writeFile(Templates_Path, before);
    for (const QString &message : messages)
        corvane::appendTemplateIfNew(message);
    QCOMPARE(contentOf(Templates_Path), after);
}

void StoresTest::duplicateTemplateReadsTheFileAnew()
{
    Check_Path_And_Create_Files();
    QVERIFY(!Check_Duplicate_Template("Hello"));
    writeFile(Templates_Path, "First\nHello|AP*|DX/there\n");
    QVERIFY(Check_Duplicate_Template("Hello\nthere"));
    QVERIFY(!Check_Duplicate_Template("Hello|AP*|DX/there"));
    QVERIFY(!Check_Duplicate_Template(""));
    writeFile(Templates_Path, "First\n");
    QVERIFY(!Check_Duplicate_Template("Hello\nthere"));
}

void StoresTest::duplicateTemplateOnUnreadableFile_data()
{
    QTest::addColumn<bool>("remove");
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << true << QByteArray();
    QTest::newRow("not UTF-8") << false << QByteArray("Hello\n\xff\xfe\n");
}

void StoresTest::duplicateTemplateOnUnreadableFile()
{
    QFETCH(bool, remove);
    QFETCH(QByteArray, content);
    Check_Path_And_Create_Files();
    if (remove)
        QVERIFY(QFile::remove(Templates_Path));
    else
        writeFile(Templates_Path, content);
    QVERIFY(!Check_Duplicate_Template("Hello"));
}

QTEST_GUILESS_MAIN(StoresTest)
#include "tst_stores.moc"
