#include "sending/SendJob.h"

#include "core/SharedState.h"
#include "core/TextHelpers.h"
#include "gateway/GatewayDevice.h"
#include "modem/MFCSMS.h"
#include "recipients/MessageLength.h"
#include "recipients/NumberRules.h"
#include "sending/DelayedDelivery.h"
#include "sending/GatewaySubmitter.h"
#include "sending/PhoneSubmitter.h"
#include "sending/SendForecast.h"
#include "sending/SendTexts.h"
#include "stores/ExclusionTexts.h"
#include "stores/SentItemStore.h"
#include "stores/TemplateStore.h"

#include <QDate>
#include <QElapsedTimer>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <climits>
#include <vector>

std::atomic<int32_t> sms_thread_var{0};

using namespace corvane::sendtext;

namespace {

void waitMs(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

// "Sent items not saved: 3 (SentItem.KOLT: No space left on device)".
QString storeFailureLine(const QString &format, int count, const QString &error)
{
    return format.arg(count).arg(error);
}

// "5551001 was refused (+CMS ERROR: 42): try 2 of 3 in 10 s"; with parts
// above one, the part too (a gateway request carries the whole row: 0).
QString retryNoticeText(const QString &number, const QString &refusal, int nextTry, int tries, int waitingMs,
                        int part = 0, int parts = 0)
{
    const QString text = (parts > 1 ? kRetryPartNotice : kRetryNotice)
                             .arg(number, refusal)
                             .arg(nextTry)
                             .arg(tries)
                             .arg((waitingMs + 999) / 1000);
    // The one-part notice has no place for the part: a surplus argument only warns.
    return parts > 1 ? text.arg(part).arg(parts) : text;
}

} // namespace

corvane::SendJob::SendJob(MFCSMS &modem, SendJobHost &host, const SendJobSettings &settings)
    : m_modem(modem), m_host(host), m_settings(settings)
{
}

corvane::SendJob::~SendJob()
{
    m_modem.setSubmissionObserver(nullptr);
    m_modem.setStopFlag(nullptr);
}

void corvane::SendJob::setStopFlags(const StopFlags *flags)
{
    m_flags = flags ? flags : &m_ownFlags;
}

bool corvane::SendJob::stopRequested() const
{
    return m_flags->stop.load();
}

void corvane::SendJob::addRecorder(JobRecorder *recorder)
{
    m_recorders.append(recorder);
}

bool corvane::SendJob::startRecorders()
{
    JobStart start;
    start.time = QDateTime::currentDateTime();
    start.options = m_in.options;
    start.mode = m_mode;
    start.rows.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        start.rows.append(RecipientEntry{m_rows.at(i).Number, cutToMessageLimit(m_rows.at(i).Message)});
        start.prior.append(priorStatus(i));
    }
    for (JobRecorder *recorder : std::as_const(m_recorders)) {
        QString error;
        if (!recorder->jobStarting(start, &error)) {
            fail(error);
            return false;
        }
    }
    m_modem.setSubmissionObserver(this);
    return true;
}

void corvane::SendJob::endRecorders()
{
    m_modem.setSubmissionObserver(nullptr);
    const JobEnd end = m_error ? JobEnd::Failed : m_stopped ? JobEnd::Stopped : JobEnd::Completed;
    for (JobRecorder *recorder : std::as_const(m_recorders))
        recorder->jobEnded(end);
}

bool corvane::SendJob::partSubmitting(const SubmissionPart &part)
{
    return rowPartSubmitting(m_currentRow, part);
}

void corvane::SendJob::partAnswered(const SubmissionPart &part, const PartAnswer &answer)
{
    rowPartAnswered(m_currentRow, part, answer);
}

bool corvane::SendJob::rowPartSubmitting(int row, const SubmissionPart &part)
{
    for (JobRecorder *recorder : std::as_const(m_recorders)) {
        if (!recorder->partSubmitting(row, part, &m_recordError))
            return false;
    }
    return true;
}

void corvane::SendJob::rowPartAnswered(int row, const SubmissionPart &part, const PartAnswer &answer)
{
    for (JobRecorder *recorder : std::as_const(m_recorders))
        recorder->partAnswered(row, part, answer);
}

