#include "ui/core/WidgetPrompter.h"

#include "ui/core/Appearance.h"
#include "ui/core/InterfaceThread.h"

#include <QMessageBox>
#include <QPushButton>

namespace {

const QString kBoxTitle = QStringLiteral("KOLT Corvane");

void prepare(QMessageBox &box, const QString &text)
{
    box.setWindowTitle(kBoxTitle);
    box.setIcon(QMessageBox::NoIcon);
    box.setText(text);
    box.setInformativeText(QString());
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    corvane::applyApplicationBackground(&box);
}

} // namespace

void corvane::WidgetPrompter::showMessage(const QString &text)
{
    callOnInterfaceThread([&text] {
        QMessageBox box;
        prepare(box, text);
        QPushButton *ok = box.addButton(QStringLiteral("&OK"), QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
    });
}

bool corvane::WidgetPrompter::askYesNo(const QString &text)
{
    return ask(text, true);
}

bool corvane::WidgetPrompter::askYesNoDefaultNo(const QString &text)
{
    return ask(text, false);
}

bool corvane::WidgetPrompter::ask(const QString &text, bool defaultYes)
{
    return callOnInterfaceThread([this, &text, defaultYes] {
        QMessageBox box;
        prepare(box, text);
        QPushButton *yes = box.addButton(QStringLiteral("&Yes"), QMessageBox::YesRole);
        QPushButton *no = box.addButton(QStringLiteral("&No"), QMessageBox::NoRole);
        box.setDefaultButton(defaultYes ? yes : no);
        box.setEscapeButton(no);
        m_openQuestions.append(&box);
        box.exec();
        m_openQuestions.removeAll(&box);
        return box.clickedButton() == yes;
    });
}

void corvane::WidgetPrompter::withdrawQuestion(const QString &text)
{
    callOnInterfaceThread([this, &text] {
        for (const QPointer<QMessageBox> &box : std::as_const(m_openQuestions)) {
            if (box && box->text() == text)
                box->done(QMessageBox::No); // no button clicked: the answer is No
        }
    });
}
