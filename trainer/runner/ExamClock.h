#pragma once
// The countdown of a test: hours, minutes and seconds left, and the text the
// time label shows.

#include <QString>
#include <optional>

struct Countdown {
    int hours = 0;
    int minutes = 0;
    int seconds = 0;

    // "hh:mm:ss", each part at least two digits.
    QString text() const;

    // One second less; false, leaving the parts as they fell, when the time
    // was already over (the tick after 00:00:00).
    bool tick();

    // The first display of a limit of `minutes`, one second short of it
    // (90 minutes shows 01:29:59); nothing for a limit of 0 minutes.
    static std::optional<Countdown> start(int minutes);
};