corvane::CommitStep corvane::SendJob::rowPartsCommit()
{
    std::vector<CommitStep> steps;
    for (JobRecorder *recorder : std::as_const(m_recorders)) {
        if (CommitStep step = recorder->commitStep())
            steps.push_back(std::move(step));
    }
    if (steps.empty())
        return {};
    return [steps = std::move(steps)](QString *error) {
        return std::all_of(steps.begin(), steps.end(), [error](const CommitStep &step) { return step(error); });
    };
}

void corvane::SendJob::rowPartsNotCommitted(const QString &error)
{
    if (m_recordError.isEmpty())
        m_recordError = error;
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
    m_summary = SendSummary();
    m_in = m_host.inputs();
    // The custom service centre is kept as typed, dashes included; the phone
    // gets the number alone (a dash would make every PDU's address invalid
    // and reach AT+CSCA as it stands).
    m_in.serviceCentre = Trim_Str(QString(m_in.serviceCentre).remove(QLatin1Char('-')));
    m_rows = m_in.rows;
    m_excluded = ExclusionNumbers();
    m_sentRecordFailures = m_templateFailures = 0;
    m_sentRecordError.clear();
    m_templateError.clear();
    m_error = false;
    m_stopped = false;
    m_activityOn = false;
    m_mode = 0;
    m_modem.setStopFlag(&m_flags->stop);
    if (!checkPreconditions())
        return m_summary;

    const bool gateway = m_in.gateway.has_value();
    // The probe proves the device can be opened exclusively; it is closed
    // again before the first command, which goes over the exchange line.
    m_descriptor = gateway ? -1 : m_modem.OpenSerialPort(m_in.devicePath.toUtf8());
    if (!gateway && m_descriptor < 0) {
        m_host.showMessage(kDeviceNotWorking, SendFocus::None);
        m_summary.end = SendSummary::End::Refused;
        m_summary.message = kDeviceNotWorking;
        return m_summary;
    }
    if (m_in.options.exclusion) {
        m_excluded = m_host.rebuildExclusionNumbers();
        // Someone on an applied list that cannot be read must not be messaged without a word.
        const QStringList unusable = m_excluded.unusableLists();
        if (!unusable.isEmpty()
            && !m_host.askYesNoDefaultNo(QString::fromUtf8(corvane::texts::kSendDespiteExclusions).arg(unusable.join(QLatin1Char('\n'))))) {
            if (!gateway)
                m_modem.CloseSerialPort(m_descriptor);
            m_summary.end = SendSummary::End::Cancelled;
            return m_summary;
        }
    }

    // Asked before a word goes to the phone: No leaves it untouched.
    if (!confirmLargeSend()) {
        m_modem.CloseSerialPort(m_descriptor);
        m_summary.end = SendSummary::End::Cancelled;
        return m_summary;
    }

    m_summary.rowCount = int(m_rows.size());
    m_host.showProgressInitialising(m_summary.rowCount);
    setActivity(true);
    bool progressShown = true;

    if (prepareSubmitter()) {
        sendRows();
        setActivity(false);
        m_host.reportRows(m_summary.rows);
        if (m_mode == 0)
            fail(kCouldNotInitialise);
        m_host.closeProgress();
        progressShown = false;
        const QString storeNote = m_summary.storeFailures.join(QLatin1Char('\n'));
        if (!m_error && !m_stopped) {
            const QString completion = completionText(m_summary);
            m_host.showMessage(storeNote.isEmpty() ? completion : completion + QStringLiteral("\n\n") + storeNote,
                               SendFocus::None);
            m_summary.end = SendSummary::End::Completed;
        } else {
            if (!m_error)
                m_summary.end = SendSummary::End::Stopped;
            // No completion message to carry it: a lost record is still told.
            if (!storeNote.isEmpty())
                m_host.showMessage(storeNote, SendFocus::None);
        }
    }

    // Clean-up, also after a failed connection test.
    if (progressShown) {
        // The modem could not be prepared: nothing was attempted.
        m_summary.rows = notAttemptedRows(m_rows);
        m_host.reportRows(m_summary.rows);
    }
    m_submitter.reset();
    m_gatewayReports.reset();
    if (m_delivery) {
        m_modem.leaveDeliveryReportRouting();
        m_delivery.reset();
    }
    if (m_modem.isPortOpen())
        m_modem.closePort();
    setActivity(false);
    if (progressShown)
        m_host.closeProgress();
    return m_summary;
}

