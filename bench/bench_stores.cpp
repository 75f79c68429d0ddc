// The send job's store work per sent message: one record append, and the
// template check, which reads the whole template file every time.

#include "Bench.h"

#include "core/DataFolder.h"
#include "stores/SentItemStore.h"
#include "stores/StoreFile.h"
#include "stores/TemplateStore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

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
    bench::print(QStringLiteral("sent record append: %1 us each (%2 records)")
                     .arg(double(timer.nsecsElapsed()) / 1000.0 / records, 0, 'f', 1)
                     .arg(records));

    for (int templates : {100, 1000, 10000}) {
        QByteArray content;
        for (int i = 0; i < templates; ++i)
            content += corvane::templateLine(QStringLiteral("Template %1 with a line|break").arg(i)).toUtf8();
        QFile file(Templates_Path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        file.write(content);
        file.close();
        constexpr int checks = 50;
        timer.restart();
        int found = 0;
        for (int i = 0; i < checks; ++i)
            found += Check_Duplicate_Template(QStringLiteral("not a template")) ? 1 : 0;
        bench::print(QStringLiteral("template check, %1 templates (%2 KiB): %3 us each%4")
                         .arg(templates)
                         .arg(content.size() / 1024)
                         .arg(double(timer.nsecsElapsed()) / 1000.0 / checks, 0, 'f', 1)
                         .arg(found ? QStringLiteral(" (unexpected hit)") : QString()));
    }
}
