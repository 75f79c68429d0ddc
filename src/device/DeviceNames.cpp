#include "device/DeviceNames.h"

#include "core/TextHelpers.h"
#include "device/DeviceTexts.h"
#include "modem/MFCSMS.h"

namespace {

#if defined(Q_OS_MACOS)
// Callout devices all live under this 8-character prefix.
constexpr QStringView kDeviceFolder = u"/dev/cu.";
#else
constexpr QStringView kDeviceFolder = u"/dev/";
#endif

} // namespace

QString corvane::deviceDisplayName(const QString &path)
{
    // A pseudo-terminal name would say nothing about what answers on it.
    if (!path.isEmpty() && path == demoDevicePath())
        return deviceText::demoPhoneName;
    if (path.startsWith(kDeviceFolder))
        return Trim_Str(Read_Str_FromIndex(path, static_cast<uint32_t>(kDeviceFolder.size())));
    return Trim_Str(path);
}
