#pragma once
// A modem command object on the exchange line of a running virtual phone.

#include "modem/MFCSMS.h"
#include "virtualphone/VirtualPhone.h"

#include <QMap>
#include <QtTest>

#include <memory>

namespace modemtest {

struct DetailRecorder : corvane::PhoneDetailSink
{
    void showPhoneDetail(corvane::PhoneDetail field, const QString &text) override { shown.insert(field, text); }
    QMap<corvane::PhoneDetail, QString> shown;
};

struct ModemOnPhone
{
    explicit ModemOnPhone(const corvane::VirtualPhoneProfile &profile = {}, double readTimeoutSeconds = 1.0)
        : phone(std::make_unique<corvane::VirtualPhone>(profile))
    {
        QString error;
        started = phone->start({}, &error);
        if (!started) {
            qWarning("virtual phone: %s", qPrintable(error));
            return;
        }
        modem.initPort(phone->devicePath());
        modem.setReadTimeout(readTimeoutSeconds);
        modem.setSendPace(0);
        modem.setSubmissionAnswerTimeout(3000);
        // Nothing late comes on these lines unless a test says so: the drain
        // before a resynchronising probe need not wait long for silence.
        modem.setDrainQuiet(50);
    }

    bool ready() const { return started && modem.isPortOpen(); }

    // Commands the phone received since the mark, without their line ends.
    QStringList commandsSince(qsizetype mark) const { return phone->commandLog().mid(mark); }

    std::unique_ptr<corvane::VirtualPhone> phone;
    MFCSMS modem;
    bool started = false;
};

} // namespace modemtest
