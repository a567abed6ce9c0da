#pragma once
// How the windows of both programs answer the keyboard, as on the desktop the
// exam windows were designed for. Enter presses the command button that has
// the focus, and elsewhere the window's default button; Esc presses its cancel
// button. A command button takes the focus from the keyboard only (Tab, its
// access key): a mouse click on it leaves the focus, and what is typed next,
// where it was. A scroll bar is reached by Tab and scrolls by its arrow and
// page keys. Tab leaves a grid for the next control, as it leaves any other
// control, instead of walking the grid's cells.

class QAbstractButton;
class QKeyEvent;
class QWidget;

class KeyboardRules {
public:
    // Gives a control the focus behaviour of its kind; every control of a
    // window passes here as it is declared.
    static void prepare(QWidget* control);

    // The button that `event`, not taken by the focused control, presses in
    // `window`: null when the key presses none.
    static QAbstractButton* buttonFor(const QKeyEvent* event, const QWidget* window, QAbstractButton* defaultButton,
                                      QAbstractButton* cancelButton);
};
