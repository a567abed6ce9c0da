/*
 * Checks a program file, starts it in its own folder and waits in short steps so that the windows
 * stay alive. A program that outlasts the limit is handed to a list that keeps its QProcess until
 * it finishes. Both endings return nothing, so the caller cannot tell them apart.
 */
#include "ShellAndWait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Programs still running when their wait ran out. A QProcess ends its program
// when destroyed, so these are kept for the rest of the run.
std::vector<QProcess*>& stillRunning()
{
    static auto* list = new std::vector<QProcess*>;
    return *list;
}

void keepUntilFinished(QProcess* process)
{
    stillRunning().push_back(process);
    // deleteLater is needed because this runs inside the process object's own signal.
    QObject::connect(process, &QProcess::finished, process, [process] {
        std::erase(stillRunning(), process);
        process->deleteLater();
    });
}

ProcessError errnoError(int number)
{
    return ProcessError{number, QString::fromLocal8Bit(std::strerror(number))};
}

}  // namespace

std::optional<ProcessError> ShellAndWait(const QString& program, int timeLimitSeconds)
{
    const QFileInfo info(program);
    if (program.trimmed().isEmpty() || !info.exists())
        return errnoError(ENOENT);
    if (!info.isFile() || !info.isExecutable())
        return errnoError(EACCES);

    auto* process = new QProcess;
    process->setProgram(info.absoluteFilePath());
    process->setWorkingDirectory(info.absolutePath());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted()) {
        // QProcess numbers its errors from 0 for FailedToStart; adding 1 keeps a fault from
        // carrying number 0.
        const ProcessError error{int(process->error()) + 1, process->errorString()};
        delete process;
        return error;
    }
    QCoreApplication::processEvents();

    QElapsedTimer started;
    started.start();
    for (;;) {
        // The state is tested first because waitForFinished returns false for a program that
        // already ended while events were processed.
        if (process->state() == QProcess::NotRunning || process->waitForFinished(kWaitStepMs))
            break;
        QCoreApplication::processEvents();
        // Whole seconds are compared, so a limit of 5 runs out at 6000 ms.
        if (timeLimitSeconds > 0 && started.elapsed() / 1000 > timeLimitSeconds) {
            keepUntilFinished(process);
            return std::nullopt;
        }
    }
    delete process;
    return std::nullopt;
}
