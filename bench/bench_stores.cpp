// The stores at their sizes of concern: the send job's work per sent message
// (one record append, the template test against 10,000 templates), and the
// sent items window at 100,000 records (first rows, whole list, the rewrite
// after a deletion). Each figure has a baseline measured in the same run.

#include "Bench.h"

#include "core/DataFolder.h"
#include "stores/SentItemStore.h"
#include "stores/StoreFile.h"
#include "stores/TemplateStore.h"
#include "ui/stores/Sent_Items.h"
#include "ui/stores/StoreWindowLoad.h"
#include "support/ModalDriver.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QTableView>
#include <QTemporaryDir>

namespace {

double usSince(const QElapsedTimer &timer, int count = 1)
{
    return double(timer.nsecsElapsed()) / 1000.0 / count;
}

bool writeWhole(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// The template test as a whole-file read per message.
bool rereadContains(const QString &text)
{
    corvane::StoreContent content;
    if (!corvane::readStoreFile(Templates_Path, &content))
        return false;
    for (const QString &line : content.readableTexts()) {
        if (corvane::restoreLineFeeds(line) == text)
            return true;
    }
    return false;
}

} // namespace

CORVANE_BENCH("stores: per-message appends and template check")
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    corvane::setStorePaths(dir.path());
    Check_Path_And_Create_Files();

    constexpr int records = 2000;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < records; ++i)
        corvane::appendSentRecord(QString::number(5550000 + i), QStringLiteral("Message number %1").arg(i),
                                  QStringLiteral("01/02/2013"));
    bench::print(QStringLiteral("sent record append: %1 us each (%2 records)").arg(usSince(timer, records), 0, 'f', 1).arg(records));

    QByteArray content;
    constexpr int templates = 10000;
    for (int i = 0; i < templates; ++i)
        content += corvane::templateLine(QStringLiteral("Template %1 with a line\nbreak").arg(i)).toUtf8();
    if (!writeWhole(Templates_Path, content))
        return;
    Check_Duplicate_Template(QStringLiteral("warm-up")); // the index is made once
    constexpr int checks = 20000;
    int found = 0;
    timer.restart();
    for (int i = 0; i < checks; ++i)
        found += Check_Duplicate_Template(QStringLiteral("Template %1 with a line\nbreak").arg(i % (2 * templates))) ? 1 : 0;
    const double indexed = usSince(timer, checks);
    constexpr int rereads = 20;
    timer.restart();
    for (int i = 0; i < rereads; ++i)
        found += rereadContains(QStringLiteral("not a template")) ? 1 : 0;
    const double reread = usSince(timer, rereads);
    bench::print(QStringLiteral("template test, %1 templates (%2 KiB): %3 us per message (target < 10); "
                                "a whole-file read per message: %4 us (x%5)")
                     .arg(templates)
                     .arg(content.size() / 1024)
                     .arg(indexed, 0, 'f', 2)
                     .arg(reread, 0, 'f', 0)
                     .arg(reread / std::max(indexed, 0.001), 0, 'f', 0));
    if (found != checks / 2)
        bench::print(QStringLiteral("unexpected hits: %1").arg(found));
}

CORVANE_BENCH("stores: sent items window at 100,000 records")
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return;
    corvane::setStorePaths(dir.path());
    Check_Path_And_Create_Files();
    constexpr int records = 100000;
    QByteArray content;
    for (int i = 0; i < records; ++i)
        content += corvane::sentRecordLine(QString::number(447700900000LL + i), QStringLiteral("Meeting moved to %1 pm").arg(i % 12),
                                           QStringLiteral("01/02/2013"))
                       .toUtf8();
    if (!writeWhole(Sent_Item_Path, content))
        return;

    QWidget main;
    main.show();
    auto *window = new Sent_Items(&main);
    corvane::setStoreWindowOpenDelay(std::chrono::milliseconds(1000));
    QElapsedTimer sinceOpen;
    double shownMs = 0, firstRowsMs = 0, wholeMs = 0, rewriteMs = 0;
    int rowsWhenShown = 0;
    double loadedMs = 0;
    QObject::connect(window, &Sent_Items::loadFinished, window, [&] { loadedMs = sinceOpen.nsecsElapsed() / 1e6; });
    ModalDriver driver;
    driver.whenShown(
        [&](QWidget *) {
            shownMs = sinceOpen.nsecsElapsed() / 1e6;
            rowsWhenShown = window->idSendList()->model()->rowCount();
            QElapsedTimer shown;
            shown.start();
            while (window->idSendList()->model()->rowCount() == 0)
                QCoreApplication::processEvents();
            firstRowsMs = shown.nsecsElapsed() / 1e6;
            while (window->loading())
                QCoreApplication::processEvents();
            wholeMs = shown.nsecsElapsed() / 1e6;
            window->idSendList()->selectRow(records / 2);
            window->findChild<QPushButton *>(QStringLiteral("_clear_sel_btn"))->click();
            QElapsedTimer rewrite;
            rewrite.start();
            window->findChild<QPushButton *>(QStringLiteral("_close_btn"))->click();
            rewriteMs = rewrite.nsecsElapsed() / 1e6;
        },
        60000);
    sinceOpen.start();
    window->Open_Sent_Item_Wnd();

    QElapsedTimer timer;
    timer.start();
    QSaveFile plain(dir.filePath(QStringLiteral("plain.KOLT")));
    if (plain.open(QIODevice::WriteOnly)) {
        plain.write(content);
        plain.commit();
    }
    const double plainMs = timer.nsecsElapsed() / 1e6;

    bench::print(QStringLiteral("file: %1 records, %2 KiB").arg(records).arg(content.size() / 1024));
    bench::print(QStringLiteral("window shown after %1 ms (the 1 s wait) with %2 rows already in; "
                                "the whole list was in %3 ms after opening")
                     .arg(shownMs, 0, 'f', 0)
                     .arg(rowsWhenShown)
                     .arg(loadedMs, 0, 'f', 0));
    bench::print(QStringLiteral("first rows: %1 ms after showing (target < 300); whole list: %2 ms after showing (target < 1500)")
                     .arg(firstRowsMs, 0, 'f', 1)
                     .arg(wholeMs, 0, 'f', 1));
    bench::print(QStringLiteral("rewrite after deleting one record: %1 ms (target < 500); a plain atomic write of the file: %2 ms")
                     .arg(rewriteMs, 0, 'f', 1)
                     .arg(plainMs, 0, 'f', 1));
    const QByteArray after = [&] {
        QFile f(Sent_Item_Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    if (after.count('\n') != records - 1)
        bench::print(QStringLiteral("unexpected: %1 lines after the rewrite").arg(after.count('\n')));
}
