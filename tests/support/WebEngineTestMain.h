#pragma once
// main() for a test whose windows hold the embedded browser engine: the
// engine's switches go in before the application object, its cache and
// runtime folders are temporary ones, and its plugin comes from the program
// folder the build lays out.

#include "WebEngineSetup.h"
#include "WebViews.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace WebEngineTest {
inline void UseTemporaryFolders(const QTemporaryDir& home)
{
    const QString runtime = home.path() + "/runtime";
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + "/cache").toLocal8Bit());
}
}  // namespace WebEngineTest

#define TESSARO_WEBENGINE_TEST_MAIN(TestObject)                       \
    QTEST_MAIN_WRAPPER(TestObject, QTemporaryDir engineHome;          \
                       WebEngineTest::UseTemporaryFolders(engineHome); \
                       WebEngineSetup::Prepare();                      \
                       WebViews::SetPluginFolder(TESSARO_SAMPLE_EXAM_DIR); QTEST_MAIN_SETUP())
