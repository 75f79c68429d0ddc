#include "core/ui/Appearance.h"

#include <QPalette>
#include <QWidget>

QColor corvane::applicationBackground()
{
    return QColor(kBackgroundRed, kBackgroundGreen, kBackgroundBlue);
}

void corvane::applyApplicationBackground(QWidget *window)
{
    if (!window)
        return;
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, applicationBackground());
    window->setPalette(palette);
    window->setAutoFillBackground(true);
}
