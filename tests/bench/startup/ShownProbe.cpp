#include "ShownProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <unistd.h>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->isWindow()) {
                std::printf("SHOWN %s\n", qPrintable(widget->objectName()));
                std::fflush(stdout);
                // Nothing after the first window counts; the program's own
                // teardown would only blur the figure.
                _exit(0);
            }
        }
        return false;
    }
};

}  // namespace

QObject* ShownProbe::create(const QString&, const QString&)
{
    auto* probe = new FirstPaint(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(probe);
    return probe;
}
