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