bool corvane::SendJob::checkPreconditions()
{
    const auto refuse = [this](const QString &text, SendFocus focus) {
        m_host.showMessage(text, focus);
        m_summary.end = SendSummary::End::Refused;
        m_summary.message = text;
        return false;
    };
    const auto cancel = [this] {
        m_summary.end = SendSummary::End::Cancelled;
        return false;
    };

    if (m_in.devicePath.isEmpty() && !m_in.gateway)
        return refuse(kNoDevice, SendFocus::None);
    if (!Trim_Str(m_in.numberFieldText).isEmpty())
        return refuse(kNumberNotInserted, SendFocus::NumberField);
    if (m_in.rows.isEmpty())
        return refuse(kListEmpty, SendFocus::NumberField);
    m_countText = Trim_Str(m_in.options.delayedCountText);
    m_timeText = Trim_Str(m_in.options.delayedTimeText);
    if (m_in.options.delayedDelivery && m_countText.isEmpty())
        return refuse(kNoDelayValues, SendFocus::DelayedCount);
    if (m_in.options.delayedDelivery && m_timeText.isEmpty())
        return refuse(kNoDelayValues, SendFocus::DelayedTime);
    if (Blank_Msg_Chk(m_in.rows, m_in.composerText) && !m_host.askYesNo(kBlankQuestion))
        return cancel();
    if (m_in.previousComposerMessage != m_in.composerText) {
        const int answer = m_host.runFillQuestion(m_in.composerText);
        if (answer == 1)
            m_rows = m_host.rows();
        else if (answer != 0)
            return cancel();
    }
    return true;
}

bool corvane::SendJob::confirmLargeSend()
{
    if (m_in.askAboveRows < 0 || m_rows.size() <= m_in.askAboveRows)
        return true;
    QList<int> partsSentBefore;
    partsSentBefore.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const RecipientStatus prior = priorStatus(i);
        partsSentBefore.append(prior.outcome == Outcome::PartlySent ? prior.partsSent : 0);
    }
    // A phone is counted as in PDU mode: it says its mode only once the line
    // is open, and the question comes first.
    const bool gateway = m_in.gateway || isGatewayDevicePath(m_in.devicePath);
    const SendForecast forecast =
        forecastSend(m_rows, m_in.options, m_excluded, readPauseSettings(m_in.options.delayedDelivery, m_countText, m_timeText),
                     m_in.gateway ? m_in.gateway->paceMs : m_settings.paceMs,
                     gateway ? gsm::PartRoute::Gateway : gsm::PartRoute::Phone, partsSentBefore);
    return m_host.askYesNoDefaultNo(largeSendQuestion(forecast, m_in.deviceName));
}

bool corvane::SendJob::prepareSubmitter()
{
    m_pause = readPauseSettings(m_in.options.delayedDelivery, m_countText, m_timeText);
    m_mode = 0;
    const bool gateway = m_in.gateway.has_value();
    if (gateway)
        m_submitter = gatewaySubmitter();
    else
        m_submitter = std::make_unique<PhoneSubmitter>(m_modem, static_cast<PhonePreparationHost &>(*this),
                                                       phoneSubmitterSettings());
    QString failure;
    if (!m_submitter->prepare(&failure)) {
        fail(failure);
        return false;
    }
    m_mode = m_submitter->cutMode();
    if (!(gateway ? prepareGatewayReports() : preparePhoneReports()))
        return false;
    m_date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    return true;
}

std::unique_ptr<corvane::Submitter> corvane::SendJob::gatewaySubmitter()
{
    if (m_in.options.deliveryReports) {
        // The tracker comes once the gateway has answered; no request goes before.
        m_in.gateway->deliveryUrl = [this](int row) {
            return m_gatewayReports ? m_gatewayReports->deliveryUrl(row) : QString();
        };
    }
    return std::make_unique<GatewaySubmitter>(
        *m_in.gateway, static_cast<RowPartObserver &>(*this), m_flags->stop,
        RetryPolicy{m_in.options.retries, m_settings.retryWaitsMs},
        [this](int row, const SubmissionPart &, int nextTry, int tries, int waitMs, const QString &refusal) {
            // One request carries every part of a row: the notice names the row only.
            m_host.setCurrentNumberText(
                retryNoticeText(m_summary.rows.at(row).number, refusal, nextTry, tries, waitMs));
        });
}

