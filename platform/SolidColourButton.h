#pragma once
// A command button whose face is painted flat in its back colour. Buttons that
// hold a state in their colour (Show Answer: white when on, button face when
// off) need it: the style's shaded face turns both colours almost white.

#include <QPushButton>

class SolidColourButton : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
