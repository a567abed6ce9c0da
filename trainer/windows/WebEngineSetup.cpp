#include "WebEngineSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <unistd.h>

namespace WebEngineSetup {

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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

}  // namespace WebEngineSetup
