#include "sending/GatewaySubmitter.h"

#include "gateway/GatewayAnswer.h"
#include "gateway/GatewayCheck.h"
#include "gateway/GatewayTexts.h"
#include "gateway/SendOnceRequest.h"
#include "gateway/SendsmsRequest.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace {

// How often a wait looks at the stop flag.
constexpr int kStopCheckMs = 50;
// Shorter than any keep-alive timeout a server is likely to have.
constexpr int kIdleConnectionMs = 2000;

corvane::PartAnswer partAnswerOf(const corvane::SubmitAnswer &answer)
{
    return corvane::PartAnswer{answer.outcome, answer.outcome == corvane::SubmitOutcome::Sent ? QString() : answer.answer, -1};
}

} // namespace

// A manager with the time its connection was last heard on.
struct corvane::GatewaySubmitter::Network
{
    QNetworkAccessManager manager;
    QElapsedTimer lastAnswer;
};

// A row from its start to its answer. On the wire it holds one of the
// managers, each with one request at a time: a manager keeps at most six
// connections to a host, and the in-flight limit must be what goes.
struct corvane::GatewaySubmitter::Slot
{
    Network *network = nullptr; // while its request is on the wire
    SendOnceRequest once;
    std::unique_ptr<QNetworkReply> reply;
    QTimer retryTimer;
    int row = -1;
    RowSubmission submission;
    SubmissionPart part;
    int tries = 0;
    bool heldBack = false;    // an answer that ended the job came before it went
    QString lastRefusal;
    bool busy() const { return row >= 0; }
};

corvane::GatewaySubmitter::GatewaySubmitter(const GatewaySendSettings &settings, RowPartObserver &observer,
                                            const std::atomic<bool> &stop, const RetryPolicy &retry,
                                            GatewayRetryNotice notice)
    : m_settings(settings), m_observer(observer), m_stop(stop), m_retry(retry), m_notice(std::move(notice))
{
    m_commitWork.moveToThread(&m_committer);
    m_committer.start();
    const int inFlight = std::max(1, m_settings.limits.inFlight);
    for (int i = 0; i < inFlight; ++i) {
        m_networks.push_back(std::make_unique<Network>());
        m_idleNetworks.push_back(m_networks.back().get());
    }
    // As many rows again as go on the wire have their intents committed
    // ahead, so that a request waits for no disk when a manager comes free.
    for (int i = 0; i < 2 * inFlight; ++i) {
        auto slot = std::make_unique<Slot>();
        slot->retryTimer.setSingleShot(true);
        Slot *raw = slot.get();
        QObject::connect(&slot->retryTimer, &QTimer::timeout, [this, raw] { retryDue(*raw); });
        m_slots.push_back(std::move(slot));
    }
}

corvane::GatewaySubmitter::~GatewaySubmitter()
{
    // A commit still waiting for the disk ends first; its end, told to m_here, is dropped with it.
    m_committer.quit();
    m_committer.wait();
    // Replies go before their managers.
    for (auto &slot : m_slots)
        slot->reply.reset();
}

bool corvane::GatewaySubmitter::prepare(QString *failure)
{
    const GatewayCheck check = checkGateway(m_settings.account, m_settings.checkTimeoutMs);
    if (check.result == GatewayCheck::Result::Ready)
        return true;
    *failure = check.message;
    return false;
}

int corvane::GatewaySubmitter::window() const
{
    return int(m_slots.size());
}

bool corvane::GatewaySubmitter::waitForPace(bool stoppable)
{
    // No network here without a pace: rows started back to back share one commit.
    if (m_settings.paceMs <= 0 || !m_lastStart.isValid())
        return !(stoppable && m_stop.load());
    const QDeadlineTimer due(qBound(qint64(0), m_settings.paceMs - m_lastStart.elapsed(), qint64(m_settings.paceMs)));
    // Answers keep coming in while the pace holds the next row back.
    transmit();
    while (!due.hasExpired()) {
        if (stoppable && m_stop.load())
            return false;
        QEventLoop loop;
        QTimer::singleShot(int(std::min<qint64>(due.remainingTime(), kStopCheckMs)), &loop, &QEventLoop::quit);
        loop.exec();
    }
    return !(stoppable && m_stop.load());
}

