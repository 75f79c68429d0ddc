#include "cli/DeviceCommands.h"

#include "device/DeviceChecks.h"
#include "device/DeviceNames.h"
#include "device/DeviceTexts.h"
#include "modem/MFCSMS.h"

#include <QMap>

namespace {

// The size the wizard gives the device search for a path.
constexpr int kDevicePathBufferSize = 1024;

class PrintingSearchSink final : public corvane::ModemSearchSink
{
public:
    explicit PrintingSearchSink(QIODevice &out) : m_out(out) {}
    void Insert_port_in_List(const QString &path) override
    {
        const QString name = corvane::deviceDisplayName(path);
        if (name.isEmpty())
            return; // the wizard gives such a device no row either
        m_out.write((name + QLatin1Char('\t') + path + QLatin1Char('\n')).toUtf8());
        ++count;
    }
    int count = 0;

private:
    QIODevice &m_out;
};

class CollectingDetailSink final : public corvane::PhoneDetailSink
{
public:
    void showPhoneDetail(corvane::PhoneDetail field, const QString &text) override { details.insert(field, text); }
    QMap<corvane::PhoneDetail, QString> details;
};

// The captions of the wizard's detail fields, in its order.
const QList<QPair<corvane::PhoneDetail, QString>> &detailCaptions()
{
    using corvane::PhoneDetail;
    static const QList<QPair<PhoneDetail, QString>> captions = {
        {PhoneDetail::Manufacturer, QStringLiteral("Manufacturer")},
        {PhoneDetail::Model, QStringLiteral("Model")},
        {PhoneDetail::Imei, QStringLiteral("IMEI")},
        {PhoneDetail::Imsi, QStringLiteral("IMSI")},
        {PhoneDetail::Battery, QStringLiteral("Battery")},
        {PhoneDetail::Signal, QStringLiteral("Signal")},
        {PhoneDetail::Operator, QStringLiteral("Operator")},
        {PhoneDetail::Revision, QStringLiteral("Revision")},
        {PhoneDetail::ServiceCentre, QStringLiteral("Phone's SMSC")},
        {PhoneDetail::SimCard, QStringLiteral("SIM card")},
    };
    return captions;
}

void writeLine(QIODevice &out, const QString &line)
{
    out.write((line + QLatin1Char('\n')).toUtf8());
}

} // namespace

int corvane::listDevices(MFCSMS &modem, QIODevice &out)
{
    QStringList matchingServices;
    modem.FindModems(&matchingServices);
    QByteArray bsdPath;
    PrintingSearchSink sink(out);
    modem.GetModemPath(matchingServices, bsdPath, kDevicePathBufferSize, &sink);
    return sink.count;
}

int corvane::probeDevice(MFCSMS &modem, const QString &path, QIODevice &out, QIODevice &err)
{
    CollectingDetailSink sink;
    switch (probePhone(modem, path, &sink)) {
    case ProbeOutcome::CannotOpen:
        writeLine(err, deviceText::cannotOpen.trimmed());
        return 1;
    case ProbeOutcome::NoAnswer:
        writeLine(err, deviceText::notWorking);
        return 1;
    case ProbeOutcome::DetailsRead:
        break;
    }
    writeLine(out, QStringLiteral("Port: ") + deviceDisplayName(path));
    writeLine(out, QStringLiteral("Device path: ") + path);
    for (const auto &[field, caption] : detailCaptions())
        writeLine(out, caption + QStringLiteral(": ") + sink.details.value(field));
    return 0;
}
