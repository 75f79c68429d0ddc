#pragma once
// Process-wide state shared between the windows and the send job. The device
// globals are written on the interface thread while no send job runs and read
// by the job on its own thread afterwards; Message_IS is the composer text
// captured for a send or a fill.

#include <QString>

extern QString sel_port_bsd_str;   // device path of the selected phone; empty: none selected
extern QString sel_port_name_str;  // its display name
extern QString Cus_SMS_Num_STR;    // custom service-centre number as typed; empty: the phone's own
extern QString Message_IS;         // composer text captured for a send or a fill
