#pragma once
// An X server of a test's own (Xvfb), for checks that mean something only
// where windows go to a real X server: which graphics libraries a program
// loads, what its start costs there, where a window manager puts a window
// and what it leaves free of a desktop's panels. The server picks a free
// display itself and says which once it accepts clients; it ends with the
// object, and so does its window manager.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>

class PrivateXServer {
public:
    enum class WindowManager {
        None,
        Openbox,  // frames windows and keeps them off the panels, as on a desktop
    };

    explicit PrivateXServer(WindowManager manager = WindowManager::None)
    {
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) {
            m_error = "Xvfb is not installed";
            return;
        }
        // -displayfd: the server chooses an unused display and writes its
        // number to that descriptor when it is ready, so there is no race
        // with another server starting beside it.
        m_server.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1280x1024x24"});
        QByteArray said;
        while (!said.contains('\n') && m_server.waitForReadyRead(20000))
            said += m_server.readAllStandardOutput();
        bool ok = false;
        const int number = said.trimmed().toInt(&ok);
        if (!ok) {
            m_error = "Xvfb did not start: " + QString::fromLocal8Bit(m_server.readAllStandardError()).trimmed();
            stop();
            return;
        }
        m_display = ":" + QString::number(number);
        if (manager == WindowManager::Openbox)
            startOpenbox();
    }
    ~PrivateXServer() { stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    QString whyNot() const { return m_error; }

    // The environment of a program that is to show its windows on this server.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        e.insert("QT_QPA_PLATFORM", "xcb");
        e.insert("DISPLAY", m_display);
        return e;
    }

    // Runs test functions of this very test executable again on this server
    // ("function" or "function:row", as its command line takes them), with
    // `extra` added to the environment. Empty when the run passed: every
    // function and row, and where `passes` is given exactly that many
    // (initTestCase and cleanupTestCase count) and none skipped; what it
    // printed otherwise.
    QString rerunHere(const QStringList& functions, int passes = -1,
                      const QProcessEnvironment& extra = QProcessEnvironment()) const
    {
        QProcessEnvironment e = environment();
        // The X libraries keep objects to the end of the process that they never free.
        e.insert("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=1");
        e.insert(extra);
        QProcess run;
        run.setProcessEnvironment(e);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), functions);
        if (!run.waitForFinished(240000))
            return "the run on the X server did not end: " + QString::fromLocal8Bit(run.readAll());
        const QString said = QString::fromLocal8Bit(run.readAll());
        const QString totals = passes < 0 ? QString(" passed, 0 failed") : QString("Totals: %1 passed, 0 failed, 0 skipped").arg(passes);
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0 || !said.contains(totals))
            return said;
        return QString();
    }

private:
    void startOpenbox()
    {
        for (const char* tool : {"openbox", "xprop"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                fail(QString(tool) + " is not installed");
                return;
            }
        }
        m_manager.setProcessEnvironment(environment());
        m_manager.setProcessChannelMode(QProcess::MergedChannels);
        m_manager.start("openbox", {});
        // The window manager is there once it names itself on the root window.
        const QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && m_manager.state() != QProcess::NotRunning) {
            QProcess xprop;
            xprop.setProcessEnvironment(environment());
            xprop.start("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"});
            xprop.waitForFinished(5000);
            if (xprop.readAllStandardOutput().contains("window id"))
                return;
            QTest::qWait(50);
        }
        fail("openbox did not start: " + QString::fromLocal8Bit(m_manager.readAll()).trimmed());
    }

    void fail(const QString& why)
    {
        m_error = why;
        m_display.clear();
        stop();
    }

    void stop()
    {
        for (QProcess* p : {&m_manager, &m_server}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(5000)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    QProcess m_server;
    QProcess m_manager;
    QString m_display;
    QString m_error;
};
