#include "WebEngineSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QOpenGLContext>
#include <QStringList>
#include <QSurfaceFormat>
#include <unistd.h>

// QtGui's own setter of the global share context: the application object
// uses it at start when Qt::AA_ShareOpenGLContexts is set before it, and the
// engine's library uses it when it is initialised by hand. There is no public
// setter, and the attribute set before the application object would make the
// context, and so load the graphics driver, at every start.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace WebEngineSetup {
namespace {

QOpenGLContext* ownContext = nullptr;

// Before the application object's own clean-up, while the platform that made
// the context still exists.
void dropContext()
{
    if (QOpenGLContext::globalShareContext() == ownContext)
        qt_gl_set_global_share_context(nullptr);
    delete ownContext;
    ownContext = nullptr;
}

}  // namespace

void Prepare()
{
    QStringList flags = QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(' ', Qt::SkipEmptyParts);
    auto add = [&flags](const QString& flag) {
        if (!flags.contains(flag))
            flags << flag;
    };
    if (geteuid() == 0)
        add("--no-sandbox");
    if (QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty())
        add("--disable-gpu");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags.join(' ').toLocal8Bit());
}

void ShareContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // The same context, made the same way, as the application object makes
    // at start under Qt::AA_ShareOpenGLContexts: the engine's views render as
    // they would have. A platform without OpenGL leaves it invalid, as it
    // would have left it then; the engine then draws without it.
    ownContext = new QOpenGLContext;
    ownContext->setFormat(QSurfaceFormat::defaultFormat());
    ownContext->create();
    qt_gl_set_global_share_context(ownContext);
    qAddPostRoutine(dropContext);
    // Set as it was from the start before: the engine's views (Qt Quick
    // widgets) keep their scene graph across a change of window only under
    // it. Qt warns that it comes late; the engine, initialised by hand, sets
    // it just as late itself.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace WebEngineSetup
