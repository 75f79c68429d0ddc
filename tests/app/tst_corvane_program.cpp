// The corvane program itself: its options, its data folder and its picture.

#include "support/FileMode.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class CorvaneProgramTest : public QObject
{
    Q_OBJECT

private slots:
    void freshResourceFolderAndPicture_data();
    void freshResourceFolderAndPicture();
};

void CorvaneProgramTest::freshResourceFolderAndPicture_data()
{
    QTest::addColumn<bool>("joined");
    QTest::newRow("--resource-dir DIR") << false;
    QTest::newRow("--resource-dir=DIR") << true;
}

void CorvaneProgramTest::freshResourceFolderAndPicture()
{
    QFETCH(bool, joined);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString resources = dir.filePath(QStringLiteral("deep/Resources"));
    const QString picture = dir.filePath(QStringLiteral("window.png"));

    QStringList arguments;
    if (joined)
        arguments << QStringLiteral("--resource-dir=") + resources;
    else
        arguments << QStringLiteral("--resource-dir") << resources;
    arguments << QStringLiteral("--screenshot") << picture;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("CORVANE_RESOURCE_DIR"));
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(CORVANE_PROGRAM), arguments);
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);

    const QString data = resources + QStringLiteral("/CORVANE_DATA");
    QCOMPARE(fileMode(resources), 0700);
    QCOMPARE(fileMode(data), 0700);
    QCOMPARE(fileMode(data + QStringLiteral("/Exclusion")), 0700);
    for (const char *file : {"SentItem.KOLT", "Templates.KOLT", "AppExclusion.KOLT", "Exclusion/ExListIndex.KOLT"})
        QCOMPARE(fileMode(data + QLatin1Char('/') + QLatin1String(file)), 0600);

    const QImage image(picture);
    QVERIFY(!image.isNull());
    QVERIFY(image.width() >= 800 && image.height() >= 500);
}

QTEST_GUILESS_MAIN(CorvaneProgramTest)
#include "tst_corvane_program.moc"
