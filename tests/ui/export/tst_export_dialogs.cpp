#include "export/ExportLayouts.h"
#include "export/ExportState.h"
#include "ui/export/Export_Option.h"
#include "ui/export/ListExport.h"
#include "ui/export/Open_Export_Log.h"
#include "recipients/RecipientEntry.h"
#include "support/ModalDriver.h"
#include "support/RecordingOpener.h"
#include "support/ScriptedSaveChooser.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QPushButton>
#include <QtTest>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const QList<corvane::SentExportRecord> kSent = {{"0044123", "Hello", "05/03/2026", ""}};
const QList<corvane::TemplateExportRecord> kTemplates = {{"See you"}};

} // namespace

class ExportDialogsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyListIsRefused_data();
    void emptyListIsRefused();
    void optionResetsAfterCancelledSavePanel();
    void htmlChoiceWritesPageWithItsExtension();
    void openBoxTurnsItselfOnAgain();
    void failedWriteIsReportedAndOffersNothing();
    void recipientListGoesStraightToSavePanel();
    void fileUnderAddedExtensionIsReplacedOnlyWhenConfirmed();

private:
    QWidget *m_window = nullptr;
    QLineEdit *m_focus = nullptr;
    QTemporaryDir *m_dir = nullptr;
    ScriptedPrompter *m_prompter = nullptr;
    ScriptedSaveChooser *m_chooser = nullptr;
    RecordingOpener *m_opener = nullptr;
};

void ExportDialogsTest::init()
{
    m_window = new QWidget;
    m_focus = new QLineEdit(m_window);
    new QLineEdit(m_window);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    m_dir = new QTemporaryDir;
    m_prompter = new ScriptedPrompter;
    m_chooser = new ScriptedSaveChooser;
    m_opener = new RecordingOpener;
}

void ExportDialogsTest::cleanup()
{
    delete m_opener;
    delete m_chooser;
    delete m_prompter;
    delete m_dir;
    delete m_window;
    for (QWidget *w : QApplication::topLevelWidgets())
        QVERIFY2(!w->isVisible(), qPrintable(w->objectName() + " is left open"));
}

void ExportDialogsTest::emptyListIsRefused_data()
{
    QTest::addColumn<int>("list");
    QTest::addColumn<QString>("message");
    QTest::newRow("recipients") << 0 << "\nPhone numbers-Messages list is empty.";
    QTest::newRow("sent items") << 1 << "\nSent items list is empty.";
    QTest::newRow("templates") << 2 << "\nTemplates list is empty.";
}

void ExportDialogsTest::emptyListIsRefused()
{
    QFETCH(int, list);
    QFETCH(QString, message);
    bool written = true;
    if (list == 0)
        written = corvane::exportRecipientList(m_window, {}, m_focus);
    else if (list == 1)
        written = corvane::exportSentItems(m_window, {}, m_focus);
    else
        written = corvane::exportTemplates(m_window, {}, m_focus);
    QVERIFY(!written);
    QCOMPARE(m_prompter->messages(), QStringList{message});
    QVERIFY(m_chooser->proposed.isEmpty());
    QTRY_VERIFY(m_focus->hasFocus());
}

void ExportDialogsTest::optionResetsAfterCancelledSavePanel()
{
    ModalDriver option;
    option.whenShown([](QWidget *modal) {
        modal->findChild<QRadioButton *>("_export_in_html")->click();
        QCOMPARE(SENT_EXPORT_MODE, 1);
        ModalDriver::click(modal, "_ok_btn");
    });
    // The save panel is cancelled.
    QVERIFY(!corvane::exportSentItems(m_window, kSent, m_focus));
    QVERIFY(option.shown());
    QCOMPARE(m_chooser->proposed, QStringList{"Sent Items.html"});

    const QString chosen = m_dir->filePath("sent");
    m_chooser->paths << chosen;
    bool textOnOpening = false;
    ModalDriver offer;
    option.whenShown([&](QWidget *modal) {
        textOnOpening = modal->findChild<QRadioButton *>("_export_in_txt")->isChecked()
            && !modal->findChild<QRadioButton *>("_export_in_html")->isChecked();
        QCOMPARE(SENT_EXPORT_MODE, 0);
        offer.whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        ModalDriver::click(modal, "_ok_btn");
    });
    QVERIFY(corvane::exportSentItems(m_window, kSent, m_focus));
    QVERIFY(textOnOpening);
    QVERIFY(offer.shown());
    QCOMPARE(Export_File_Path, chosen + ".txt");
    QCOMPARE(readAll(chosen + ".txt"), corvane::sentItemsExport(kSent, corvane::ExportMode::Text));
    QVERIFY(m_opener->opened.isEmpty());
    QVERIFY(m_prompter->messages().isEmpty());
}

