// The help window: where it finds the user guide, and what it says when
// there is none or nothing opens it.

#include "app/HelpLocations.h"
#include "app/Help_Support.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

class HelpTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lookupOrder_data();
    void lookupOrder();
    void viewerRefuses();
    void builtInFolders();

private:
    void pressLink(Help_Support &help);
    QString folder(const QString &name) const { return m_dir->filePath(name); }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<RecordingOpener> m_opener;
};

void HelpTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    for (const char *name : {"resources", "installed", "build"})
        QVERIFY(QDir().mkpath(folder(QLatin1String(name))));
    corvane::setHelpFolders({folder(QStringLiteral("installed")), folder(QStringLiteral("build"))});
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_opener = std::make_unique<RecordingOpener>();
}

void HelpTest::cleanup()
{
    m_opener.reset();
    m_prompter.reset();
    corvane::resetHelpFolders();
    m_dir.reset();
}

void HelpTest::pressLink(Help_Support &help)
{
    auto *link = help.findChild<QPushButton *>(QStringLiteral("_Help_File_Label"));
    QVERIFY(link);
    QTest::mouseClick(link, Qt::LeftButton);
}

void HelpTest::lookupOrder_data()
{
    QTest::addColumn<QStringList>("holding"); // the folders that hold a Help.pdf
    QTest::addColumn<QString>("opened");      // the folder whose guide opens; empty: none
    QTest::newRow("all three: resource folder first") << QStringList{"resources", "installed", "build"}
                                                      << "resources";
    QTest::newRow("installed before build") << QStringList{"installed", "build"} << "installed";
    QTest::newRow("build tree last") << QStringList{"build"} << "build";
    QTest::newRow("none") << QStringList{} << "";
}

void HelpTest::lookupOrder()
{
    QFETCH(QStringList, holding);
    QFETCH(QString, opened);
    for (const QString &name : holding) {
        QFile guide(folder(name) + QStringLiteral("/Help.pdf"));
        QVERIFY(guide.open(QIODevice::WriteOnly));
    }
    // A folder with the name as a sub-folder does not count as a guide.
    QVERIFY(QDir().mkpath(folder(QStringLiteral("resources")) + QStringLiteral("/Help.pdf.d")));

    Help_Support help(folder(QStringLiteral("resources")));
    pressLink(help);
    if (opened.isEmpty()) {
        QCOMPARE(m_opener->opened, QStringList());
        QCOMPARE(m_prompter->messages(), QStringList{"\nHelp file does not exist!"});
    } else {
        QCOMPARE(m_opener->opened, QStringList{folder(opened) + QStringLiteral("/Help.pdf")});
        QCOMPARE(m_prompter->messages(), QStringList());
    }
}

void HelpTest::viewerRefuses()
{
    QFile guide(folder(QStringLiteral("build/Help.pdf")));
    QVERIFY(guide.open(QIODevice::WriteOnly));
    m_opener->succeeds = false;
    Help_Support help(folder(QStringLiteral("resources")));
    pressLink(help);
    QCOMPARE(m_opener->opened.size(), 1);
    // Where the guide is, so that it can be opened by hand.
    QCOMPARE(m_prompter->messages(),
             QStringList{"\nThe help file could not be opened: no application for PDF files answered.\n\n"
                         "The file is at:\n" + guide.fileName()});
}

void HelpTest::builtInFolders()
{
    corvane::resetHelpFolders();
    const QStringList folders = corvane::helpSearchFolders(folder(QStringLiteral("resources")));
    QCOMPARE(folders.size(), 3);
    QCOMPARE(folders.at(0), folder(QStringLiteral("resources")));
    QCOMPARE(folders.at(1),
             QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/corvane")));
    // The build tree's own guide, made by the build, is what a program run from there opens.
    QCOMPARE(folders.at(2), QStringLiteral(CORVANE_BUILT_HELP_DIR));
    Help_Support help(folder(QStringLiteral("resources")));
    QCOMPARE(help.helpFilePath(), QStringLiteral(CORVANE_BUILT_HELP_DIR "/Help.pdf"));
    pressLink(help);
    QCOMPARE(m_opener->opened, QStringList{QStringLiteral(CORVANE_BUILT_HELP_DIR "/Help.pdf")});
}

QTEST_MAIN(HelpTest)
#include "tst_help.moc"
