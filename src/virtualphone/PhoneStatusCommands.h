#pragma once
// The 27.007 commands of a phone's own state: error reporting (AT+CMEE),
// functionality (AT+CFUN), SIM (AT+CPIN), registration (AT+CREG, AT+CEREG),
// signal (AT+CSQ) and operator (AT+COPS); and the line's flow control (AT+IFC). The SIM and registration states
// come from the profile; the radio and the operator selection change them.

#include "virtualphone/AtRequest.h"
#include "virtualphone/VirtualPhoneProfile.h"

#include <QByteArray>

#include <optional>
#include <utility>

namespace corvane {

class PhoneStatusCommands
{
public:
    explicit PhoneStatusCommands(const VirtualPhoneProfile &profile);

    // The answer to one of these commands; nullopt for any other command.
    std::optional<QByteArray> execute(const QByteArray &name, const AtRequest &request);

    // A failure of a 27.007 command, in the form AT+CMEE chose.
    QByteArray failure(int cmeCode) const;
    // Registered on a network (home or roaming) with the radio on and the SIM
    // unlocked: messages can go.
    bool canSend() const;
    // A command came: a phone searching the network counts it.
    void commandReceived();
    // The network is gone for the profile's regainAfterCommands commands.
    void loseRegistration();

private:
    QByteArray errorReporting(const AtRequest &request);
    QByteArray functionality(const AtRequest &request);
    QByteArray pin(const AtRequest &request);
    QByteArray pinTries(const AtRequest &request) const;
    QByteArray registration(const AtRequest &request, bool eps);
    QByteArray signalQuality(const AtRequest &request) const;
    QByteArray operatorSelection(const AtRequest &request);
    QByteArray flowControl(const AtRequest &request);
    QString operatorLine() const;
    int registrationStatus() const;

    enum class Selection { Automatic = 0, Manual = 1, Deregistered = 2 };

    VirtualPhoneProfile m_profile;
    int m_errorMode = 0;
    bool m_radioOn = true;
    int m_cregMode = 0;
    int m_ceregMode = 0;
    Selection m_selection = Selection::Automatic;
    int m_operatorFormat = 0;
    std::pair<int, int> m_flowControl {2, 2};
    QString m_simState;
    int m_pinTries;
    int m_searchingLeft;
};

} // namespace corvane
