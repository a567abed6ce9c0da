#include "VbOptionButton.h"

VbOptionButton::VbOptionButton(QWidget* parent) : QRadioButton(parent)
{
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            emit Click();
    });
}

void VbOptionButton::setValue(bool on)
{
    if (on == isChecked())
        return;
    if (on) {
        setChecked(true);
        return;
    }
    // An exclusive button refuses to be cleared; lift the rule for the moment.
    const bool exclusive = autoExclusive();
    setAutoExclusive(false);
    setChecked(false);
    setAutoExclusive(exclusive);
}

void VbOptionButton::nextCheckState()
{
    if (!isChecked())
        QRadioButton::nextCheckState();
}

VbCheckBox::VbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool) { emit Click(); });
}
