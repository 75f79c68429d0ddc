#pragma once
// The one background colour every window of the application wears.

#include <QColor>

class QAbstractButton;
class QWidget;

namespace corvane {

inline constexpr int kBackgroundRed = 241;
inline constexpr int kBackgroundGreen = 244;
inline constexpr int kBackgroundBlue = 250;

QColor applicationBackground();

// Paints window (and the children that inherit its palette) in the colour.
void applyApplicationBackground(QWidget *window);

// A button drawn as a link: bold, underlined, in colour on the background
// colour, with the open-hand pointer; it keeps its colour while disabled.
void styleAsLink(QAbstractButton *button, const QColor &colour);

} // namespace corvane
