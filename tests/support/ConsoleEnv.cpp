/*
 * Builds a throwaway console installation in a temporary folder and points the process at it: data
 * files, environment variables, settings path, network stalls and link handling. The constructor
 * changes process-wide state and the destructor resets part of it, so two of these objects must
 * not overlap. Tests then add exam folders and scripts, and reach the database through short-lived
 * connections.
 */
#include "ConsoleEnv.h"

#include "Fonts.h"
#include "PixelFrameStyle.h"
#include "UpdateCheck.h"
#include "frmDownload.h"
#include "FormRelayout.h"
#include "modGlobals.h"
#include "modresize.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QNetworkProxy>
#include <QSettings>
#include <memory>
#include <stdexcept>

namespace {

// A message handler is a plain function and cannot capture anything, so the one it replaced is
// kept in this function's static.
QtMessageHandler& earlierHandler()
{
    static QtMessageHandler handler = nullptr;
    return handler;
}

// The console gives the window system its minimum size; the offscreen
// platform cannot pass it on and says so each time.
void quietAboutSizeHints(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()"))
        return;
    if (earlierHandler())
        earlierHandler()(type, context, message);
}

}  // namespace

ConsoleEnv::ConsoleEnv()
{
    earlierHandler() = qInstallMessageHandler(quietAboutSizeHints);
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    Fonts::registerSubstitutes();
    PixelFrameStyle::install();
    setProgramTitle(modGlobals::kProgramTitle);

    QDir root(m_dir.path());
    root.mkpath("Exam Bay");
    root.mkpath("QuorVane/TolvSetup/User");
    root.mkpath("config");
    if (!QFile::copy(TOLV_SHIPPED_DB, dataFolder() + "/ExamDetails.mdb"))
        throw std::runtime_error("cannot copy the console database");
    // QFile::copy carries the source's permissions over, so a read-only shipped database would
    // give a copy the tests could not write to.
    QFile::setPermissions(dataFolder() + "/ExamDetails.mdb", QFile::ReadOwner | QFile::WriteOwner);
    QFile::copy(QString(TESSARO_SOURCE_DIR) + "/data/console/Tolv.conf", examBay() + "/Tolv.conf");

    qunsetenv(modGlobals::kCommonAppDataVariable);
    qputenv("ODBCINI", (m_dir.path() + "/odbc.ini").toLocal8Bit());
    modGlobals::SetProgramFolder(examBay());
    // Affects only QSettings objects created afterwards, so it has to come before the code under
    // test opens its settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path() + "/config");

    FormRelayout::resetForTests();
    modresize::install();
    // Tests talk only to their own servers on 127.0.0.1, never through a proxy,
    // and wait for a silent server 2 seconds instead of 30.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    UpdateCheck::setStallSeconds(2);
    frmDownload::setStallSeconds(2);

    // The raw pointer is taken before the move, which leaves the unique_ptr empty; ownership
    // passes to LinkService.
    auto links = std::make_unique<ScriptedLinks>();
    m_links = links.get();
    LinkService::install(std::move(links));
}

// Every program becomes a script that succeeds at once; every other file gets the text of an
// internet shortcut, whatever its extension. Returns the folder's full path.
QString ConsoleEnv::addExamFolder(const QString& name, const QStringList& programs, const QStringList& others) const
{
    const QString folder = examBay() + "/" + name;
    QDir().mkpath(folder);
    for (const QString& p : programs)
        writeScript(folder + "/" + p, "exit 0\n");
    for (const QString& o : others) {
        QFile f(folder + "/" + o);
        f.open(QIODevice::WriteOnly);
        f.write("[InternetShortcut]\r\nURL=https://exams.example/" + name.toUtf8() + "\r\n");
    }
    return folder;
}

void ConsoleEnv::writeScript(const QString& path, const QString& script)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write("#!/bin/sh\n" + script.toUtf8());
    f.close();
    // Without the owner's execute bit the system would refuse to start the script.
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Forms go first, while the scripted links and short stalls are still in place. The temporary
// folder is a member, so it outlives this body.
ConsoleEnv::~ConsoleEnv()
{
    Forms::discardAll();
    settle();
    FormRelayout::resetForTests();
    LinkService::install(nullptr);
    UpdateCheck::setStallSeconds(30);
    frmDownload::setStallSeconds(30);
    qInstallMessageHandler(earlierHandler());
}

QString ConsoleEnv::settingsFile() const
{
    return m_dir.path() + "/config/QuorVane/Tolv.ini";
}

// The connection lives for this one statement, so the test holds none open between calls.
void ConsoleEnv::exec(const QString& sql, const QVariantList& params) const
{
    modGlobals::ExamDb db;
    db.Execute(sql, params);
}

QVariant ConsoleEnv::scalar(const QString& sql, const QVariantList& params) const
{
    modGlobals::ExamDb db;
    return db.Scalar(sql, params);
}
