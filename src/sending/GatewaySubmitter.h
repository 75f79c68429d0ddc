#pragma once
// Rows through an SMS gateway (Kannel's sendsms): one recipient per request,
// several requests in flight, each on a keep-alive connection of its own. It
// runs its network on the job's thread, inside takeFinished and the pace
// wait, so every recorder is told on that thread and in order. The commit
// that must precede each request waits for the disk on a thread of its own:
// answers keep coming in meanwhile, and the intents told during one commit
// go together in the next.

#include "sending/GatewaySendSettings.h"
#include "sending/Submitter.h"

#include <QElapsedTimer>
#include <QObject>
#include <QThread>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace corvane {

// Told before the wait for another try of a row the gateway could not take yet.
using GatewayRetryNotice =
    std::function<void(int row, const SubmissionPart &part, int nextTry, int tries, int waitMs, const QString &refusal)>;

class GatewaySubmitter : public Submitter
{
public:
    // observer is told of every request; a refusal that says "try again
    // later" goes again under retry, with notice told before each wait, unless
    // stop is set meanwhile.
    GatewaySubmitter(const GatewaySendSettings &settings, RowPartObserver &observer, const std::atomic<bool> &stop,
                     const RetryPolicy &retry, GatewayRetryNotice notice = {});
    ~GatewaySubmitter() override;

    // The check that sends nothing: the gateway answers and takes our credentials.
    bool prepare(QString *failure) override;
    int cutMode() const override { return kGatewayCutMode; }
    int window() const override;
    bool waitForPace(bool stoppable) override;
    void start(int row, const RowSubmission &submission) override;
    std::optional<FinishedRow> takeFinished(bool wait) override;

private:
    struct Slot;
    struct Network;

    // The intent of the slot's next try, told now; its request goes at the next transmit.
    void send(Slot &slot);
    // Commits the intents told so far, unless a commit is under way (they
    // wait for the next); their requests go once it succeeded.
    void transmit();
    void committed(bool durable, const QString &error);
    // Puts committed requests on the wire while managers are free.
    void dispatch();
    void request(Slot &slot);
    void withhold(Slot &slot);
    void answered(Slot &slot);
    void finish(Slot &slot, const SubmitAnswer &answer);
    void retryDue(Slot &slot);
    // Sends what waits to go, then runs the network until an answer is in.
    void runNetwork();

    GatewaySendSettings m_settings;
    RowPartObserver &m_observer;
    const std::atomic<bool> &m_stop;
    RetryPolicy m_retry;
    GatewayRetryNotice m_notice;
    std::vector<std::unique_ptr<Network>> m_networks; // one per request on the wire
    std::vector<Network *> m_idleNetworks;
    std::vector<std::unique_ptr<Slot>> m_slots;
    std::deque<FinishedRow> m_finished;
    std::vector<Slot *> m_unsent; // intents told, requests not yet sent
    std::vector<Slot *> m_committing; // intents the commit under way makes durable
    std::deque<Slot *> m_ready;       // committed, waiting for a free manager
    bool m_commitRunning = false;
    QString m_jobEnd; // the last answer that said nothing more may go to the gateway
    QElapsedTimer m_lastStart;
    // Last, so that they go first: nothing may tell a commit's end to a submitter half gone.
    QObject m_here;        // on the job's thread: where a commit's end is told
    QThread m_committer;   // where the commits wait for the disk
    QObject m_commitWork;  // on m_committer
};

} // namespace corvane
