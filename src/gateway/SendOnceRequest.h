#pragma once
// A GET that the network layer cannot send a second time by itself.
//
// QNetworkAccessManager resends a request when its connection closes or
// resets before the answer, and a sendsms request that reached the gateway
// would then deliver its SMS twice. The request carries an empty body read
// from a device that cannot be rewound: a resend needs the body again, so
// the reply ends with ContentReSendError instead, and the row is not
// confirmed.

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace corvane {

class SendOnceRequest
{
public:
    SendOnceRequest();
    ~SendOnceRequest();
    SendOnceRequest(const SendOnceRequest &) = delete;
    SendOnceRequest &operator=(const SendOnceRequest &) = delete;

    // The reply (the caller's to delete, before this object, or before the
    // next get) to one GET of request.
    QNetworkReply *get(QNetworkAccessManager &network, QNetworkRequest request);

private:
    std::unique_ptr<QIODevice> m_body;
};

} // namespace corvane
