#include "stores/TemplateStore.h"

#include "core/DataFolder.h"
#include "core/TextHelpers.h"
#include "recipients/MessageLength.h"
#include "stores/StoreFile.h"

#include <QStringList>

bool Check_Duplicate_Template(const QString &text)
{
    const QString content = corvane::readUtf8File(Templates_Path);
    if (content.isEmpty())
        return false;
    const QStringList pieces = content.split(QLatin1Char('\n'));
    for (const QString &piece : pieces) {
        const QString stored = corvane::restoreLineFeeds(piece);
        if (stored.isEmpty())
            continue;
        if (stored == text)
            return true;
    }
    return false;
}

QString corvane::templateLine(const QString &message)
{
    return escapeLineFeeds(message) + QLatin1Char('\n');
}

bool corvane::appendTemplateIfNew(const QString &message)
{
    const QString text = cutToMessageLimit(message);
    if (Trim_Str(text).isEmpty())
        return false;
    Check_Path_And_Create_Files();
    if (Check_Duplicate_Template(text))
        return false;
    return appendStoreLines(Templates_Path, templateLine(text).toUtf8());
}
