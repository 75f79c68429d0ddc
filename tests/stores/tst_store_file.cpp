#include "core/DataFolder.h"
#include "stores/StoreFile.h"
#include "support/FileContent.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

class StoreFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void linesAreDecodedOneByOne();
    void appendStartsOnALineOfItsOwn_data();
    void appendStartsOnALineOfItsOwn();
    void somethingOtherThanAFileIsRefusedAtOnce_data();
    void somethingOtherThanAFileIsRefusedAtOnce();
    void symbolicLinkIsFollowedAndKept();
    void rewriteSeesTheFileAsItStandsAndReplacesItWhole();
    void failedRewriteLeavesTheOldFile();
    void appendCutShortIsCutBack();
    void aHeldLockMakesOtherWritersWaitThenFail();
    void leftoverLock_data();
    void leftoverLock();
    void lockThatCannotBeMadeSaysWhy();

private:
    QString path(const QString &name) const { return QDir(Corvane_Data_Folder_Path).filePath(name); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void StoreFileTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    corvane::setStorePaths(m_dir->path());
    Check_Path_And_Create_Files();
    corvane::StoreLock::setWaitMilliseconds(10000);
}

void StoreFileTest::linesAreDecodedOneByOne()
{
    const QString file = path(QStringLiteral("lines.KOLT"));
    writeFile(file, QByteArray("one\n\xff bad\nthree"));
    corvane::StoreContent content;
    QVERIFY(corvane::readStoreFile(file, &content));
    QVERIFY(content.exists);
    QCOMPARE(content.lines.size(), 3);
    QCOMPARE(content.unreadableLines(), 1);
    QCOMPARE(content.lines.at(1).bytes, QByteArray("\xff bad"));
    QCOMPARE(content.readableTexts(), QStringList({QStringLiteral("one"), QStringLiteral("three")}));
    QVERIFY(!content.endsWithLineFeed);
    // The whole-text reader still refuses a file it cannot read entirely.
    QVERIFY(corvane::readUtf8File(file).isNull());

    corvane::StoreContent missing;
    QVERIFY(corvane::readStoreFile(path(QStringLiteral("none.KOLT")), &missing));
    QVERIFY(!missing.exists);
    QVERIFY(missing.lines.isEmpty());
}

void StoreFileTest::appendStartsOnALineOfItsOwn_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("empty file") << QByteArray() << QByteArray("new\n");
    QTest::newRow("ended line") << QByteArray("old\n") << QByteArray("old\nnew\n");
    QTest::newRow("cut-short line") << QByteArray("old") << QByteArray("old\nnew\n");
}

void StoreFileTest::appendStartsOnALineOfItsOwn()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    const QString file = path(QStringLiteral("append.KOLT"));
    writeFile(file, before);
    QString error;
    QVERIFY2(corvane::appendStoreLines(file, "new\n", &error), qPrintable(error));
    QCOMPARE(contentOf(file), after);
}

void StoreFileTest::somethingOtherThanAFileIsRefusedAtOnce_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("fifo") << QStringLiteral("fifo");
}

