#include "ui/core/Appearance.h"

#include <QAbstractButton>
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

void corvane::styleAsLink(QAbstractButton *button, const QColor &colour)
{
    QFont font = button->font();
    font.setBold(true);
    font.setUnderline(true);
    button->setFont(font);
    button->setCursor(Qt::OpenHandCursor);
    QPalette palette = button->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::ButtonText, colour);
        palette.setColor(group, QPalette::Button, applicationBackground());
    }
    button->setPalette(palette);
}
