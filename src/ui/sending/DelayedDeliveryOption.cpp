/*
 * Switches two combo boxes together from one flag; a null box is skipped, so either may be absent.
 * Index -1 is Qt's value for no current item.
 */
#include "ui/sending/DelayedDeliveryOption.h"

#include <QComboBox>

namespace {

void setChoice(QComboBox *combo, bool on, int index)
{
    if (!combo)
        return;
    combo->setEnabled(on);
    combo->setCurrentIndex(on ? index : -1);
    if (!on && combo->isEditable())
        combo->clearEditText();
}

} // namespace

void corvane::applyDelayedDeliveryOption(bool on, QComboBox *countCombo, QComboBox *timeCombo)
{
    setChoice(timeCombo, on, kDefaultDelayedTimeIndex);
    setChoice(countCombo, on, kDefaultDelayedCountIndex);
}
