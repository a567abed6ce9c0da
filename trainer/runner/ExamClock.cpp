#include "ExamClock.h"

QString Countdown::text() const
{
    auto two = [](int v) { return (v < 10 ? QString("0") : QString()) + QString::number(v); };
    return two(hours) + ":" + two(minutes) + ":" + two(seconds);
}

std::optional<Countdown> Countdown::start(int minutes)
{
    Countdown c{minutes / 60, minutes % 60 - 1, 59};
    if (c.minutes < 0) {
        // A whole number of hours: borrow one.
        c.hours -= 1;
        c.minutes = 59;
    }
    if (c.hours < 0)
        return std::nullopt;
    return c;
}

bool Countdown::tick()
{
    if (--seconds >= 0)
        return true;
    if (--minutes >= 0) {
        seconds = 59;
        return true;
    }
    if (--hours >= 0) {
        minutes = 59;
        seconds = 59;
        return true;
    }
    return false;
}
