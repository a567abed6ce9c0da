#include "ShownProbe.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

double msOf(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

enum class Mode { First, Stay, Enter };

class FirstPaint : public QObject {
public:
    FirstPaint(QObject* parent, Mode mode) : QObject(parent), m_mode(mode) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (!widget->isWindow())
            return false;
        if (m_mode == Mode::Enter && widget->objectName() == QLatin1String("frmLogin")) {
            if (m_loginSeen)
                return false;
            m_loginSeen = true;
            std::printf("LOGIN %.3f %.3f\n", msOf(CLOCK_MONOTONIC), msOf(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stdout);
            // Pressed once the window is painted whole, as a person would.
            if (auto* enter = widget->findChild<QAbstractButton*>(QStringLiteral("cmdEnter")))
                QTimer::singleShot(0, enter, &QAbstractButton::click);
            return false;
        }
        if (m_mode != Mode::Stay) {
            std::printf("SHOWN %s %.3f %.3f\n", qPrintable(widget->objectName()), msOf(CLOCK_MONOTONIC),
                        msOf(CLOCK_PROCESS_CPUTIME_ID));
            std::fflush(stdout);
            // Nothing after the first window counts; the program's own
            // teardown would only blur the figure.
            _exit(0);
        }
        // On the window itself: a later window may be made at a gone one's address.
        if (widget->property(kSeen).toBool())
            return false;
        widget->setProperty(kSeen, true);
        // Said once the whole window is painted: the paint of its controls
        // follows this one in the same pass, and the timer runs after it.
        QTimer::singleShot(0, this, [window = QPointer<QWidget>(widget)] {
            if (!window)
                return;
            std::printf("PAINTED %s\n", qPrintable(window->objectName()));
            std::fflush(stdout);
        });
        return false;
    }

private:
    static constexpr const char* kSeen = "shownProbePainted";
    Mode m_mode;
    bool m_loginSeen = false;
};

}  // namespace

QObject* ShownProbe::create(const QString&, const QString& parameters)
{
    const Mode mode = parameters == QLatin1String("stay")    ? Mode::Stay
                      : parameters == QLatin1String("enter") ? Mode::Enter
                                                             : Mode::First;
    auto* probe = new FirstPaint(QCoreApplication::instance(), mode);
    QCoreApplication::instance()->installEventFilter(probe);
    return probe;
}