corvane::PhoneSubmitterSettings corvane::SendJob::phoneSubmitterSettings()
{
    PhoneSubmitterSettings phone;
    phone.devicePath = m_in.devicePath;
    phone.descriptor = m_descriptor;
    phone.serviceCentre = m_in.serviceCentre;
    phone.languageTables = m_in.options.languageTables;
    phone.deliveryReports = m_in.options.deliveryReports;
    phone.probeReadTimeoutSeconds = m_settings.probeReadTimeoutSeconds;
    phone.sendReadTimeoutSeconds = m_settings.sendReadTimeoutSeconds;
    phone.paceMs = m_settings.paceMs;
    phone.registrationWaitMs = m_settings.registrationWaitMs;
    phone.registrationPollMs = m_settings.registrationPollMs;
    phone.registrationSecondMs = m_settings.registrationSecondMs;
    phone.retry = RetryPolicy{m_in.options.retries, m_settings.retryWaitsMs};
    phone.retryNotice = [this](const SubmissionPart &part, int nextTry, int tries, int waitMs, const QString &refusal) {
        m_host.setCurrentNumberText(
            retryNoticeText(m_currentNumber, refusal, nextTry, tries, waitMs, part.part, part.parts));
    };
    return phone;
}

bool corvane::SendJob::preparePhoneReports()
{
    m_delivery.reset();
    if (m_mode != 0)
        readStoredReports();
    if (m_mode != 0 && (m_in.options.deliveryReports || m_late)) {
        m_delivery = std::make_unique<DeliveryTracker>(m_modem);
        if (m_late)
            m_delivery->keepUnmatched();
    }
    if (m_mode != 0 && m_in.options.deliveryReports) {
        // A phone that routes none still gets the request: it keeps the reports itself.
        m_modem.routeDeliveryReports();
    }
    if (m_mode == 2)
        tellTextModeChanges();
    return true;
}

bool corvane::SendJob::prepareGatewayReports()
{
    m_gatewayReports.reset();
    if (m_in.options.deliveryReports) {
        const GatewaySendSettings &gateway = *m_in.gateway;
        if (!gateway.reportListener) {
            fail(kNoReportListener.arg(gateway.reportsRefused));
            return false;
        }
        m_gatewayReports = std::make_unique<GatewayDeliveryTracker>(*gateway.reportListener, int(m_rows.size()));
    }
    return true;
}

std::optional<QString> corvane::SendJob::askSimPin(int triesLeft)
{
    return m_host.askSimPin(triesLeft);
}

void corvane::SendJob::waitingForNetwork(int secondsLeft)
{
    m_host.waitingForNetwork(secondsLeft);
    m_host.setCurrentNumberText(kWaitingForNetwork.arg(secondsLeft));
}

void corvane::SendJob::tellTextModeChanges()
{
    QList<QPair<QString, QString>> numbersAndMessages;
    for (const RecipientEntry &row : std::as_const(m_rows))
        numbersAndMessages.append({row.Number, cutToMessageLimit(row.Message)});
    const MFCSMS::TextModeForecast forecast = m_modem.forecastTextMode(
        numbersAndMessages, m_in.serviceCentre, m_in.options.flash, m_in.options.unicode);
    QStringList said;
    if (forecast.longMessages > 0) {
        const QString pieces = forecast.fewestPieces == forecast.mostPieces
            ? QString::number(forecast.mostPieces)
            : QStringLiteral("%1 to %2").arg(forecast.fewestPieces).arg(forecast.mostPieces);
        said << kUnlinkedLongMessages.arg(forecast.longMessages).arg(pieces);
    }
    if (forecast.tablesUnused)
        said << kTablesNotInTextMode;
    if (forecast.lineEndsChange)
        said << kLineEndsArriveAsCr;
    if (!said.isEmpty())
        m_host.showMessage(said.join(QStringLiteral("\n\n")), SendFocus::None);
}