void corvane::GatewaySubmitter::start(int row, const RowSubmission &submission)
{
    const auto free = std::find_if(m_slots.begin(), m_slots.end(), [](const auto &slot) { return !slot->busy(); });
    Q_ASSERT(free != m_slots.end());
    Slot &slot = **free;
    slot.row = row;
    slot.heldBack = false;
    slot.submission = submission;
    slot.tries = 0;
    slot.lastRefusal.clear();
    const int parts = gatewayPartCount(submission.message, submission.unicode);
    slot.part = SubmissionPart{1, parts, -1, submission.unicode};
    m_lastStart.start();
    // Past the user's max-messages the gateway would cut the text without a word.
    if (parts > m_settings.limits.maxParts) {
        SubmitAnswer answer;
        answer.parts = parts;
        answer.answer = gatewaytext::kTooManyParts.arg(parts).arg(m_settings.limits.maxParts);
        finish(slot, answer);
        return;
    }
    send(slot);
}

void corvane::GatewaySubmitter::send(Slot &slot)
{
    ++slot.tries;
    if (!m_observer.rowPartSubmitting(slot.row, slot.part)) {
        withhold(slot);
        return;
    }
    m_unsent.push_back(&slot);
}

void corvane::GatewaySubmitter::withhold(Slot &slot)
{
    SubmitAnswer answer;
    answer.parts = slot.part.parts;
    answer.answer = QStringLiteral("withheld");
    finish(slot, answer);
}

