#pragma once
// The window application's few options, read straight from its arguments.

#include <QString>
#include <QStringList>

namespace corvane {

// The value of "option VALUE" or "option=VALUE" at its first occurrence in
// arguments (arguments[0] is the program name); empty when it is not given.
QString commandLineValue(const QStringList &arguments, const QString &option);

} // namespace corvane