void corvane::SendJob::sendRows()
{
    m_host.showProgressSending();
    m_sentInBatch = 0;
    m_summary.rowCount = int(m_rows.size());
    m_summary.rows = notAttemptedRows(m_rows);
    for (RowResult &row : m_summary.rows)
        row.duplicatesSkipped = m_in.options.skipDuplicates;
    QString failure;
    if (!m_submitter->ready(&failure)) {
        if (!failure.isEmpty())
            fail(failure);
        if (m_mode == 0)
            m_error = true; // reported once the loop is over
        else
            m_stopped = stopRequested();
        return;
    }
    m_recordError.clear();
    // Rows in flight together share one sync of the journal.
    for (JobRecorder *recorder : std::as_const(m_recorders))
        recorder->setGroupCommit(m_submitter->window() > 1);
    if (!startRecorders())
        return;
    sendEachRow();
    // A stop from here on ends the wait for reports only: every row was reached.
    m_stopped = stopRequested();
    waitForDeliveryReports();
    endRecorders();
}

void corvane::SendJob::sendEachRow()
{
    // Numbers of earlier rows, for the duplicate test. A row the phone
    // refused is not one: the job goes on after it, so a later row may still
    // reach the number; a duplicate of a row still in flight therefore waits
    // for its answer.
    m_earlierNumbers.clear();
    m_numbersInFlight.clear();
    m_started.clear();
    m_identities.clear();
    m_ending = false;
    const int window = std::max(1, m_submitter->window());
    const bool batches = m_in.options.delayedDelivery && m_pause.batchSize > 0;
    for (int i = 0; i < m_summary.rowCount && !m_ending && !stopRequested(); ++i) {
        // Any form of a number is the same phone.
        const QString number = numberIdentity(m_rows.at(i).Number);
        m_identities.insert(i, number);
        while (!m_ending && m_in.options.skipDuplicates && m_numbersInFlight.contains(number))
            takeAnswer(true);
        // A batch before a pause takes no more rows than it has room for.
        while (!m_ending && !m_started.isEmpty()
               && (m_started.size() >= window || (batches && m_sentInBatch + m_started.size() >= m_pause.batchSize)))
            takeAnswer(true);
        if (m_ending || stopRequested())
            break;
        m_currentRow = i;
        const RowEnd end = sendRow(i, m_earlierNumbers.contains(number));
        if (end == RowEnd::Stopped)
            break;
        if (end != RowEnd::Started)
            concludeRow(i, end);
        while (takeAnswer(false)) {
        }
    }
    // Every row handed over gets its answer, also after Stop.
    while (!m_started.isEmpty())
        takeAnswer(true);
}

bool corvane::SendJob::takeAnswer(bool wait)
{
    const std::optional<FinishedRow> finished = m_submitter->takeFinished(wait);
    if (!finished)
        return false;
    finishRow(*finished);
    return true;
}

void corvane::SendJob::finishRow(const FinishedRow &finished)
{
    const RowEnd end = applyAnswer(finished.row, finished.answer);
    m_started.remove(finished.row);
    const QString number = m_identities.value(finished.row);
    if (--m_numbersInFlight[number] <= 0)
        m_numbersInFlight.remove(number);
    if (end == RowEnd::Sent) {
        // Recorded the moment the phone has confirmed it, so a job ended during
        // the pace before the next row still has the record of what it delivered.
        const QString &shown = m_rows.at(finished.row).Number;
        const QString failure = recordSentMessage(shown, cutToMessageLimit(m_rows.at(finished.row).Message));
        if (!failure.isEmpty())
            m_host.setCurrentNumberText(shown + kSentButInfix + failure);
        ++m_sentInBatch;
        ++m_summary.sent;
    }
    concludeRow(finished.row, end);
}

void corvane::SendJob::concludeRow(int index, RowEnd end)
{
    RowResult &result = m_summary.rows[index];
    if (result.outcome != Outcome::NotAttempted) {
        result.time = QDateTime::currentDateTime();
        for (JobRecorder *recorder : std::as_const(m_recorders))
            recorder->rowFinished(index, result);
    }
    if (!m_recordError.isEmpty()) {
        // Nothing more may go that could not be recorded first.
        if (!m_error)
            fail(m_recordError);
        end = RowEnd::LineFailed;
    }
    if (end != RowEnd::Refused)
        m_earlierNumbers.insert(m_identities.value(index));
    m_identities.remove(index);
    if (end == RowEnd::LineFailed)
        m_ending = true;
    if (end == RowEnd::Sent && !m_ending)
        pauseIfDue();
}

