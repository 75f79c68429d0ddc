#include "gateway/SendOnceRequest.h"

namespace {

// Empty, sequential, and never rewound.
class OneReadBody final : public QIODevice
{
public:
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return 0; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64) override { return -1; }
};

} // namespace

corvane::SendOnceRequest::SendOnceRequest() = default;
corvane::SendOnceRequest::~SendOnceRequest() = default;

QNetworkReply *corvane::SendOnceRequest::get(QNetworkAccessManager &network, QNetworkRequest request)
{
    m_body = std::make_unique<OneReadBody>();
    m_body->open(QIODevice::ReadOnly);
    // With its length told and buffering off, the network layer reads the
    // device itself, so nothing else holds a copy it could resend from.
    request.setHeader(QNetworkRequest::ContentLengthHeader, 0);
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    return network.sendCustomRequest(request, QByteArrayLiteral("GET"), m_body.get());
}
