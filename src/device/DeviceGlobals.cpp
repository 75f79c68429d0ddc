#include "device/DeviceGlobals.h"

std::atomic<int32_t> ph_find_thread{0};
