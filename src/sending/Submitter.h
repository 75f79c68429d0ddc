#pragma once
// What hands one row's message on for delivery: the phone, or a gateway. The
// send job above it is one code path for all of them (rules, exclusion,
// journal, outcomes, report); a submitter knows only its own way of sending.

#include "modem/MFCSMS.h"
#include "recipients/RecipientStatus.h"

#include <QList>
#include <QString>

namespace corvane {

struct RowSubmission
{
    QString number;
    QString message;
    bool unicode = false; // the coding the job chose for this row
    bool flash = false;
    // For a row partly sent before: the parts still missing, with the first
    // time's reference and count; empty parts: the whole message.
    PartSelection missing;
};

struct SubmitAnswer
{
    SubmitOutcome outcome = SubmitOutcome::Rejected;
    int parts = 0;
    int partsConfirmed = 0;   // of the parts this submission sent
    int reference = -1;       // the concatenation reference the parts carried
    QString answer;           // why not, when not sent
    QList<int> messageReferences; // what delivery reports will name, one per part
};

class Submitter
{
public:
    virtual ~Submitter() = default;
    // How messages are cut (MessageCut::mode): a row partly sent under another
    // cut cannot be completed here.
    virtual int cutMode() const = 0;
    // Waits until the next submission may start; with stoppable, a stop
    // request ends the wait early and it returns false.
    virtual bool waitForPace(bool stoppable) = 0;
    virtual SubmitAnswer submit(const RowSubmission &row) = 0;
};

// The phone on the serial line, once the job has prepared it.
class PhoneSubmitter : public Submitter
{
public:
    PhoneSubmitter(MFCSMS &modem, int32_t descriptor, int32_t mode, const QString &serviceCentre)
        : m_modem(modem), m_descriptor(descriptor), m_mode(mode), m_serviceCentre(serviceCentre)
    {
    }
    int cutMode() const override { return m_mode; }
    bool waitForPace(bool stoppable) override { return m_modem.waitForSendPace(stoppable); }
    SubmitAnswer submit(const RowSubmission &row) override;

private:
    MFCSMS &m_modem;
    int32_t m_descriptor;
    int32_t m_mode;
    QString m_serviceCentre;
};

} // namespace corvane
