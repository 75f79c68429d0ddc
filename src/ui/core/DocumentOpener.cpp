#include "ui/core/DocumentOpener.h"

#include "core/DeveloperLog.h"
#include "core/Prompter.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace {

corvane::DocumentOpener *g_opener = nullptr;

} // namespace

void corvane::setDocumentOpener(DocumentOpener *opener)
{
    g_opener = opener;
}

bool corvane::openDocument(const QString &path)
{
    if (g_opener)
        return g_opener->openDocument(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

bool corvane::openDocumentOrSayWhere(const QString &path, const QString &reason)
{
    if (openDocument(path))
        return true;
    Show_NSLog_Message(logApp(), QtWarningMsg, QStringLiteral("No application opened ") + path);
    Show_MessageBox(reason + QStringLiteral("\n\nThe file is at:\n") + QDir::toNativeSeparators(path));
    return false;
}
