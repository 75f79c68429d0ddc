#include "core/DataFolder.h"
#include "support/FileContent.h"
#include "support/FileMode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

class UmaskGuard
{
public:
    explicit UmaskGuard(mode_t mask) : m_old(::umask(mask)) {}
    ~UmaskGuard() { ::umask(m_old); }

private:
    mode_t m_old;
};

QStringList storeFiles()
{
    return {Sent_Item_Path, Templates_Path, Applied_Exclusion_Path, Exclusion_Index_Path};
}

} // namespace

class DataFolderTest : public QObject
{
    Q_OBJECT

private slots:
    void resolve_data();
    void resolve();
    void pathsAreBuiltFromTheResourceFolder_data();
    void pathsAreBuiltFromTheResourceFolder();
    void firstStartCreatesUserOnlyFolderAndEmptyFiles_data();
    void firstStartCreatesUserOnlyFolderAndEmptyFiles();
    void existingFilesAreNeverTouched();
    void startUpTightensAnExistingFolder();
    void startUpNeverWidens();
    void deletedTemplatesFileIsRecreatedEmpty();
    void aFailedStepDoesNotStopTheNext();
    void resourceFolderCreation();
};

void DataFolderTest::resolve_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("expected");

    const QString platform = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QTest::newRow("option") << QStringList{"corvane", "--resource-dir", "/opt/res"} << "" << "/opt/res";
    QTest::newRow("option with =") << QStringList{"corvane", "--resource-dir=/opt/res"} << "" << "/opt/res";
    QTest::newRow("option beats environment") << QStringList{"corvane", "--resource-dir", "/opt/a"} << "/opt/b"
                                              << "/opt/a";
    QTest::newRow("environment") << QStringList{"corvane"} << "/opt/b" << "/opt/b";
    QTest::newRow("option without value falls through") << QStringList{"corvane", "--resource-dir"} << "/opt/b"
                                                        << "/opt/b";
    QTest::newRow("program name is not an option") << QStringList{"--resource-dir", "/x"} << "" << platform;
    QTest::newRow("platform folder") << QStringList{"corvane"} << "" << platform;
}

void DataFolderTest::resolve()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, expected);
    if (environment.isEmpty())
        qunsetenv("CORVANE_RESOURCE_DIR");
    else
        qputenv("CORVANE_RESOURCE_DIR", environment.toUtf8());
    QCOMPARE(corvane::resolveResourcePath(arguments), expected);
    qunsetenv("CORVANE_RESOURCE_DIR");
}

void DataFolderTest::pathsAreBuiltFromTheResourceFolder_data()
{
    QTest::addColumn<QString>("resource");
    QTest::newRow("plain") << "/r";
    QTest::newRow("trailing separator") << "/r/";
}

void DataFolderTest::pathsAreBuiltFromTheResourceFolder()
{
    QFETCH(QString, resource);
    corvane::setStorePaths(resource);
    QCOMPARE(Resource_Path, resource);
    QCOMPARE(Corvane_Data_Folder_Path, QStringLiteral("/r/CORVANE_DATA"));
    QCOMPARE(Sent_Item_Path, QStringLiteral("/r/CORVANE_DATA/SentItem.KOLT"));
    QCOMPARE(Templates_Path, QStringLiteral("/r/CORVANE_DATA/Templates.KOLT"));
    QCOMPARE(Applied_Exclusion_Path, QStringLiteral("/r/CORVANE_DATA/AppExclusion.KOLT"));
    QCOMPARE(Exclusion_Folder_Path, QStringLiteral("/r/CORVANE_DATA/Exclusion"));
    QCOMPARE(Exclusion_Index_Path, QStringLiteral("/r/CORVANE_DATA/Exclusion/ExListIndex.KOLT"));
}

void DataFolderTest::firstStartCreatesUserOnlyFolderAndEmptyFiles_data()
{
    // The modes must not follow the umask: one that lets everything through,
    // one that would even take the owner's write permission away.
    QTest::addColumn<int>("mask");
    QTest::newRow("umask 000") << 0;
    QTest::newRow("umask 277") << 0277;
}

void DataFolderTest::firstStartCreatesUserOnlyFolderAndEmptyFiles()
{
    QFETCH(int, mask);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const UmaskGuard guard{static_cast<mode_t>(mask)};
    const QString resource = tmp.path() + "/a/b/Resources";
    QVERIFY(corvane::createResourceFolder(resource));
    QCOMPARE(fileMode(tmp.path() + "/a"), 0700);
    QCOMPARE(fileMode(resource), 0700);

    corvane::setStorePaths(resource);
    Check_Path_And_Create_Files();
    QCOMPARE(fileMode(Corvane_Data_Folder_Path), 0700);
    QCOMPARE(fileMode(Exclusion_Folder_Path), 0700);
    for (const QString &file : storeFiles()) {
        QVERIFY2(QFileInfo(file).isFile(), qPrintable(file));
        QCOMPARE(fileMode(file), 0600);
        QCOMPARE(QFileInfo(file).size(), 0);
    }
}

void DataFolderTest::existingFilesAreNeverTouched()
{
    QTemporaryDir tmp;
    corvane::setStorePaths(tmp.path());
    Check_Path_And_Create_Files();
    QHash<QString, QByteArray> before;
    for (const QString &file : storeFiles()) {
        before[file] = QFileInfo(file).fileName().toUtf8() + "\nkept\n";
        writeFile(file, before[file]);
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    }
    Check_Path_And_Create_Files();
    for (const QString &file : storeFiles()) {
        QCOMPARE(contentOf(file), before[file]);
        QCOMPARE(fileMode(file), 0640);
    }
}

