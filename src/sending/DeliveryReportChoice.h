#pragma once
// The main window's delivery-report options, kept from one run to the next
// in a one-line file of the data folder ("DeliveryReports.KOLT"):
// "request <0|1> wait <minutes>".

#include <QString>

namespace corvane {

struct DeliveryReportChoice
{
    bool request = false;  // "Request delivery reports"
    int waitMinutes = 5;   // "Wait for delivery reports: N minutes"
};

// The file beside the other stores; empty before the data folder is set.
QString deliveryReportChoicePath();
// The choice last kept; the defaults when none was, or the file is not one.
DeliveryReportChoice readDeliveryReportChoice();
// Keeps the choice; false (and why in *error) when it cannot be written.
bool writeDeliveryReportChoice(const DeliveryReportChoice &choice, QString *error);

} // namespace corvane
