#pragma once
// Starting other programs and ending this one at once. Both go through the
// installed service so that tests can see what would have been started.

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct ProcessError {
    int number = 0;
    QString description;
};

class ProcessService {
public:
    virtual ~ProcessService() = default;

    // Starts a program detached from this one, in a normal window. Nothing is waited for.
    virtual std::optional<ProcessError> startDetached(const QString& program) = 0;

    // Ends this program now: no window's close handler runs and nothing is
    // saved; only its instance lock is let go.
    // Callers return straight after it, so a test double may simply record it.
    virtual void endNow() = 0;

    static ProcessService& current();
    static void install(std::unique_ptr<ProcessService> service);
};

// Test double: records started programs; a program listed in `failing` fails
// with "53 - File not found"; endNow() only counts.
class ScriptedProcesses : public ProcessService {
public:
    std::optional<ProcessError> startDetached(const QString& program) override;
    void endNow() override;

    QStringList started;
    QStringList failing;
    int ends = 0;
};
