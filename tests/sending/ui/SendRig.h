#pragma once
// The controls of the main window that a send reads, built the way the main
// window builds them, with the real host, the real job runner, the real modem
// layer and a virtual phone on a pseudo-terminal. Object names are the main
// window's, so a test finds every control the same way in either window.

#include "core/SharedState.h"
#include "modem/MFCSMS.h"
#include "recipients/ExclusionNumbers.h"
#include "recipients/RecipientTableModel.h"
#include "sending/ui/DelayedDeliveryOption.h"
#include "sending/ui/MainWindowSendHost.h"
#include "sending/ui/SendJobRunner.h"
#include "sending/ui/Send_Modeless.h"
#include "sending/ui/Send_Msg_Info.h"
#include "virtualphone/VirtualPhone.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>

struct SendRig
{
    QWidget window;
    QLineEdit *numberField = new QLineEdit(&window);
    QPlainTextEdit *composer = new QPlainTextEdit(&window);
    QCheckBox *unicode = box("_Unicode_SMS_Chk");
    QCheckBox *skipDuplicates = box("_Skip_Duplicate_Chk");
    QCheckBox *exclusion = box("_Exclusion_Chk");
    QCheckBox *saveSentItems = box("_Save_Sent_Item_Chk");
    QCheckBox *saveTemplates = box("_Save_Templates_Chk");
    QCheckBox *delayedDelivery = box("_Delayed_Delivry_Chk");
    QComboBox *messageType = new QComboBox(&window);
    QComboBox *delayedCount = new QComboBox(&window);
    QComboBox *delayedTime = new QComboBox(&window);
    QPushButton *sendButton = new QPushButton(QStringLiteral("Send"), &window);
    corvane::RecipientTableModel recipients;
    QTableView *table = new QTableView(&window);
    corvane::ExclusionTableModel exclusionNumbers;
    QString previousComposerMessage;
    Send_Modeless *progress = new Send_Modeless(&window);
    Send_Msg_Info *fillQuestion = new Send_Msg_Info(&window);
    MFCSMS modem;
    std::unique_ptr<corvane::MainWindowSendHost> host;
    std::unique_ptr<corvane::SendJobRunner> runner;
    std::optional<corvane::SendSummary> lastSummary;
    int finishedJobs = 0;

    SendRig()
    {
        numberField->setObjectName(QStringLiteral("_numberEdit"));
        composer->setObjectName(QStringLiteral("_messageEdit"));
        messageType->setObjectName(QStringLiteral("_Msg_TypeComboBox"));
        messageType->addItems({QStringLiteral("Notification"), QStringLiteral("Normal Message")});
        messageType->setCurrentIndex(1);
        delayedCount->setObjectName(QStringLiteral("_delayed_msg_count_combo"));
        delayedCount->addItems({"1", "2", "3", "4", "5", "10", "15", "20", "25", "50", "75", "100", "150",
                                "200", "250", "300", "400", "500", "1000"});
        delayedTime->setObjectName(QStringLiteral("_delayed_time_combo"));
        delayedTime->addItems({"5  Seconds", "10 Seconds", "15 Seconds", "20 Seconds", "25 Seconds",
                               "30 Seconds", "35 Seconds", "40 Seconds", "45 Seconds", "50 Seconds",
                               "55 Seconds", " 1  Minute", " 2  Minutes", " 3  Minutes", " 4  Minutes",
                               " 5  Minutes", " 6  Minutes", " 7  Minutes", " 8  Minutes", " 9  Minutes",
                               "10 Minutes", "20 Minutes", "30 Minutes", "40 Minutes", "50 Minutes",
                               " 1  Hour"});
        corvane::applyDelayedDeliveryOption(false, delayedCount, delayedTime);
        sendButton->setObjectName(QStringLiteral("_sent_btn"));
        table->setObjectName(QStringLiteral("idTableView"));
        table->setModel(&recipients);

        auto *layout = new QVBoxLayout(&window);
        for (QWidget *w : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w != progress && w != fillQuestion)
                layout->addWidget(w);
        }

        corvane::SendWindowControls c;
        c.window = &window;
        c.numberField = numberField;
        c.composer = composer;
        c.unicode = unicode;
        c.skipDuplicates = skipDuplicates;
        c.exclusion = exclusion;
        c.saveSentItems = saveSentItems;
        c.saveTemplates = saveTemplates;
        c.delayedDelivery = delayedDelivery;
        c.messageType = messageType;
        c.delayedCount = delayedCount;
        c.delayedTime = delayedTime;
        c.recipients = &recipients;
        c.recipientTable = table;
        c.exclusionNumbers = &exclusionNumbers;
        c.previousComposerMessage = &previousComposerMessage;
        c.progress = progress;
        c.fillQuestion = fillQuestion;
        host = std::make_unique<corvane::MainWindowSendHost>(c);
        runner = std::make_unique<corvane::SendJobRunner>(modem, *host);
        QObject::connect(runner.get(), &corvane::SendJobRunner::jobFinished, &window,
                         [this](const corvane::SendSummary &summary) {
                             lastSummary = summary;
                             ++finishedJobs;
                         });
        QObject::connect(sendButton, &QPushButton::clicked, &window, [this] { runner->start(); });
        QObject::connect(delayedDelivery, &QCheckBox::toggled, &window, [this](bool on) {
            corvane::applyDelayedDeliveryOption(on, delayedCount, delayedTime);
        });
        window.resize(640, 480);
    }

    ~SendRig()
    {
        runner.reset();
        host.reset();
    }

    QCheckBox *box(const char *name)
    {
        auto *b = new QCheckBox(QString::fromLatin1(name), &window);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    }

    // Rows typed with the composer text applied to them, as the window adds them.
    void addRows(const QStringList &numbers, const QString &message)
    {
        for (const QString &number : numbers)
            recipients.append(RecipientEntry{number, message});
        composer->setPlainText(message);
        previousComposerMessage = message;
    }

    void selectDevice(const corvane::VirtualPhone &phone)
    {
        sel_port_bsd_str = phone.devicePath();
        sel_port_name_str = QStringLiteral("Virtual Phone");
        Cus_SMS_Num_STR.clear();
    }
};
