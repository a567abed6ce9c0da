/*
 * Starts other programs detached and ends this one, through one replaceable service created on
 * first use unless another was installed. A failed start comes back as a number with a text, an
 * empty optional means success. The scripted endNow() returns to its caller, the real one does
 * not.
 */
#include "Processes.h"

#include "InstanceLock.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class SystemProcesses : public ProcessService {
public:
    std::optional<ProcessError> startDetached(const QString& program) override
    {
        const QFileInfo info(program);
        if (!info.exists())
            return ProcessError{ENOENT, QString::fromLocal8Bit(std::strerror(ENOENT))};
        if (!info.isFile() || !info.isExecutable())
            return ProcessError{EACCES, QString::fromLocal8Bit(std::strerror(EACCES))};
        QProcess process;
        process.setProgram(info.absoluteFilePath());
        // The program starts in its own folder, whatever this process's current directory is.
        process.setWorkingDirectory(info.absolutePath());
        // QProcess::FailedToStart is 0, so one is added: it is reported as 1.
        if (!process.startDetached())
            return ProcessError{int(process.error()) + 1, process.errorString()};
        return std::nullopt;
    }

    void endNow() override
    {
        // _Exit runs no clean-up: left in place, the lock file would keep
        // naming this ended process.
        InstanceLock::Release();
        // _Exit need not flush the stdio streams, so buffered output is written out first.
        std::fflush(nullptr);
        std::_Exit(0);
    }
};

std::unique_ptr<ProcessService>& store()
{
    static std::unique_ptr<ProcessService> s;
    return s;
}

}  // namespace

ProcessService& ProcessService::current()
{
    auto& s = store();
    if (!s)
        s = std::make_unique<SystemProcesses>();
    return *s;
}

void ProcessService::install(std::unique_ptr<ProcessService> service)
{
    store() = std::move(service);
}

std::optional<ProcessError> ScriptedProcesses::startDetached(const QString& program)
{
    if (failing.contains(program))
        return ProcessError{53, "File not found"};
    started << program;
    return std::nullopt;
}

void ScriptedProcesses::endNow()
{
    ++ends;
}
