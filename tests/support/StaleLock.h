#pragma once
// A lock file as a program that ended without removing it (killed, crashed,
// the power gone) leaves it: in the format the programs write, naming a
// process of this host that has ended. The process is a real one, started and
// waited for here, so its number is no longer alive.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QSysInfo>

inline qint64 endedProcessId()
{
    QProcess p;
    p.start("/bin/sh", {"-c", "exit 0"});
    if (!p.waitForStarted())
        return -1;
    const qint64 pid = p.processId();
    p.waitForFinished();
    return pid;
}

// Writes the lock file `path` of `program` as its ended process left it;
// false when it cannot be written.
inline bool plantStaleLock(const QString& path, const QString& program)
{
    const qint64 pid = endedProcessId();
    QFile f(path);
    if (pid <= 0 || !f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const QByteArray contents = QByteArray::number(pid) + '\n' + program.toUtf8() + '\n'
                                + QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n'
                                + QSysInfo::bootUniqueId() + '\n';
    return f.write(contents) == contents.size() && f.flush();
}
