#include "VbOptionButton.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

namespace {
// The group an arrow key moves the focus in: the option it moves to is then
// meant, not the chosen one.
const QWidget* gArrowGroup = nullptr;
}  // namespace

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

VbOptionButton* VbOptionButton::chosenSibling() const
{
    if (!autoExclusive() || !parentWidget())
        return nullptr;
    for (auto* b : parentWidget()->findChildren<VbOptionButton*>(Qt::FindDirectChildrenOnly)) {
        if (b != this && b->autoExclusive() && b->isChecked() && b->isVisible() && b->isEnabled())
            return b;
    }
    return nullptr;
}

void VbOptionButton::focusInEvent(QFocusEvent* event)
{
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && gArrowGroup != parentWidget() && !isChecked()) {
        if (VbOptionButton* chosen = chosenSibling()) {
            chosen->setFocus(event->reason());
            return;
        }
    }
    QRadioButton::focusInEvent(event);
}

void VbOptionButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
        break;
    default:
        QRadioButton::keyPressEvent(event);
        return;
    }
    const QWidget* outer = gArrowGroup;
    gArrowGroup = parentWidget();
    QRadioButton::keyPressEvent(event);
    gArrowGroup = outer;
    // Qt chooses the next option only when the one left was chosen.
    auto* reached = qobject_cast<VbOptionButton*>(QApplication::focusWidget());
    if (reached && reached != this && reached->parentWidget() == parentWidget() && reached->autoExclusive() &&
        !reached->isChecked())
        reached->click();
}

VbCheckBox::VbCheckBox(QWidget* parent) : QCheckBox(parent)
{
    connect(this, &QCheckBox::toggled, this, [this](bool) { emit Click(); });
}
