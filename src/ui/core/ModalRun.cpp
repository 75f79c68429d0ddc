#include "ui/core/ModalRun.h"

#include <QDialog>

int corvane::runModal(QDialog *dialog)
{
    if (!dialog)
        return -1;
    // Without a parent there is no window to block, so the whole application is.
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
#ifdef Q_OS_MACOS
    dialog->setWindowFlag(Qt::Sheet, dialog->parentWidget() != nullptr);
#endif
    const int result = dialog->exec();
    dialog->hide();
    return result;
}
