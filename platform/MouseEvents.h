#pragma once
// A control's MouseDown, MouseMove and MouseUp events as the window designs use
// them: the button (for MouseMove every button held; 1 left, 2 right, 4 middle),
// the shift state and the pointer in the control's own twips.

#include <QObject>
#include <functional>

class QWidget;

class MouseEvents : public QObject {
    Q_OBJECT
public:
    enum Button { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
    using Handler = std::function<void(int button, int shift, int x, int y)>;

    struct Handlers {
        Handler down;
        Handler move;
        Handler up;
    };

    // Routes the mouse events of `control` to `handlers` for as long as the
    // control lives.
    static void watch(QWidget* control, Handlers handlers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MouseEvents(QWidget* control, Handlers handlers);
    Handlers m_handlers;
};
