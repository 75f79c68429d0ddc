#include "sending/PhoneSubmitter.h"

#include "sending/SendTexts.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>

using namespace corvane::sendtext;

bool corvane::PhoneSubmitter::prepare(QString *failure)
{
    m_modem.CloseSerialPort(m_settings.descriptor);
    if (!m_modem.isPortOpen())
        m_modem.initPort(m_settings.devicePath);
    m_modem.setReadTimeout(m_settings.probeReadTimeoutSeconds);
    if (!m_modem.Check_Connection(m_settings.descriptor)) {
        *failure = kCouldNotInitialise;
        return false;
    }
    if (!unlockSim(failure))
        return false;
    m_modem.setLanguageTables(m_settings.languageTables);
    m_mode = m_modem.PDU_or_Text_SMS(m_settings.descriptor);
    // A phone that will not take the mode would refuse (or misread) every message.
    if ((m_mode == 1 && !m_modem.Prepare_Modem_For_PDU_SMS(m_settings.descriptor))
        || (m_mode == 2 && !m_modem.Prepare_Modem_For_Text_SMS(m_settings.descriptor)))
        m_mode = 0;
    m_modem.setStatusReportRequest(m_mode != 0 && m_settings.deliveryReports);
    return true;
}

bool corvane::PhoneSubmitter::ready(QString *failure)
{
    m_modem.setReadTimeout(m_settings.sendReadTimeoutSeconds);
    m_modem.setSendPace(m_settings.paceMs);
    m_modem.setRetryPolicy(m_settings.retry);
    m_modem.setRetryNotice(m_settings.retryNotice);
    return m_mode != 0 && waitForNetwork(failure);
}

bool corvane::PhoneSubmitter::unlockSim(QString *failure)
{
    const SimStatus sim = m_modem.simStatus();
    switch (sim.state) {
    case SimState::Ready:
    case SimState::Unknown:
        return true;
    case SimState::PukRequired:
        *failure = kSimPukRequired;
        return false;
    case SimState::NoSim:
        *failure = kNoSimCard;
        return false;
    case SimState::Blocked:
        *failure = kSimBlocked;
        return false;
    case SimState::PinRequired:
        break;
    }
    std::optional<QString> pin = m_host.askSimPin(sim.pinTriesLeft);
    if (!pin || pin->isEmpty()) {
        *failure = kSimPinNotGiven;
        return false;
    }
    // One try: a PIN tried again on its own would use up the SIM's tries.
    const bool accepted = m_modem.enterPin(*pin);
    pin->fill(QLatin1Char('0'));
    pin.reset();
    if (!accepted) {
        *failure = kSimPinRefused;
        return false;
    }
    return true;
}

bool corvane::PhoneSubmitter::waitForNetwork(QString *failure)
{
    QElapsedTimer waited;
    waited.start();
    int shownSeconds = -1;
    for (;;) {
        const Registration registration = m_modem.networkRegistration();
        if (registration == Registration::Registered || registration == Registration::Unknown)
            return true;
        const qint64 left = m_settings.registrationWaitMs - waited.elapsed();
        if (left <= 0 || registration == Registration::Denied)
            break;
        const qint64 second = std::max(1, m_settings.registrationSecondMs);
        const int seconds = int((left + second - 1) / second);
        if (seconds != shownSeconds) {
            shownSeconds = seconds;
            m_host.waitingForNetwork(seconds);
        }
        // Short slices, so that Stop is seen within a moment.
        const qint64 nextAsk = waited.elapsed() + std::min<qint64>(m_settings.registrationPollMs, left);
        while (waited.elapsed() < nextAsk) {
            if (m_host.stopRequested())
                return false;
            QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, nextAsk - waited.elapsed())));
        }
    }
    *failure = kNotRegistered;
    return false;
}

void corvane::PhoneSubmitter::start(int row, const RowSubmission &submission)
{
    m_finished = FinishedRow{row, submit(submission)};
}

std::optional<corvane::FinishedRow> corvane::PhoneSubmitter::takeFinished(bool)
{
    return std::exchange(m_finished, std::nullopt);
}

corvane::SubmitAnswer corvane::PhoneSubmitter::submit(const RowSubmission &row)
{
    if (!row.missing.parts.isEmpty())
        m_modem.selectParts(row.missing);
    m_modem.setLanguageTables(row.languageTables);
    const int32_t descriptor = m_settings.descriptor;
    const bool ok = m_mode == 1
        ? m_modem.Send_PDU_SMS(descriptor, row.number, row.message, m_settings.serviceCentre, row.flash, row.unicode)
        : m_modem.Send_Text_SMS(descriptor, row.number, row.message, m_settings.serviceCentre, row.flash, row.unicode);
    SubmitAnswer answer;
    answer.outcome = m_modem.lastSubmitOutcome();
    // Only the senders' boolean tells a full confirmation; short of it the
    // line is not to be trusted.
    if (!ok && answer.outcome == SubmitOutcome::Sent)
        answer.outcome = SubmitOutcome::LineFailure;
    answer.parts = m_modem.lastSubmitParts();
    answer.partsConfirmed = m_modem.lastSubmitPartsConfirmed();
    answer.reference = m_modem.lastSubmitReference();
    answer.answer = m_modem.lastSubmitAnswer();
    answer.messageReferences = m_modem.lastSubmitMessageReferences();
    answer.ambiguous = answer.outcome == SubmitOutcome::Unconfirmed && m_modem.lastSubmitAmbiguous();
    answer.languageTables = m_modem.languageTables();
    m_modem.setLanguageTables(m_settings.languageTables);
    return answer;
}