void ExportDialogsTest::htmlChoiceWritesPageWithItsExtension()
{
    m_chooser->paths << m_dir->filePath("page.htm");
    ModalDriver option;
    ModalDriver offer;
    option.whenShown([&](QWidget *modal) {
        modal->findChild<QRadioButton *>("_export_in_html")->click();
        offer.whenShown([](QWidget *box) { ModalDriver::click(box, "_ok_btn"); });
        ModalDriver::click(modal, "_ok_btn");
    });
    QVERIFY(corvane::exportTemplates(m_window, kTemplates, m_focus));
    const QString written = m_dir->filePath("page.htm.html");
    QCOMPARE(readAll(written), corvane::templatesExport(kTemplates, corvane::ExportMode::Html));
    QCOMPARE(m_opener->opened, QStringList{written});
    // The option dialog opens on text again next time.
    QVERIFY(corvane::exportOptionDialog(m_window)->textChosen());

    // Cancel in the option dialog ends the export with nothing asked.
    option.whenShown([](QWidget *modal) { ModalDriver::click(modal, "_cancel_btn"); });
    QVERIFY(!corvane::exportTemplates(m_window, kTemplates, m_focus));
    QCOMPARE(SENT_EXPORT_MODE, 0);
    QCOMPARE(m_chooser->proposed.size(), 1);
}

void ExportDialogsTest::openBoxTurnsItselfOnAgain()
{
    const QString path = m_dir->filePath("t.txt");
    bool boxOnAtSecondOpening = false;
    ModalDriver option;
    ModalDriver offer;
    for (int round = 0; round < 2; ++round) {
        m_chooser->paths << path;
        option.whenShown([&, round](QWidget *modal) {
            offer.whenShown([&, round](QWidget *box) {
                auto *open = box->findChild<QCheckBox *>("_open_log_chk");
                if (round == 0)
                    open->setChecked(false);
                else
                    boxOnAtSecondOpening = open->isChecked();
                ModalDriver::click(box, "_ok_btn");
            });
            ModalDriver::click(modal, "_ok_btn");
        });
        QVERIFY(corvane::exportTemplates(m_window, kTemplates, m_focus));
        QVERIFY(offer.shown());
        if (round == 0)
            QVERIFY(m_opener->opened.isEmpty());
    }
    QVERIFY(boxOnAtSecondOpening);
    QCOMPARE(m_opener->opened, QStringList{path});

    // A file no application takes is reported once the offer is down.
    m_opener->succeeds = false;
    m_chooser->paths << path;
    option.whenShown([&](QWidget *modal) {
        offer.whenShown([](QWidget *box) { ModalDriver::click(box, "_ok_btn"); });
        ModalDriver::click(modal, "_ok_btn");
    });
    QVERIFY(corvane::exportTemplates(m_window, kTemplates, m_focus));
    QCOMPARE(m_prompter->messages(), QStringList{"\nThe exported file could not be opened.\n\nThe file is at:\n" + path});
}

void ExportDialogsTest::failedWriteIsReportedAndOffersNothing()
{
    m_chooser->paths << m_dir->filePath("no/such/folder/list");
    QVERIFY(!corvane::exportRecipientList(m_window, {{"0044123", "Hi"}}, m_focus));
    QCOMPARE(m_prompter->messages(), QStringList{"\nError in file accessing."});
    QVERIFY(!corvane::openExportDialog(m_window)->isVisible());
}

void ExportDialogsTest::recipientListGoesStraightToSavePanel()
{
    const QString chosen = m_dir->filePath("list.TXT");
    m_chooser->paths << chosen;
    ModalDriver offer;
    offer.whenShown([](QWidget *box) {
        // The first modal window is the offer: no option dialog for this list.
        QVERIFY(qobject_cast<Open_Export_Log *>(box));
        // The export is done: OK is all there is to answer.
        const QList<QPushButton *> buttons = box->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->objectName(), QStringLiteral("_ok_btn"));
        QTest::keyClick(box, Qt::Key_Escape);
    });
    const QList<RecipientEntry> rows = {{"0044123", "Hi"}, {"0033", ""}};
    QVERIFY(corvane::exportRecipientList(m_window, rows, m_focus));
    QVERIFY(offer.shown());
    QCOMPARE(readAll(chosen), corvane::recipientListExport(rows));
    QCOMPARE(m_chooser->proposed, QStringList{"Contact List.txt"});
}

void ExportDialogsTest::fileUnderAddedExtensionIsReplacedOnlyWhenConfirmed()
{
    const QString existing = m_dir->filePath("list.txt");
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep me\n");
    }
    const QList<RecipientEntry> rows = {{"0044123", "Hi"}};
    const QString question = "A file named \"list.txt\" already exists.\n\nDo you want to replace it?";
    m_chooser->paths << m_dir->filePath("list");
    m_prompter->answer(false);
    QVERIFY(!corvane::exportRecipientList(m_window, rows, m_focus));
    QCOMPARE(m_prompter->questions(), QStringList{question});
    QCOMPARE(readAll(existing), QByteArray("keep me\n"));

    ModalDriver offer;
    for (const QString &chosen : {m_dir->filePath("list"), existing}) {
        m_prompter->clear();
        m_chooser->paths << chosen;
        offer.whenShown([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QVERIFY(corvane::exportRecipientList(m_window, rows, m_focus));
        // The panel itself asked about the name it showed: no second question.
        QCOMPARE(m_prompter->questions(), chosen == existing ? QStringList{} : QStringList{question});
        QCOMPARE(readAll(existing), corvane::recipientListExport(rows));
    }
}

QTEST_MAIN(ExportDialogsTest)
#include "tst_export_dialogs.moc"
