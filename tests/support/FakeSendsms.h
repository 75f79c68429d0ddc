#pragma once
// A stand-in for a gateway's sendsms page on loopback: answers every request
// with one fixed status and text, and keeps the query of each, so a test can
// see what a check sent without a gateway of its own. Runs on the thread
// that made it; that thread must serve events while a request is under way.

#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <functional>

class FakeSendsms : public QTcpServer
{
public:
    FakeSendsms(int status, const QByteArray &text) : m_status(status), m_text(text)
    {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection())
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
        });
    }

    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/cgi-bin/sendsms").arg(serverPort())); }
    QList<QUrlQuery> requests() const { return m_requests; }
    // Told of each request as it arrives, before it is answered.
    std::function<void(const QUrlQuery &)> heard;

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        if (!buffer.contains("\r\n\r\n"))
            return;
        const QByteArray target = buffer.left(buffer.indexOf("\r\n")).split(' ').value(1);
        m_requests << QUrlQuery(QUrl(QString::fromLatin1(target), QUrl::StrictMode).query(QUrl::FullyEncoded));
        if (heard)
            heard(m_requests.last());
        m_buffers.remove(socket);
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) + " Answer\r\nContent-Length: "
                      + QByteArray::number(m_text.size()) + "\r\nConnection: close\r\n\r\n" + m_text);
        socket->disconnectFromHost();
    }

    int m_status;
    QByteArray m_text;
    QList<QUrlQuery> m_requests;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
