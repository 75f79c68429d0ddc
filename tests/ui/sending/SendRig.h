#pragma once
// The real main window, wired for sending as the application wires it, with
// typed access to what a send reads and shows and a count of the jobs that
// have ended.

#include "app/MainWindowFixture.h"
#include "core/SharedState.h"
#include "modem/MFCSMS.h"
#include "recipients/RecipientTableModel.h"
#include "ui/sending/MainWindowSend.h"
#include "ui/sending/Send_Modeless.h"
#include "ui/sending/Send_Msg_Info.h"
#include "virtualphone/VirtualPhone.h"

#include <QComboBox>
#include <QSignalBlocker>

#include <optional>

struct SendRig : MainWindowFixture
{
    explicit SendRig(const QString &resourcePath) : MainWindowFixture(resourcePath)
    {
        if (!window->startedUp())
            qFatal("main window did not start");
        QObject::connect(runner(), &corvane::SendJobRunner::jobFinished, window.get(),
                         [this](const corvane::SendSummary &summary) {
                             lastSummary = summary;
                             ++finishedJobs;
                         });
    }

    ~SendRig() { window->sendControls()->stopAndWait(); }

    QComboBox *combo(const char *name) const { return get<QComboBox>(name); }
    QPushButton *sendButton() const { return button("_sent_btn"); }
    Send_Modeless *progress() const { return window->sendControls()->progress(); }
    Send_Msg_Info *fillQuestion() const { return window->sendControls()->fillQuestion(); }
    corvane::SendJobRunner *runner() const { return window->sendControls()->runner(); }
    corvane::RecipientTableModel *recipients() const { return window->nsListDataObject(); }
    MFCSMS &modem() const { return *window->mfc_sms_obj(); }

    // The composer text, without the length label's notice for long texts.
    void setComposer(const QString &text)
    {
        const QSignalBlocker quiet(composer());
        composer()->setPlainText(text);
    }

    // Rows with the composer text applied to them, as after a fill.
    void addRows(const QStringList &numbers, const QString &message)
    {
        for (const QString &number : numbers)
            recipients()->append(RecipientEntry{number, message});
        setComposer(message);
        window->setPrev_composer_msg(message);
    }

    void selectDevice(const corvane::VirtualPhone &phone)
    {
        sel_port_bsd_str = phone.devicePath();
        sel_port_name_str = QStringLiteral("Virtual Phone");
        Cus_SMS_Num_STR.clear();
    }

    std::optional<corvane::SendSummary> lastSummary;
    int finishedJobs = 0;
};