corvane::SendJob::RowEnd corvane::SendJob::sendRow(int index, bool seenBefore)
{
    const SendOptions &opt = m_in.options;
    const QString number = m_rows.at(index).Number;
    const QString message = cutToMessageLimit(m_rows.at(index).Message);
    RowResult &result = m_summary.rows[index];

    const bool excluded = opt.exclusion && m_excluded.Check_Exclusion_Number(number);
    const bool skipped = !excluded && opt.skipDuplicates && seenBefore;
    // The previous row's text stays up while the pace holds this one back.
    if (!excluded && !skipped && !m_submitter->waitForPace(true))
        return RowEnd::Stopped;
    if (!holdWhileStopIsAsked())
        return RowEnd::Stopped;

    m_host.showRow(index + 1, m_summary.rowCount, number);
    ++m_summary.processed;
    m_host.setMessageProgress(100);

    if (excluded) {
        m_host.setCurrentNumberText(number + kExcludedSuffix);
        ++m_summary.excluded;
        result.outcome = Outcome::Excluded;
        return RowEnd::Passed;
    }
    if (skipped) {
        m_host.setCurrentNumberText(number + kSkippedSuffix);
        ++m_summary.skipped;
        result.outcome = Outcome::Skipped;
        return RowEnd::Passed;
    }
    return submitRow(index, message);
}

corvane::SendJob::RowEnd corvane::SendJob::submitRow(int index, const QString &message)
{
    const SendOptions &opt = m_in.options;
    RowResult &result = m_summary.rows[index];
    const QString &number = result.number;
    // A row partly sent by an earlier job gets its missing parts only, with
    // the reference, count and coding its first parts had.
    const RecipientStatus prior = priorStatus(index);
    const bool completing =
        prior.outcome == Outcome::PartlySent && prior.partsSent > 0 && prior.partsSent < prior.parts;
    // With language tables, a message they carry goes in 7-bit (PDU mode only).
    bool unicode = m_mode == 1 ? sendsAsUnicode(message, opt.unicode, opt.languageTables) : opt.unicode;
    RowSubmission row;
    row.languageTables = opt.languageTables;
    if (completing) {
        const bool otherMode = prior.cut.mode != m_submitter->cutMode();
        if (otherMode || !prior.cut.unknownTables.isEmpty()) {
            static_cast<RecipientStatus &>(result) = prior;
            result.answer = otherMode ? kOtherMode : kUnknownTables.arg(prior.cut.unknownTables);
            m_host.setCurrentNumberText(number + kNotSentInfix + result.answer);
            m_summary.notSent.append(RefusedRow{number, result.answer});
            return RowEnd::Refused;
        }
        unicode = prior.cut.unicode;
        // Cut as the first parts were: in the tables the first job offered.
        row.languageTables = prior.cut.languageTables;
        QList<int> missing;
        for (int part = prior.partsSent + 1; part <= prior.parts; ++part)
            missing << part;
        row.missing = PartSelection{missing, prior.cut.reference, prior.parts};
    }
    m_currentNumber = number;
    // A number libphonenumber places goes as international, whatever the
    // local network dials abroad with.
    row.number = wireNumber(number);
    row.message = message;
    row.unicode = unicode;
    row.flash = opt.flash;
    m_started.insert(index, row);
    ++m_numbersInFlight[m_identities.value(index)];
    m_submitter->start(index, row);
    return RowEnd::Started;
}

