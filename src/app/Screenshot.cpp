#include "app/Screenshot.h"

#include "app/CorvaneAppDelegate.h"

#include <QApplication>
#include <QPixmap>
#include <QPlainTextEdit>

bool corvane::writeMainWindowPicture(CorvaneAppDelegate &window, const QString &file)
{
    const QString message = QStringLiteral(
        "Hello from the Riverside Dental Practice: your check-up is booked for Monday at 10:30. "
        "Reply to this number if you need to change it.");
    if (auto *composer = window.findChild<QPlainTextEdit *>(QStringLiteral("_messageEdit")))
        composer->setPlainText(message);
    // Fictional numbers from the ranges set aside for drama and examples.
    for (const char *number : {"00447700900123", "00447700900456", "00447700900789", "00441632960001",
                               "00441632960002", "00441632960003"})
        window.Create_Num_Msg_List(QString::fromLatin1(number), message);
    window.resize(1000, 680);
    window.show();
    QApplication::processEvents();
    return window.grab().save(file);
}
