#pragma once
// What a phone says on its own in the middle of an exchange: the lines of the
// profile's injections at their points, noise while the line is young, and the
// slowness of its first answer. Pure bookkeeping; the dialogue places the bytes.

#include "virtualphone/VirtualPhoneProfile.h"

#include <QByteArray>
#include <QHash>

#include <random>

namespace corvane {

class ExchangeInjections
{
public:
    explicit ExchangeInjections(const VirtualPhoneProfile &profile);

    // A command line arrived: the exchanges that follow are its.
    void beginCommand(const QByteArray &line);
    // The bytes to write at this point of the current exchange; empty for none.
    QByteArray at(ExchangePoint point);
    // Before an answer: noise while the line is young, and how much later it comes.
    QByteArray startupNoise();
    int startupDelayMs();
    // A client left; the next one finds a line just opened.
    void lineOpened();

    // A line of noise: vendor reports, stray codes, garbage bytes.
    static QByteArray noiseLine(std::minstd_rand &random);

private:
    VirtualPhoneProfile m_profile;
    QHash<QString, int> m_counts; // how many commands of each name so far
    QString m_name;               // of the current command: "+CMGS", "AT"
    int m_order = 0;
    int m_answersSinceOpen = 0;
    std::minstd_rand m_random;
};

// "before-prompt@+CMGS#2" → the point, the command and its order; false when it does not read.
bool parseExchangePoint(const QString &text, InjectedLines *lines);

} // namespace corvane