corvane::SendJob::RowEnd corvane::SendJob::applyAnswer(int index, const SubmitAnswer &answer)
{
    RowResult &result = m_summary.rows[index];
    const QString &number = result.number;
    const RecipientStatus prior = priorStatus(index);
    const bool completing =
        prior.outcome == Outcome::PartlySent && prior.partsSent > 0 && prior.partsSent < prior.parts;
    const SubmitOutcome outcome = answer.outcome;
    result.parts = answer.parts;
    result.partsSent = (completing ? prior.partsSent : 0) + answer.partsConfirmed;
    result.cut = MessageCut{m_mode, m_started.value(index).unicode, completing ? prior.cut.reference : answer.reference,
                            answer.languageTables};

    // Sent only when the phone confirmed every part.
    if (outcome == SubmitOutcome::Sent) {
        result.outcome = answer.queued ? Outcome::Queued : Outcome::Sent;
        if (answer.queued)
            result.answer = answer.answer;
        if (m_gatewayReports) {
            m_gatewayReports->addSentRow(index, number, answer);
            result.delivery = Outcome::AwaitingReport;
        } else if (m_delivery && m_in.options.deliveryReports) {
            m_delivery->addSentRow(index, number, answer.messageReferences, answer.parts);
            result.delivery = Outcome::AwaitingReport;
        }
        return RowEnd::Sent;
    }
    if (outcome == SubmitOutcome::Rejected) {
        // The phone is still there: this row is lost, the rest of the list is not.
        result.outcome = result.partsSent > 0 ? Outcome::PartlySent : Outcome::NotSent;
        result.answer = answer.answer;
        m_host.setCurrentNumberText(number + kNotSentInfix + result.answer);
        m_summary.notSent.append(RefusedRow{number, result.answer});
        if (answer.jobEnd.isEmpty())
            return RowEnd::Refused;
        // No further row would go either; the ones in flight still get their answers.
        if (!m_error)
            fail(answer.jobEnd);
        return RowEnd::LineFailed;
    }
    // "Network timeout": the network may have taken it, and the phone is in
    // step; the row is not confirmed and the rest of the list goes on.
    if (outcome == SubmitOutcome::Unconfirmed && answer.ambiguous) {
        result.outcome = Outcome::NotConfirmed;
        result.partsSent += 1;
        result.answer = answer.answer;
        m_host.setCurrentNumberText(number + kNotConfirmedInfix + result.answer);
        return RowEnd::Passed;
    }
    // Handed over without an answer: the phone may well have sent it, and
    // sending it again would repeat it. Lost on the line after some parts
    // went: those parts are confirmed, the rest never reached the phone.
    if (outcome == SubmitOutcome::Unconfirmed) {
        result.outcome = Outcome::NotConfirmed;
        result.partsSent += 1;
    } else {
        result.outcome = result.partsSent > 0 ? Outcome::PartlySent : Outcome::NotSent;
        result.answer = answer.answer;
    }
    if (!m_error)
        fail(answer.jobEnd.isEmpty() ? lineFailureText(result) : answer.jobEnd);
    return RowEnd::LineFailed;
}

corvane::RecipientStatus corvane::SendJob::priorStatus(int index) const
{
    // A fill that changed the row since made its earlier status stale.
    if (index >= m_in.statuses.size() || index >= m_in.rows.size() || m_in.rows.at(index) != m_rows.at(index))
        return RecipientStatus();
    return m_in.statuses.at(index);
}

QString corvane::SendJob::recordSentMessage(const QString &number, const QString &message)
{
    const SendOptions &opt = m_in.options;
    QString failures;
    QString error;
    if (opt.saveSentItems && !appendSentRecord(number, message, m_date, &error)) {
        ++m_sentRecordFailures;
        if (m_sentRecordError.isEmpty())
            m_sentRecordError = error;
        failures = kSentItemsNotSaved + error;
    }
    error.clear();
    if (opt.saveTemplates && !Trim_Str(message).isEmpty() && !appendTemplateIfNew(message, &error)
        && !error.isEmpty()) {
        ++m_templateFailures;
        if (m_templateError.isEmpty())
            m_templateError = error;
        failures += (failures.isEmpty() ? QString() : QStringLiteral("; ")) + kTemplateNotSaved + error;
    }
    m_summary.storeFailures.clear();
    if (m_sentRecordFailures > 0)
        m_summary.storeFailures << storeFailureLine(kSentItemsLost, m_sentRecordFailures, m_sentRecordError);
    if (m_templateFailures > 0)
        m_summary.storeFailures << storeFailureLine(kTemplatesLost, m_templateFailures, m_templateError);
    return failures;
}

void corvane::SendJob::readStoredReports()
{
    m_late = std::make_unique<LateDeliveryReports>();
    // A phone is asked for its stored reports only when a job of ours waits for one.
    if (!m_late->load()) {
        m_late.reset();
        return;
    }
    applyLateReports(m_modem.takeAllStoredReports());
}

void corvane::SendJob::applyLateReports(const QList<gsm::StatusReport> &reports)
{
    if (!m_late || reports.isEmpty())
        return;
    const QList<LateDelivery> changed = m_late->apply(reports);
    if (!changed.isEmpty())
        m_host.lateDeliveries(changed);
}