void corvane::GatewaySubmitter::transmit()
{
    if (m_unsent.empty() || m_commitRunning)
        return;
    m_committing.swap(m_unsent);
    CommitStep step = m_observer.rowPartsCommit();
    if (!step) {
        committed(true, QString());
        return;
    }
    m_commitRunning = true;
    QMetaObject::invokeMethod(&m_commitWork, [this, step = std::move(step)] {
        QString error;
        const bool durable = step(&error);
        QMetaObject::invokeMethod(&m_here, [this, durable, error] { committed(durable, error); }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
}

void corvane::GatewaySubmitter::committed(bool durable, const QString &error)
{
    m_commitRunning = false;
    std::vector<Slot *> batch;
    batch.swap(m_committing);
    if (!durable)
        m_observer.rowPartsNotCommitted(error);
    for (Slot *slot : batch) {
        if (durable)
            m_ready.push_back(slot);
        else
            withhold(*slot);
    }
    dispatch();
    // What was told while the disk was busy goes in one commit of its own.
    transmit();
}

void corvane::GatewaySubmitter::dispatch()
{
    while (!m_ready.empty() && (m_ready.front()->heldBack || !m_idleNetworks.empty())) {
        Slot &slot = *m_ready.front();
        m_ready.pop_front();
        if (slot.heldBack) {
            SubmitAnswer notSent;
            notSent.parts = slot.part.parts;
            notSent.answer = m_jobEnd;
            finish(slot, notSent);
            continue;
        }
        slot.network = m_idleNetworks.back();
        m_idleNetworks.pop_back();
        request(slot);
    }
}

void corvane::GatewaySubmitter::request(Slot &slot)
{
    SendsmsMessage message{slot.submission.number, slot.submission.message, slot.submission.unicode,
                           slot.submission.flash, {}};
    if (m_settings.deliveryUrl)
        message.deliveryUrl = m_settings.deliveryUrl(slot.row);
    QNetworkRequest request(sendsmsUrl(m_settings.account, message));
    request.setTransferTimeout(m_settings.limits.requestTimeoutMs);
    // A request is never sent again on a dropped connection, so one the
    // gateway may have closed as idle is not used: a fresh one costs little.
    Network &network = *slot.network;
    if (network.lastAnswer.isValid() && network.lastAnswer.hasExpired(kIdleConnectionMs))
        network.manager.clearConnectionCache();
    slot.reply.reset(); // its body goes with the next request
    slot.reply.reset(slot.once.get(network.manager, request));
    QNetworkReply *reply = slot.reply.get();
    Slot *raw = &slot;
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, raw] { answered(*raw); });
}

void corvane::GatewaySubmitter::answered(Slot &slot)
{
    // The reply stays until the slot's next request: it may not go inside its own signal.
    slot.network->lastAnswer.start();
    const GatewayReply reply = gatewayReply(*slot.reply);
    const GatewayOutcome outcome = gatewayOutcome(reply);
    m_idleNetworks.push_back(slot.network);
    slot.network = nullptr;
    SubmitAnswer answer;
    answer.parts = slot.part.parts;
    answer.answer = outcome.answer;
    switch (outcome.verdict) {
    case GatewayVerdict::Accepted:
    case GatewayVerdict::Queued:
        answer.outcome = SubmitOutcome::Sent;
        answer.partsConfirmed = answer.parts;
        answer.queued = outcome.verdict == GatewayVerdict::Queued;
        break;
    case GatewayVerdict::TryLater:
        // Nothing was taken: the same request may go again without a duplicate.
        if (slot.tries <= m_retry.retries && !m_stop.load()) {
            m_observer.rowPartAnswered(slot.row, slot.part, PartAnswer{SubmitOutcome::Rejected, outcome.answer, -1});
            const QList<int> &waits = m_retry.waitsMs;
            const int waitMs = waits.isEmpty() ? 0 : waits.at(std::min<qsizetype>(slot.tries - 1, waits.size() - 1));
            if (m_notice)
                m_notice(slot.row, slot.part, slot.tries + 1, m_retry.retries + 1, waitMs, outcome.answer);
            slot.lastRefusal = outcome.answer;
            slot.retryTimer.start(waitMs);
            dispatch();
            return;
        }
        answer.outcome = SubmitOutcome::Rejected;
        break;
    case GatewayVerdict::Refused:
        answer.outcome = SubmitOutcome::Rejected;
        break;
    case GatewayVerdict::BadCredentials:
        answer.outcome = SubmitOutcome::Rejected;
        answer.jobEnd = gatewaytext::kBadCredentials;
        break;
    case GatewayVerdict::GatewayDown:
        answer.outcome = SubmitOutcome::Rejected;
        answer.jobEnd = gatewaytext::kNoGatewayAnswer;
        break;
    case GatewayVerdict::NotConfirmed:
        answer.outcome = SubmitOutcome::Unconfirmed;
        // An answer we cannot read still came from a working gateway; none at
        // all leaves the gateway in doubt, and nothing more goes to it.
        answer.ambiguous = reply.transport == GatewayTransport::Answered;
        if (!answer.ambiguous)
            answer.jobEnd = gatewaytext::kStoppedAnswering;
        break;
    }
    finish(slot, answer);
    dispatch();
}

void corvane::GatewaySubmitter::retryDue(Slot &slot)
{
    if (m_stop.load()) {
        SubmitAnswer answer;
        answer.parts = slot.part.parts;
        answer.answer = slot.lastRefusal;
        finish(slot, answer);
        return;
    }
    send(slot);
    transmit();
}

void corvane::GatewaySubmitter::finish(Slot &slot, const SubmitAnswer &answer)
{
    if (slot.tries > 0)
        m_observer.rowPartAnswered(slot.row, slot.part, partAnswerOf(answer));
    m_finished.push_back(FinishedRow{slot.row, answer});
    slot.row = -1;
    if (answer.jobEnd.isEmpty())
        return;
    // Nothing more goes to this gateway: the rows held here stay, not sent.
    m_jobEnd = answer.jobEnd;
    for (auto &held : m_slots)
        held->heldBack = held->busy() && !held->network;
}

void corvane::GatewaySubmitter::runNetwork()
{
    transmit();
    QEventLoop loop;
    QTimer stopCheck;
    QObject::connect(&stopCheck, &QTimer::timeout, &loop, [this] {
        // A row waiting to be tried again ends at once on Stop: nothing of it was taken.
        if (!m_stop.load())
            return;
        for (auto &slot : m_slots) {
            if (slot->busy() && slot->retryTimer.isActive()) {
                slot->retryTimer.stop();
                retryDue(*slot);
            }
        }
    });
    stopCheck.start(kStopCheckMs);
    while (m_finished.empty())
        loop.processEvents(QEventLoop::WaitForMoreEvents | QEventLoop::ExcludeUserInputEvents);
}

std::optional<corvane::FinishedRow> corvane::GatewaySubmitter::takeFinished(bool wait)
{
    // Without wait only what is in already: the rows the job starts next
    // then go out together, with one commit, when it waits.
    const bool outstanding = std::any_of(m_slots.begin(), m_slots.end(), [](const auto &slot) { return slot->busy(); });
    if (m_finished.empty() && wait && outstanding)
        runNetwork();
    if (m_finished.empty())
        return std::nullopt;
    FinishedRow next = m_finished.front();
    m_finished.pop_front();
    return next;
}
