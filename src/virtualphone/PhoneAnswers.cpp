#include "virtualphone/PhoneAnswers.h"

#include <QHash>

namespace corvane::answers {

QByteArray ok() { return QByteArrayLiteral("\r\nOK\r\n"); }

QByteArray error() { return QByteArrayLiteral("\r\nERROR\r\n"); }

QByteArray info(const QString &text)
{
    if (text.isEmpty())
        return ok();
    return "\r\n" + text.toUtf8() + "\r\n" + ok();
}

QByteArray lines(const QList<QByteArray> &lines)
{
    QByteArray answer;
    for (const QByteArray &line : lines)
        answer += "\r\n" + line;
    return answer.isEmpty() ? ok() : answer + "\r\n" + ok();
}

QByteArray cmsError(int code) { return "\r\n+CMS ERROR: " + QByteArray::number(code) + "\r\n"; }

QString cmeErrorText(int code)
{
    static const QHash<int, QString> texts {
        {0, QStringLiteral("phone failure")},
        {3, QStringLiteral("operation not allowed")},
        {4, QStringLiteral("operation not supported")},
        {10, QStringLiteral("SIM not inserted")},
        {11, QStringLiteral("SIM PIN required")},
        {12, QStringLiteral("SIM PUK required")},
        {13, QStringLiteral("SIM failure")},
        {14, QStringLiteral("SIM busy")},
        {15, QStringLiteral("SIM wrong")},
        {16, QStringLiteral("incorrect password")},
        {17, QStringLiteral("SIM PIN2 required")},
        {18, QStringLiteral("SIM PUK2 required")},
        {20, QStringLiteral("memory full")},
        {21, QStringLiteral("invalid index")},
        {22, QStringLiteral("not found")},
        {30, QStringLiteral("no network service")},
        {31, QStringLiteral("network timeout")},
        {32, QStringLiteral("network not allowed - emergency calls only")},
        {50, QStringLiteral("Incorrect parameters")},
    };
    return texts.value(code, QStringLiteral("unknown"));
}

QByteArray cmeError(int reportMode, int code)
{
    if (reportMode == 1)
        return "\r\n+CME ERROR: " + QByteArray::number(code) + "\r\n";
    if (reportMode == 2)
        return "\r\n+CME ERROR: " + cmeErrorText(code).toUtf8() + "\r\n";
    return error();
}

} // namespace corvane::answers
