#include "sending/DeliveryReportChoice.h"

#include "core/DataFolder.h"
#include "core/WholeFile.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int kLongestWaitMinutes = 1440;

} // namespace

QString corvane::deliveryReportChoicePath()
{
    if (Corvane_Data_Folder_Path.isEmpty())
        return {};
    return QDir(Corvane_Data_Folder_Path).filePath(QStringLiteral("DeliveryReports.KOLT"));
}

corvane::DeliveryReportChoice corvane::readDeliveryReportChoice()
{
    DeliveryReportChoice choice;
    QFile file(deliveryReportChoicePath());
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly))
        return choice;
    const QList<QByteArray> words = file.readLine(64).simplified().split(' ');
    bool ok = false;
    const int minutes = words.value(3).toInt(&ok);
    if (words.size() != 4 || words.at(0) != "request" || words.at(2) != "wait" || !ok || minutes < 0
        || minutes > kLongestWaitMinutes)
        return choice;
    choice.request = words.at(1) == "1";
    choice.waitMinutes = minutes;
    return choice;
}

bool corvane::writeDeliveryReportChoice(const DeliveryReportChoice &choice, QString *error)
{
    const QString path = deliveryReportChoicePath();
    if (path.isEmpty()) {
        *error = QStringLiteral("no data folder");
        return false;
    }
    Check_Path_And_Create_Files();
    const QByteArray line =
        "request " + QByteArray(choice.request ? "1" : "0") + " wait " + QByteArray::number(choice.waitMinutes) + '\n';
    return replaceFileWhole(path, {line}, error);
}
