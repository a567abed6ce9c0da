#include "EventGuard.h"

#include "Database.h"
#include "MessageBox.h"

void runGuarded(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const DbError& e) {
        ReportError(e.number, e.description);
    } catch (const std::exception& e) {
        ReportError(0, QString::fromLocal8Bit(e.what()));
    }
}
