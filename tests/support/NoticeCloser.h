#pragma once
// Closes every long-message notice that comes up and keeps its text, for as
// long as it lives.

#include "ui/recipients/Long_SMS_Dlg.h"

#include <QApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

class NoticeCloser
{
public:
    NoticeCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto *notice = qobject_cast<Long_SMS_Dlg *>(QApplication::activeModalWidget());
            if (notice && notice->isVisible()) {
                texts << notice->noticeText();
                notice->findChild<QPushButton *>(QStringLiteral("_OK_Btn"))->click();
            }
        });
        m_timer.start();
    }
    QStringList texts;

private:
    QTimer m_timer;
};
