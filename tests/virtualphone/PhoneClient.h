#pragma once
// A test's client of a virtual phone of its own: the phone, the line to it,
// and the exchanges the tests share.

#include "PhoneLine.h"

#include "virtualphone/VirtualPhone.h"

#include <QByteArrayList>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <memory>

struct PhoneClient
{
    std::unique_ptr<corvane::VirtualPhone> phone;
    PhoneLine line;

    // Starts the phone, opens its line and sends the setup commands.
    bool start(const corvane::VirtualPhoneProfile &profile, const QByteArrayList &setup = {})
    {
        phone = std::make_unique<corvane::VirtualPhone>(profile);
        return phone->start() && line.open(phone->devicePath()) && prepare(setup);
    }

    // Sends each command and checks only that it ended.
    bool prepare(const QByteArrayList &commands)
    {
        for (const QByteArray &command : commands) {
            if (!PhoneLine::isComplete(line.exchange(command + "\r")))
                return false;
        }
        return true;
    }

    // Submits a PDU (or text) and returns the answer and whatever follows it
    // up to the OK of a plain AT: a report due at once comes in between.
    QByteArray submit(const QByteArray &command, const QByteArray &data)
    {
        if (!line.exchange(command + "\r").endsWith("> ") || !line.write(data + "\x1a"))
            return "<no prompt>";
        QByteArray answer = waitFor(QRegularExpression("(\\+CMS ERROR: \\d+|OK)\\r\\n"));
        if (!line.write("AT\r"))
            return "<write failed>";
        return answer + waitFor(QRegularExpression("OK\\r\\n$"));
    }
    QByteArray submit(const QByteArray &pdu) { return submit("AT+CMGS=14", pdu); }

    // Reads until the text matches, or timeoutMs passes; what was read.
    QByteArray waitFor(const QRegularExpression &pattern, int timeoutMs = 5000)
    {
        QByteArray received;
        QElapsedTimer clock;
        clock.start();
        while (!pattern.match(QString::fromLatin1(received)).hasMatch() && clock.elapsed() < timeoutMs) {
            if (line.port().bytesAvailable() > 0 || line.port().waitForReadyRead(int(timeoutMs - clock.elapsed())))
                received += line.port().readAll();
        }
        return received;
    }
};