void DataFolderTest::startUpTightensAnExistingFolder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    corvane::setStorePaths(dir.path());
    QTemporaryDir elsewhere; // a user's own file, linked into the folder
    const QString outside = elsewhere.filePath(QStringLiteral("kept.txt"));
    {
        const UmaskGuard open(0);
        QVERIFY(QDir().mkpath(Exclusion_Folder_Path));
        ::chmod(QFile::encodeName(Corvane_Data_Folder_Path).constData(), 0777);
        ::chmod(QFile::encodeName(Exclusion_Folder_Path).constData(), 0777);
        for (const QString &path : storeFiles() + QStringList{Exclusion_Folder_Path + "/Sales.KOLT", outside}) {
            writeFile(path, "555\n");
            ::chmod(QFile::encodeName(path).constData(), 0666);
        }
    }
    QVERIFY(QFile::link(outside, Corvane_Data_Folder_Path + "/Linked.KOLT"));

    corvane::tightenDataFolder();
    Check_Path_And_Create_Files();
    QCOMPARE(fileMode(Corvane_Data_Folder_Path), 0700);
    QCOMPARE(fileMode(Exclusion_Folder_Path), 0700);
    for (const QString &path : storeFiles() + QStringList{Exclusion_Folder_Path + "/Sales.KOLT"}) {
        QCOMPARE(fileMode(path), 0600);
        QCOMPARE(contentOf(path), QByteArray("555\n"));
    }
    // What a link points to is not the folder's to change.
    QCOMPARE(fileMode(outside), 0666);
}

void DataFolderTest::startUpNeverWidens()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    corvane::setStorePaths(dir.path());
    Check_Path_And_Create_Files();
    ::chmod(QFile::encodeName(Templates_Path).constData(), 0444);
    ::chmod(QFile::encodeName(Sent_Item_Path).constData(), 0750);
    ::chmod(QFile::encodeName(Exclusion_Folder_Path).constData(), 0550);
    ::chmod(QFile::encodeName(Corvane_Data_Folder_Path).constData(), 0500);

    corvane::tightenDataFolder();
    const int dataFolder = fileMode(Corvane_Data_Folder_Path);
    const int exclusionFolder = fileMode(Exclusion_Folder_Path);
    // So that the folder can be cleaned up.
    for (const QString &folder : {Corvane_Data_Folder_Path, Exclusion_Folder_Path})
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    QCOMPARE(dataFolder, 0500);
    QCOMPARE(exclusionFolder, 0500);
    QCOMPARE(fileMode(Templates_Path), 0400);
    QCOMPARE(fileMode(Sent_Item_Path), 0600);
}

void DataFolderTest::deletedTemplatesFileIsRecreatedEmpty()
{
    QTemporaryDir tmp;
    corvane::setStorePaths(tmp.path());
    Check_Path_And_Create_Files();
    writeFile(Sent_Item_Path, "record\n");
    writeFile(Templates_Path, "old template\n");
    QVERIFY(QFile::remove(Templates_Path));

    Check_Path_And_Create_Files();
    QVERIFY(QFileInfo(Templates_Path).isFile());
    QCOMPARE(contentOf(Templates_Path), QByteArray());
    QCOMPARE(fileMode(Templates_Path), 0600);
    QCOMPARE(contentOf(Sent_Item_Path), QByteArray("record\n"));
}

void DataFolderTest::aFailedStepDoesNotStopTheNext()
{
    QTemporaryDir tmp;
    corvane::setStorePaths(tmp.path());
    QVERIFY(corvane::createResourceFolder(Corvane_Data_Folder_Path));
    // A folder where the sent-items file belongs, and a file where the exclusion folder belongs.
    QVERIFY(QDir().mkdir(Sent_Item_Path));
    writeFile(Exclusion_Folder_Path, "not a folder");

    Check_Path_And_Create_Files();
    QVERIFY(QFileInfo(Sent_Item_Path).isDir());
    QVERIFY(QFileInfo(Templates_Path).isFile());
    QVERIFY(QFileInfo(Applied_Exclusion_Path).isFile());
    QCOMPARE(contentOf(Exclusion_Folder_Path), QByteArray("not a folder"));
    QVERIFY(!QFileInfo::exists(Exclusion_Index_Path));
}

void DataFolderTest::resourceFolderCreation()
{
    QTemporaryDir tmp;
    QVERIFY(corvane::createResourceFolder(tmp.path()));  // an existing folder is fine
    QCOMPARE(fileMode(tmp.path()), 0700);           // QTemporaryDir's own, unchanged

    QVERIFY(QFile::setPermissions(tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                  | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(corvane::createResourceFolder(tmp.path()));
    QCOMPARE(fileMode(tmp.path()), 0750);  // an existing folder keeps its modes

    writeFile(tmp.path() + "/file", "x");
    QVERIFY(!corvane::createResourceFolder(tmp.path() + "/file"));
    QVERIFY(!corvane::createResourceFolder(tmp.path() + "/file/below"));
    QVERIFY(!corvane::createResourceFolder(QString()));
}

QTEST_GUILESS_MAIN(DataFolderTest)
#include "tst_data_folder.moc"
