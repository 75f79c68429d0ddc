#pragma once
// The prompter of the window application: real message boxes, always on the
// interface thread; a caller on a worker waits until the user has answered.

#include "core/Prompter.h"

#include <QList>
#include <QMessageBox>
#include <QPointer>

namespace corvane {

class WidgetPrompter final : public Prompter
{
public:
    void showMessage(const QString &text) override;
    bool askYesNo(const QString &text) override;
    bool askYesNoDefaultNo(const QString &text) override;
    void withdrawQuestion(const QString &text) override;

private:
    bool ask(const QString &text, bool defaultYes);

    QList<QPointer<QMessageBox>> m_openQuestions; // interface thread only
};

} // namespace corvane
