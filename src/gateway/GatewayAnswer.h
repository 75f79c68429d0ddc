#pragma once
// What one sendsms answer means for the row it carried: the one table that
// turns the gateway's HTTP status and text, or what became of the
// connection, into what the row is.

#include <QByteArray>
#include <QNetworkReply>
#include <QString>

namespace corvane {

// What became of the request on the wire.
enum class GatewayTransport {
    Answered,  // an HTTP answer came
    Refused,   // nothing listens there (connection refused, no such host): nothing went
    Lost,      // the request went out, then the connection failed or timed out before an answer
};

struct GatewayReply
{
    GatewayTransport transport = GatewayTransport::Answered;
    int status = 0;   // HTTP status, when answered
    QByteArray body;  // the gateway's text, when answered
};

enum class GatewayVerdict {
    Accepted,       // 202 "0:": the gateway has it for delivery
    Queued,         // 202 "3:": kept in the gateway's store, its link is down
    TryLater,       // 503: nothing was taken; the same request may go again
    Refused,        // 400, 403 and other refusals: not sent, with the answer
    BadCredentials, // 403 "Authorization failed": every further row would be refused too
    GatewayDown,    // nothing answered: the job cannot go on
    NotConfirmed,   // it may have been taken, and sending it again could repeat it
};

struct GatewayOutcome
{
    GatewayVerdict verdict = GatewayVerdict::NotConfirmed;
    QString answer; // the gateway's text (or what happened), for the row's answer
};

GatewayOutcome gatewayOutcome(const GatewayReply &reply);

// The reply as the table reads it, from a finished network reply. With
// requestSent (the reply's requestSent came), a failure is no longer a
// refusal: the network layer tries a request again on a fresh connection
// when the gateway drops the first one, and the first may have been taken.
// A request sent through SendOnceRequest is never tried again that way (and
// never tells requestSent), so its failures take the default.
GatewayReply gatewayReply(QNetworkReply &reply, bool requestSent = false);

// True for verdicts after which the job starts no further row.
bool stopsJob(GatewayVerdict verdict);

} // namespace corvane
