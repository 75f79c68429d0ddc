#pragma once
// The home region: the country whose national numbers, trunk prefix and
// international prefix are meant when a number is written without a "+".
// One setting for the whole process, read by every number rule on any thread.

#include <QString>
#include <QStringList>

class QLocale;

namespace corvane {

// Two upper-case letters ("GB"), or empty for none.
QString homeRegion();
// Sets the region; false (and nothing changes) unless region is empty or a
// region libphonenumber knows. Letter case does not matter.
bool setHomeRegion(const QString &region);

// True for a two-letter code libphonenumber knows (upper case).
bool isKnownRegion(const QString &region);

// The territory of the system locale (regionOfLocale).
QString defaultHomeRegion();
// The locale's territory when libphonenumber knows it, else empty (the C
// locale names none).
QString regionOfLocale(const QLocale &locale);

// Every region libphonenumber knows, sorted.
QStringList knownRegions();

// "GB: United Kingdom (+44)"; "" for an empty region.
QString regionDisplayName(const QString &region);

// Sets the home region for the life of the object and puts the old one back
// afterwards (tests, and one-off readings in another region).
class ScopedHomeRegion
{
public:
    explicit ScopedHomeRegion(const QString &region) : m_previous(homeRegion()) { setHomeRegion(region); }
    ~ScopedHomeRegion() { setHomeRegion(m_previous); }
    ScopedHomeRegion(const ScopedHomeRegion &) = delete;
    ScopedHomeRegion &operator=(const ScopedHomeRegion &) = delete;

private:
    QString m_previous;
};

} // namespace corvane