void StoreFileTest::somethingOtherThanAFileIsRefusedAtOnce()
{
    QFETCH(QString, kind);
    const QString file = path(QStringLiteral("odd.KOLT"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(file));
    else
        QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);

    // A FIFO would block a plain open for ever; each call must come back.
    QString error;
    QVERIFY(!corvane::appendStoreLines(file, "x\n", &error));
    QVERIFY2(error.contains(QLatin1String("odd.KOLT")) && error.contains(QLatin1String("not a regular file")),
             qPrintable(error));
    corvane::StoreContent content;
    error.clear();
    QVERIFY(!corvane::readStoreFile(file, &content, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!corvane::writeStoreFile(file, "x\n", &error));
    QVERIFY(!error.isEmpty());
}

void StoreFileTest::symbolicLinkIsFollowedAndKept()
{
    const QString target = m_dir->filePath(QStringLiteral("elsewhere.KOLT"));
    writeFile(target, "a\n");
    const QString link = path(QStringLiteral("linked.KOLT"));
    QVERIFY(QFile::link(target, link));

    QVERIFY(corvane::appendStoreLines(link, "b\n"));
    QCOMPARE(contentOf(target), QByteArray("a\nb\n"));
    QVERIFY(corvane::writeStoreFile(link, "c\n"));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(contentOf(target), QByteArray("c\n"));
}

void StoreFileTest::rewriteSeesTheFileAsItStandsAndReplacesItWhole()
{
    const QString file = path(QStringLiteral("rewrite.KOLT"));
    writeFile(file, "keep\n\xfe\ndrop\n");
    QVERIFY(corvane::appendStoreLines(file, "appended meanwhile\n"));
    QString error;
    const bool ok = corvane::rewriteStoreFile(
        file,
        [](const corvane::StoreContent &current) {
            QByteArray out;
            for (const corvane::StoreLine &line : current.lines) {
                if (line.bytes != "drop")
                    out += line.bytes + '\n';
            }
            return out;
        },
        &error);
    QVERIFY2(ok, qPrintable(error));
    QCOMPARE(contentOf(file), QByteArray("keep\n\xfe\nappended meanwhile\n"));
    struct stat st {};
    QCOMPARE(::stat(QFile::encodeName(file).constData(), &st), 0);
    QCOMPARE(int(st.st_mode & 0777), 0600);
}

void StoreFileTest::failedRewriteLeavesTheOldFile()
{
    if (::geteuid() == 0)
        QSKIP("root writes into a read-only folder");
    const QString folder = m_dir->filePath(QStringLiteral("locked"));
    QVERIFY(QDir().mkdir(folder));
    const QString file = QDir(folder).filePath(QStringLiteral("old.KOLT"));
    writeFile(file, "old\n");
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    QVERIFY(!corvane::writeStoreFile(file, "new\n", &error));
    QVERIFY(!error.isEmpty());
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QCOMPARE(contentOf(file), QByteArray("old\n"));
}

void StoreFileTest::aHeldLockMakesOtherWritersWaitThenFail()
{
    const QString file = path(QStringLiteral("locked.KOLT"));
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    QThread *holder = QThread::create([&] {
        corvane::StoreLock lock;
        held = lock.isLocked();
        while (!release)
            QThread::msleep(5);
    });
    holder->start();
    QTRY_VERIFY(held);

    corvane::StoreLock::setWaitMilliseconds(200);
    QString error;
    QVERIFY(!corvane::appendStoreLines(file, "x\n", &error));
    QVERIFY2(error.contains(path(QStringLiteral("Stores.lock")) + QStringLiteral(" is held by ")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(file) || contentOf(file).isEmpty());

    release = true;
    holder->wait();
    delete holder;
    QVERIFY(corvane::appendStoreLines(file, "x\n", &error));
    QCOMPARE(contentOf(file), QByteArray("x\n"));
}

void StoreFileTest::leftoverLock_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<QString>("refusal"); // empty: the lock is broken and the append goes through

    const QByteArray here = QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
        + QSysInfo::bootUniqueId() + '\n';
    const QByteArray elsewhere("otherhost\nnot-this-machine\nnot-this-boot\n");
    // A pid that is not running, or at least not as this program.
    const QByteArray gone("4194303\ncorvane-gone\n");
    const QByteArray live = QByteArray::number(QCoreApplication::applicationPid()) + '\n'
        + QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n';

    QTest::newRow("owner gone from this host") << gone + here << 0 << "";
    QTest::newRow("empty, 3 s old") << QByteArray() << 3 << "";
    QTest::newRow("foreign content, 3 s old") << QByteArray("not a lock\n") << 3 << "";
    QTest::newRow("another host, 31 s old") << gone + elsewhere << 31 << "";
    // Possibly a writer there at work, or one here writing its lock just now.
    QTest::newRow("another host, fresh") << gone + elsewhere << 0 << " is held by corvane-gone (process 4194303 on otherhost)";
    QTest::newRow("empty, fresh") << QByteArray() << 0 << " is held, and what holds it cannot be read";
    QTest::newRow("live owner here") << live + here << 0 << " is held by ";
}

void StoreFileTest::leftoverLock()
{
    QFETCH(QByteArray, content);
    QFETCH(int, ageSeconds);
    QFETCH(QString, refusal);
    const QString lockPath = path(QStringLiteral("Stores.lock"));
    writeFile(lockPath, content);
    QFile lockFile(lockPath);
    QVERIFY(lockFile.open(QIODevice::ReadWrite));
    QVERIFY(lockFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
    lockFile.close();

    // A stale lock is broken at the first look; a held one is waited for in vain.
    corvane::StoreLock::setWaitMilliseconds(50);
    const QString file = path(QStringLiteral("records.KOLT"));
    QString error;
    const bool appended = corvane::appendStoreLines(file, "x\n", &error);
    if (refusal.isEmpty()) {
        QVERIFY2(appended, qPrintable(error));
        QCOMPARE(contentOf(file), QByteArray("x\n"));
        QVERIFY(!QFileInfo::exists(lockPath));
    } else {
        QVERIFY(!appended);
        QVERIFY2(error.contains(lockPath + refusal), qPrintable(error));
        QCOMPARE(contentOf(lockPath), content);
    }
}

void StoreFileTest::lockThatCannotBeMadeSaysWhy()
{
    if (::geteuid() == 0)
        QSKIP("a folder's permissions do not bind the superuser");
    const QString file = path(QStringLiteral("records.KOLT"));
    writeFile(file, "old\n");
    QVERIFY(QFile::setPermissions(Corvane_Data_Folder_Path, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    QString error;
    const bool appended = corvane::appendStoreLines(file, "x\n", &error);
    QFile::setPermissions(Corvane_Data_Folder_Path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QVERIFY(!appended);
    QVERIFY2(error.contains(path(QStringLiteral("Stores.lock")) + QStringLiteral(" cannot be made: ")
                            + QString::fromLocal8Bit(std::strerror(EACCES))),
             qPrintable(error));
    QCOMPARE(contentOf(file), QByteArray("old\n"));
}

// A full disk in the middle of a record: the half that went would read back
// as a record of its own (a sent item with an empty message), so it goes.
void StoreFileTest::appendCutShortIsCutBack()
{
    const QString file = path(QStringLiteral("SentItem.KOLT"));
    const QByteArray before = QByteArray(1000, 'a') + '\n';
    QVERIFY(corvane::appendStoreLines(file, before));
    QString error;
    {
        const FileSizeLimit full(1500);
        QVERIFY(!corvane::appendStoreLines(file, QByteArray(1000, 'b') + '\n', &error));
    }
    QVERIFY2(error.contains(QLatin1String("SentItem.KOLT")), qPrintable(error));
    QCOMPARE(contentOf(file), before);
}

QTEST_GUILESS_MAIN(StoreFileTest)
#include "tst_store_file.moc"
