#include "device/DemoPhone.h"

#include "modem/MFCSMS.h"
#include "virtualphone/VirtualPhone.h"

using corvane::DemoPhone;

namespace {

corvane::VirtualPhoneProfile demoProfile(const corvane::DemoPhoneLatency &latency)
{
    corvane::VirtualPhoneProfile profile;
    profile.model = QStringLiteral("Demo Phone");
    profile.operatorName = QStringLiteral("0,0,\"Corvane Demo\"");
    profile.answerLatencyMs = latency.answerMs;
    profile.submissionLatencyMs = latency.submissionMs;
    return profile;
}

} // namespace

DemoPhone::DemoPhone(DemoPhoneLatency latency)
    : m_phone(std::make_unique<VirtualPhone>(demoProfile(latency)))
{
}

DemoPhone::~DemoPhone()
{
    if (m_listed)
        setDemoDevicePath(QString());
}

bool DemoPhone::start(QString *error)
{
    if (!m_phone->start(QString(), error))
        return false;
    setDemoDevicePath(m_phone->devicePath());
    m_listed = true;
    return true;
}

QString DemoPhone::devicePath() const
{
    return m_phone->devicePath();
}

bool corvane::demoRequested(const QStringList &arguments)
{
    bool demo = false;
    for (const QString &argument : arguments) {
        if (argument == QLatin1String(kDemoOption))
            demo = true;
        else if (argument == QLatin1String(kNoDemoOption))
            demo = false;
    }
    return demo;
}
