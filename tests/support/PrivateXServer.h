#pragma once
// An X server of a test's own (Xvfb), for checks that mean something only
// where windows go to a real X server: which graphics libraries a program
// loads, what its start costs there. The server picks a free display itself
// and says which once it accepts clients; it ends with the object.

#include <QProcess>
#include <QStandardPaths>
#include <QString>

class PrivateXServer {
public:
    PrivateXServer()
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
    }
    ~PrivateXServer() { stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !m_display.isEmpty(); }
    QString display() const { return m_display; }
    QString whyNot() const { return m_error; }

private:
    void stop()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished();
        }
    }

    QProcess m_server;
    QString m_display;
    QString m_error;
};
