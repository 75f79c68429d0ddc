#include "sending/SendJob.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "modem/MFCSMS.h"
#include "recipients/MessageLength.h"
#include "sending/DelayedDelivery.h"
#include "sending/SendTexts.h"
#include "stores/SentItemStore.h"
#include "stores/TemplateStore.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <climits>

std::atomic<int32_t> sms_thread_var{0};

using namespace corvane::sendtext;

namespace {

void waitMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// The phone's final answer line (the response may begin with the echo of
// what was sent), for the progress text and the summary.
QString answerText(const QString &response)
{
    const QStringList lines = response.split(QRegularExpression(QStringLiteral("[\\r\\n]")), Qt::SkipEmptyParts);
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        const QString line = lines.at(i).simplified();
        if (!line.isEmpty())
            return line;
    }
    return QStringLiteral("no answer");
}

} // namespace

corvane::SendJob::SendJob(MFCSMS &modem, SendJobHost &host, const SendJobSettings &settings)
    : m_modem(modem), m_host(host), m_settings(settings)
{
}

bool corvane::SendJob::Send_SMS_Thread()
{
    int32_t idle = 0;
    if (!sms_thread_var.compare_exchange_strong(idle, 1)) {
        m_summary = SendSummary();
        return false;
    }
    struct Release
    {
        ~Release() { sms_thread_var.store(0); }
    } release;
    m_summary = Send_SMS_Func();
    return true;
}

bool corvane::sendJobRunning()
{
    return sms_thread_var.load() != 0;
}

