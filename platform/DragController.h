#pragma once
// Manual dragging of controls within one window, as the window designs use it:
// a source control's mouse handler begins the drag, every pointer move over a
// registered target sends it DragOver (entering, leaving, moving over), and
// ending the drag sends DragDrop to the target under the pointer. Plain mouse
// events carry it, not the system's drag and drop: that runs a nested event
// loop in which the exam clock could end the exam under a drop.

#include <QCursor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <functional>

class DragController : public QObject {
    Q_OBJECT
public:
    enum DragState { vbEnter = 0, vbLeave = 1, vbOver = 2 };
    // The pointer is given in the target's own twips.
    using DropHandler = std::function<void(QWidget* source, int x, int y)>;
    using OverHandler = std::function<void(QWidget* source, int x, int y, int state)>;

    explicit DragController(QObject* parent = nullptr);
    ~DragController() override;

    // Makes `target` take drops (and drag-overs) for as long as it lives.
    void RegisterTarget(QWidget* target, DropHandler drop, OverHandler over = {});

    // The source's Drag vbBeginDrag: `icon` shows while the drag lasts. A drag
    // already under way with this source goes on.
    void BeginDrag(QWidget* source, const QCursor& icon = QCursor(Qt::DragMoveCursor));
    // The source's Drag vbEndDrag: drops on the target under the pointer, if any.
    void EndDrag();
    // Ends the drag without a drop.
    void CancelDrag();
    // Ends the drag as if the button were released outside every target: the
    // target under the pointer is left (DragOver vbLeave), nothing is dropped,
    // and the button still held starts no new drag from the same source; its
    // next press does.
    void BreakOff();
    // BreakOff for every drag of the program: a message box is about to open,
    // and a drag held under it would keep its pointer and the highlight of the
    // target it is over until the box is answered.
    static void BreakOffAll();

    bool IsDragging() const { return m_active; }
    QWidget* Source() const { return m_source; }

    // The control a drop at `global` would reach: the topmost visible, enabled
    // control of `window` under that point.
    static QWidget* ControlAt(QWidget* window, const QPoint& global);
    // The same for the pixel `pixel` of `window` (its own logical coordinates).
    static QWidget* ControlAtPixel(QWidget* window, const QPoint& pixel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Target {
        QPointer<QWidget> widget;
        DropHandler drop;
        OverHandler over;
    };
    const Target* TargetOf(QWidget* w) const;
    // The pointer over `at`, a pixel of the window (DevicePixel).
    void PointerAt(const QPoint& at);
    void Finish();

    QList<Target> m_targets;
    QPointer<QWidget> m_source;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_over;  // the target the pointer is over
    QPointer<QWidget> m_brokenOff;  // the source of a drag broken off, its button still held
    QPoint m_at;  // the window's pixel under the pointer
    bool m_active = false;
    bool m_cursorSet = false;
};
