#pragma once
// Demo mode: a virtual phone inside the application, listed by the device
// search like any attached phone, for as long as the DemoPhone lives.

#include <QString>
#include <QStringList>

#include <memory>

namespace corvane {

class VirtualPhone;

inline constexpr const char *kDemoOption = "--demo";
inline constexpr const char *kNoDemoOption = "--no-demo";

// How slowly the demo phone answers, so a user sees the please-wait sheet;
// tests and pictures shorten it.
struct DemoPhoneLatency
{
    int answerMs = 40;      // before every answer
    int submissionMs = 400; // added before the answer to a message
};

class DemoPhone
{
public:
    explicit DemoPhone(DemoPhoneLatency latency = {});
    ~DemoPhone(); // takes the phone out of the search, then stops it
    DemoPhone(const DemoPhone &) = delete;
    DemoPhone &operator=(const DemoPhone &) = delete;

    // False with a reason when the pseudo-terminal cannot be made.
    bool start(QString *error = nullptr);
    QString devicePath() const;
    bool started() const { return m_listed; }

private:
    std::unique_ptr<VirtualPhone> m_phone;
    bool m_listed = false;
};

// True when the arguments ask for demo mode; the later of the two options wins.
bool demoRequested(const QStringList &arguments);

} // namespace corvane
