#include "virtualphone/AtRequest.h"

namespace corvane {

QStringList AtRequest::parameters() const
{
    QStringList parameters;
    QString current;
    bool quoted = false;
    for (QChar c : argument) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            parameters.append(current.trimmed());
            current.clear();
        } else {
            current.append(c);
        }
    }
    parameters.append(current.trimmed());
    return parameters;
}

int numberIn(const QString &text, int low, int high)
{
    bool isNumber = false;
    const int value = text.toInt(&isNumber);
    return isNumber && value >= low && value <= high ? value : -1;
}

QString unquoted(const QString &text)
{
    if (text.size() >= 2 && text.startsWith(QLatin1Char('"')) && text.endsWith(QLatin1Char('"')))
        return text.mid(1, text.size() - 2);
    return text;
}

} // namespace corvane
