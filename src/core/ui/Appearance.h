#pragma once
// The one background colour every window of the application wears.

#include <QColor>

class QWidget;

namespace corvane {

inline constexpr int kBackgroundRed = 241;
inline constexpr int kBackgroundGreen = 244;
inline constexpr int kBackgroundBlue = 250;

QColor applicationBackground();

// Paints window (and the children that inherit its palette) in the colour.
void applyApplicationBackground(QWidget *window);

} // namespace corvane