void corvane::SendJob::collectReports()
{
    if (m_gatewayReports) {
        m_gatewayReports->collect();
        return;
    }
    m_delivery->collect();
    for (const PartReport &report : m_delivery->takeMatched()) {
        for (JobRecorder *recorder : std::as_const(m_recorders))
            recorder->partReported(report);
    }
    applyLateReports(m_delivery->takeUnmatched());
}

void corvane::SendJob::waitForDeliveryReports()
{
    DeliveryReports *reports = deliveryReports();
    if (!reports)
        return;
    collectReports(); // what came while the rows went
    const qint64 waitMs = qint64(m_in.options.waitReportsMinutes) * 60000;
    if (waitMs > 0 && reports->awaitsReports() && !m_error && !m_stopped) {
        QElapsedTimer clock;
        clock.start();
        const auto rowsWaiting = [this, reports] {
            int waiting = 0;
            for (int row = 0; row < m_summary.rows.size(); ++row)
                waiting += reports->rowDelivery(row).delivery == Outcome::AwaitingReport ? 1 : 0;
            return waiting;
        };
        while (reports->awaitsReports() && !stopRequested()) {
            const qint64 remaining = waitMs - clock.elapsed();
            if (remaining <= 0)
                break;
            m_host.reportWaitProgress(int(std::min<qint64>(remaining, INT_MAX)), rowsWaiting());
            if (!reports->listen(int(std::min<qint64>(m_settings.reportListenMs, remaining))))
                break;
            collectReports();
        }
        m_host.reportWaitEnded();
    }
    // From here on the phone stores what comes, for the next connection; a
    // report handed over before it took the new routing is still heard.
    if (m_delivery)
        m_modem.leaveDeliveryReportRouting();
    collectReports();
    for (int row = 0; row < m_summary.rows.size(); ++row) {
        RowResult &result = m_summary.rows[row];
        if (result.delivery == Outcome::None)
            continue;
        const RowDelivery delivery = reports->rowDelivery(row);
        result.delivery = delivery.delivery;
        result.deliveryTime = delivery.time;
        result.deliveryAnswer = delivery.answer;
        for (JobRecorder *recorder : std::as_const(m_recorders))
            recorder->rowDelivery(row, result);
    }
}

bool corvane::SendJob::holdWhileStopIsAsked()
{
    // A question left open must not watch the list go out behind it.
    constexpr int kSliceMs = 20;
    while (m_flags->hold.load() && !stopRequested())
        waitMs(kSliceMs);
    return !stopRequested();
}

void corvane::SendJob::pauseIfDue()
{
    if (!m_in.options.delayedDelivery || m_sentInBatch != m_pause.batchSize)
        return;
    m_sentInBatch = 0;
    if (m_summary.processed == m_summary.rowCount)
        return; // the last row: nothing left to wait for
    const int64_t length = pauseLengthMs(m_pause);
    if (length >= 0)
        pause(int32_t(std::min<int64_t>(length, INT_MAX)));
}

void corvane::SendJob::pause(int32_t lengthMs)
{
    setActivity(false);
    m_host.setMessageProgress(0);
    m_host.pauseStarted(pauseTimeText(lengthMs), lengthMs);
    // Counted here alone, one step a second; a stop ends the step it falls in.
    for (int32_t remaining = lengthMs; remaining > 0;) {
        if (!waitUnlessStopped(m_settings.pauseSecondMs))
            break;
        remaining -= 1000;
        m_host.pauseProgress(std::max(remaining, 0));
    }
    m_host.pauseEnded();
    setActivity(true);
}

bool corvane::SendJob::waitUnlessStopped(int ms)
{
    QElapsedTimer waited;
    waited.start();
    constexpr qint64 kSliceMs = 50;
    while (!stopRequested()) {
        const qint64 left = ms - waited.elapsed();
        if (left <= 0)
            return true;
        waitMs(int(std::min(left, kSliceMs)));
    }
    return false;
}

void corvane::SendJob::setActivity(bool on)
{
    if (on == m_activityOn)
        return;
    m_activityOn = on;
    if (on)
        m_host.startActivity();
    else
        m_host.stopActivity();
}

void corvane::SendJob::fail(const QString &message)
{
    m_error = true;
    m_host.showMessage(message, SendFocus::None);
    m_summary.end = SendSummary::End::Failed;
    m_summary.message = message;
}
