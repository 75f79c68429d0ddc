#include "core/CommandLine.h"

QString corvane::commandLineValue(const QStringList &arguments, const QString &option)
{
    const QString joined = option + QLatin1Char('=');
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option)
            return i + 1 < arguments.size() ? arguments.at(i + 1) : QString();
        if (argument.startsWith(joined))
            return argument.mid(joined.size());
    }
    return {};
}
