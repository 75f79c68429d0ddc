#pragma once
// The phone on the serial line: it prepares the phone for the job (line,
// SIM, message mode, then the network before the first row) and sends one
// row at a time, answered before start returns.

#include "sending/Submitter.h"

#include <QString>

#include <optional>

namespace corvane {

// What preparing the phone asks of the job above it.
class PhonePreparationHost
{
public:
    virtual ~PhonePreparationHost() = default;
    virtual std::optional<QString> askSimPin(int triesLeft) = 0;
    virtual void waitingForNetwork(int secondsLeft) = 0;
    virtual bool stopRequested() const = 0;
};

struct PhoneSubmitterSettings
{
    QString devicePath;
    int32_t descriptor = -1; // the probe's, closed again before the first command
    QString serviceCentre;
    gsm::NationalLanguage languageTables = gsm::NationalLanguage::None;
    bool deliveryReports = false; // every message asks for a status report
    double probeReadTimeoutSeconds = 1.0;
    double sendReadTimeoutSeconds = 5.0;
    int paceMs = 2000;
    int registrationWaitMs = 30000;
    int registrationPollMs = 1000;
    int registrationSecondMs = 1000; // one second of the countdown shown meanwhile
    RetryPolicy retry;
    RetryNotice retryNotice;
};

class PhoneSubmitter : public Submitter
{
public:
    PhoneSubmitter(MFCSMS &modem, PhonePreparationHost &host, const PhoneSubmitterSettings &settings)
        : m_modem(modem), m_host(host), m_settings(settings)
    {
    }
    // The line answers, the SIM is unlocked and the message mode chosen; a
    // phone that takes neither mode still prepares, with cutMode() 0.
    bool prepare(QString *failure) override;
    // The phone registered on a network (waited for a while); false, with
    // no failure, for a mode of 0 too.
    bool ready(QString *failure) override;
    int cutMode() const override { return m_mode; }
    bool waitForPace(bool stoppable) override { return m_modem.waitForSendPace(stoppable); }
    void start(int row, const RowSubmission &submission) override;
    std::optional<FinishedRow> takeFinished(bool wait) override;

private:
    bool unlockSim(QString *failure);
    bool waitForNetwork(QString *failure);
    SubmitAnswer submit(const RowSubmission &row);

    MFCSMS &m_modem;
    PhonePreparationHost &m_host;
    PhoneSubmitterSettings m_settings;
    int32_t m_mode = 0;
    std::optional<FinishedRow> m_finished;
};

} // namespace corvane
