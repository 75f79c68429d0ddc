#include "recipients/HomeRegion.h"

#include <phonenumbers/phonenumberutil.h>

#include <QLocale>

#include <atomic>
#include <set>
#include <string>

using i18n::phonenumbers::PhoneNumberUtil;

namespace {

// Two ASCII letters packed in one word, so any thread reads the region
// without a lock; 0 is none.
std::atomic<uint16_t> g_region{0};

uint16_t packed(const QString &region)
{
    if (region.size() != 2)
        return 0;
    return uint16_t((region.at(0).unicode() << 8) | region.at(1).unicode());
}

bool isKnown(const QString &region)
{
    if (region.size() != 2 || !region.at(0).isUpper() || !region.at(1).isUpper() || region.at(0).unicode() > 'Z'
        || region.at(1).unicode() > 'Z')
        return false;
    return PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(region.toStdString()) != 0;
}

} // namespace

QString corvane::homeRegion()
{
    const uint16_t value = g_region.load(std::memory_order_relaxed);
    if (value == 0)
        return QString();
    const QChar letters[2] = {QChar(value >> 8), QChar(value & 0xff)};
    return QString(letters, 2);
}

bool corvane::setHomeRegion(const QString &region)
{
    const QString upper = region.trimmed().toUpper();
    if (!upper.isEmpty() && !isKnown(upper))
        return false;
    g_region.store(packed(upper), std::memory_order_relaxed);
    return true;
}

bool corvane::isKnownRegion(const QString &region)
{
    return isKnown(region);
}

QString corvane::defaultHomeRegion()
{
    return regionOfLocale(QLocale::system());
}

QString corvane::regionOfLocale(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QString();
    const QLocale::Territory territory = locale.territory();
    if (territory == QLocale::AnyTerritory)
        return QString();
    const QString code = QLocale::territoryToCode(territory);
    return isKnown(code) ? code : QString();
}

QStringList corvane::knownRegions()
{
    std::set<std::string> regions;
    PhoneNumberUtil::GetInstance()->GetSupportedRegions(&regions);
    QStringList list;
    list.reserve(qsizetype(regions.size()));
    for (const std::string &region : regions)
        list.append(QString::fromStdString(region));
    return list;
}

QString corvane::regionDisplayName(const QString &region)
{
    if (region.isEmpty())
        return QString();
    const int code = PhoneNumberUtil::GetInstance()->GetCountryCodeForRegion(region.toStdString());
    const QLocale::Territory territory = QLocale::codeToTerritory(region);
    const QString name = territory == QLocale::AnyTerritory ? region : QLocale::territoryToString(territory);
    return QStringLiteral("%1: %2 (+%3)").arg(region, name).arg(code);
}
