#include "core/SharedState.h"

QString sel_port_bsd_str;
QString sel_port_name_str;
QString Cus_SMS_Num_STR;
QString Message_IS;
