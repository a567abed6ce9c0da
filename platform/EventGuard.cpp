#include "EventGuard.h"

#include "Database.h"
#include "FailureMessage.h"
#include "MessageBox.h"

namespace {

// A database failure that carries the words of the action it stopped.
class ActionFailure : public DbError {
public:
    ActionFailure(const DbError& cause, QString notDone, QString retry)
        : DbError(cause.number, cause.description), notDone(std::move(notDone)), retry(std::move(retry))
    {
    }
    QString notDone;
    QString retry;
};

}  // namespace

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const DbError& e) {
        // A handler run by a statement of an open batch (a box set by the
        // batch's owner runs the box's click handler): the failure is the
        // batch's, which its owner reports once.
        if (Connection::TakeIntoOpenBatch(e))
            return;
        if (const auto* action = dynamic_cast<const ActionFailure*>(&e)) {
            MsgBox(FailureMessage::Compose(action->notDone, FailureMessage::Source::Database, e.number,
                                           e.description, action->retry),
                   vbCritical);
        } else {
            ReportError(e.number, e.description);
        }
    } catch (const std::exception& e) {
        ReportError(0, QString::fromLocal8Bit(e.what()));
    }
}

void runAction(const QString& notDone, const QString& retry, const std::function<void()>& action)
{
    try {
        action();
    } catch (const DbError& e) {
        throw ActionFailure(e, notDone, retry);
    }
}
