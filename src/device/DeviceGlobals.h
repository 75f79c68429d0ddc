#pragma once
// State of the device wizard shared between its search worker and the
// interface thread.

#include <atomic>
#include <cstdint>

// 1 while a device search runs (it refills the table), else 0.
extern std::atomic<int32_t> ph_find_thread;
