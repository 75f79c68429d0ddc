#pragma once
// The final and information responses of a phone, framed as it writes them.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane::answers {

QByteArray ok();
QByteArray error();
// An information response followed by OK; an empty text gives OK alone.
QByteArray info(const QString &text);
// Several information lines, then OK.
QByteArray lines(const QList<QByteArray> &lines);
// 27.005 commands report their failures with +CMS ERROR and a number, whatever AT+CMEE says.
QByteArray cmsError(int code);

// AT+CMEE: 0 plain ERROR, 1 "+CME ERROR: <number>", 2 "+CME ERROR: <text>".
QByteArray cmeError(int reportMode, int code);
// The text of a +CME ERROR number; "unknown" for numbers without one.
QString cmeErrorText(int code);

// +CME ERROR numbers this phone gives.
inline constexpr int kCmeOperationNotAllowed = 3;
inline constexpr int kCmeOperationNotSupported = 4;
inline constexpr int kCmeSimNotInserted = 10;
inline constexpr int kCmeSimPukRequired = 12;
inline constexpr int kCmeSimFailure = 13;
inline constexpr int kCmeIncorrectPassword = 16;
inline constexpr int kCmeNoNetworkService = 30;
inline constexpr int kCmeNetworkNotAllowed = 32;
inline constexpr int kCmeIncorrectParameters = 50;

// +CMS ERROR numbers this phone gives.
inline constexpr int kCmsOperationNotAllowed = 302;
inline constexpr int kCmsOperationNotSupported = 303;
inline constexpr int kCmsInvalidPduParameter = 304;
inline constexpr int kCmsInvalidTextParameter = 305;
inline constexpr int kCmsInvalidMemoryIndex = 321;
inline constexpr int kCmsNoNetworkService = 331;
inline constexpr int kCmsNoAcknowledgementExpected = 340;

} // namespace corvane::answers