corvane::SendSummary corvane::SendJob::Send_SMS_Func()
{
    SendSummary summary;
    const SendInputs in = m_host.inputs();
    const SendOptions &opt = in.options;

    const auto refuse = [&](const QString &text, SendFocus focus) {
        m_host.showMessage(text, focus);
        summary.end = SendSummary::End::Refused;
        summary.message = text;
        return summary;
    };

    // Preconditions: nothing is opened before all of them pass.
    if (in.devicePath.isEmpty())
        return refuse(kNoDevice, SendFocus::None);
    if (!Trim_Str(in.numberFieldText).isEmpty())
        return refuse(kNumberNotInserted, SendFocus::NumberField);
    if (in.rows.isEmpty())
        return refuse(kListEmpty, SendFocus::NumberField);
    Message_IS = in.composerText;
    const QString countText = Trim_Str(opt.delayedCountText);
    const QString timeText = Trim_Str(opt.delayedTimeText);
    if (opt.delayedDelivery && countText.isEmpty())
        return refuse(kNoDelayValues, SendFocus::DelayedCount);
    if (opt.delayedDelivery && timeText.isEmpty())
        return refuse(kNoDelayValues, SendFocus::DelayedTime);
    if (Blank_Msg_Chk(in.rows, in.composerText) && !m_host.askYesNo(kBlankQuestion)) {
        summary.end = SendSummary::End::Cancelled;
        return summary;
    }
    QList<RecipientEntry> rows = in.rows;
    if (in.previousComposerMessage != in.composerText) {
        const int answer = m_host.runFillQuestion(in.composerText);
        if (answer == 1) {
            rows = m_host.rows();
        } else if (answer != 0) {
            summary.end = SendSummary::End::Cancelled;
            return summary;
        }
    }

    // The probe proves the device can be opened exclusively; it is closed
    // again before the first command, which goes over the exchange line.
    const int32_t descriptor = m_modem.OpenSerialPort(in.devicePath.toUtf8());
    if (descriptor < 0)
        return refuse(kDeviceNotWorking, SendFocus::None);

    ExclusionNumbers excluded;
    if (opt.exclusion)
        excluded = m_host.rebuildExclusionNumbers();

    summary.rowCount = int(rows.size());
    m_host.showProgressInitialising(summary.rowCount);
    bool activityRunning = true;
    m_host.startActivity();
    bool progressShown = true;

    m_modem.CloseSerialPort(descriptor);
    if (!m_modem.isPortOpen())
        m_modem.initPort(in.devicePath);
    m_modem.setReadTimeout(m_settings.probeReadTimeoutSeconds);

    bool error = false;
    if (!m_modem.Check_Connection(descriptor)) {
        m_host.showMessage(kCouldNotInitialise, SendFocus::None);
        summary.end = SendSummary::End::Failed;
        summary.message = kCouldNotInitialise;
        error = true;
    } else {
        const PauseSettings pause = readPauseSettings(opt.delayedDelivery, countText, timeText);
        const bool unicode = opt.unicode;
        const bool flash = opt.flash;
        const int32_t mode = m_modem.PDU_or_Text_SMS(descriptor);
        if (mode == 1)
            m_modem.Prepare_Modem_For_PDU_SMS(descriptor);
        else if (mode == 2)
            m_modem.Prepare_Modem_For_Text_SMS(descriptor);

        int processed = 0;
        const QString date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));

        Stop_SMS_Sending_Now.store(false);
        m_host.showProgressSending();
        m_modem.setReadTimeout(m_settings.sendReadTimeoutSeconds);

        int sentInBatch = 0;
        const int rowCount = int(rows.size());
        summary.rowCount = rowCount;
        QSet<QString> earlierNumbers;

        for (int i = 0; i < rowCount; ++i) {
            if (Stop_SMS_Sending_Now.load())
                break;
            if (mode == 0) {
                error = true;
                break;
            }
            const QString number = rows.at(i).Number;
            const QString message = rows.at(i).Message.left(kMaxMessageLength);
            const bool seenBefore = earlierNumbers.contains(number);
            earlierNumbers.insert(number);

            m_host.showRow(i + 1, rowCount, number);
            ++processed;
            summary.processed = processed;
            m_host.setMessageProgress(100);

            if (opt.exclusion && excluded.Check_Exclusion_Number(number)) {
                m_host.setCurrentNumberText(number + kExcludedSuffix);
                ++summary.excluded;
                waitMs(m_settings.afterSkipMs);
                continue;
            }
            if (opt.skipDuplicates && seenBefore) {
                m_host.setCurrentNumberText(number + kSkippedSuffix);
                ++summary.skipped;
                waitMs(m_settings.afterSkipMs);
                continue;
            }

            const bool ok = mode == 1
                ? m_modem.Send_PDU_SMS(descriptor, number, message, in.serviceCentre, flash, unicode)
                : m_modem.Send_Text_SMS(descriptor, number, message, in.serviceCentre, flash, unicode);
            const SubmitOutcome outcome = m_modem.lastSubmitOutcome();
            const QString response = m_modem.m_sLastResponse();
            waitMs(m_settings.afterSubmissionMs);

            if (!ok || outcome != SubmitOutcome::Sent) {
                if (outcome == SubmitOutcome::Rejected) {
                    // The phone is still there: this row is lost, the rest of the list is not.
                    const QString answer = answerText(response);
                    m_host.setCurrentNumberText(number + kNotSentInfix + answer);
                    summary.notSent.append(RefusedRow{number, answer});
                    waitMs(m_settings.afterRefusalMs);
                    continue;
                }
                error = true;
                m_host.showMessage(kConnectionError, SendFocus::None);
                summary.end = SendSummary::End::Failed;
                summary.message = kConnectionError;
                break;
            }

            ++sentInBatch;
            ++summary.sent;
            if (opt.saveSentItems)
                appendSentRecord(number, message, date);
            if (opt.saveTemplates && !Trim_Str(message).isEmpty())
                appendTemplateIfNew(message);

            // Pause check: after every batch of sent messages, unless the list is done.
            if (!opt.delayedDelivery || sentInBatch != pause.batchSize)
                continue;
            sentInBatch = 0;
            if (processed == rowCount)
                continue;
            const int64_t length = pauseLengthMs(pause);
            if (length < 0)
                continue;
            const int32_t lengthMs = int32_t(std::min<int64_t>(length, INT_MAX));
            GSM_Pause_Delay_Time.store(lengthMs);
            const QString pauseText = pauseTimeText(lengthMs);
            int32_t remaining = lengthMs - 1000;
            GSM_Pause_Delay_Time.store(remaining);
            m_host.stopActivity();
            activityRunning = false;
            m_host.setMessageProgress(0);
            m_host.pauseStarted(pauseText, lengthMs);
            while (remaining > 0) {
                if (Stop_SMS_Sending_Now.load() || GSM_Pause_Delay_Time.load() == 0)
                    break;
                waitMs(m_settings.pauseSecondMs);
                remaining -= 1000;
                m_host.pauseProgress(std::max(remaining, 0));
            }
            if (!Stop_SMS_Sending_Now.load())
                waitMs(m_settings.pauseSecondMs);
            GSM_Pause_Delay_Time.store(0);
            m_host.pauseEnded();
            m_host.startActivity();
            activityRunning = true;
        }

        if (activityRunning) {
            m_host.stopActivity();
            activityRunning = false;
        }
        if (mode == 0) {
            m_host.showMessage(kCouldNotInitialise, SendFocus::None);
            summary.end = SendSummary::End::Failed;
            summary.message = kCouldNotInitialise;
        }
        m_host.closeProgress();
        progressShown = false;
        const bool stopped = Stop_SMS_Sending_Now.load();
        if (!stopped && !error) {
            m_host.showMessage(completionText(summary.notSent), SendFocus::None);
            summary.end = SendSummary::End::Completed;
        } else if (!error) {
            summary.end = SendSummary::End::Stopped;
        }
    }

    // Clean-up, also after a failed connection test.
    if (m_modem.isPortOpen())
        m_modem.closePort();
    if (activityRunning)
        m_host.stopActivity();
    if (progressShown)
        m_host.closeProgress();
    return summary;
}
