#pragma once
// The delayed-delivery option box: on, both lists are enabled with " 2  Minutes"
// and "15" chosen; off, both are disabled and show no choice.

class QComboBox;

namespace corvane {

inline constexpr int kDefaultDelayedTimeIndex = 12;  // " 2  Minutes"
inline constexpr int kDefaultDelayedCountIndex = 6;  // "15"

void applyDelayedDeliveryOption(bool on, QComboBox *countCombo, QComboBox *timeCombo);

} // namespace corvane
