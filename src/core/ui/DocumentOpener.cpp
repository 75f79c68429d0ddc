#include "core/ui/DocumentOpener.h"

#include <QDesktopServices>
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
