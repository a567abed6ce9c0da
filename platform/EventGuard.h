#pragma once
// Window event handlers run through a guard: a database failure inside one is
// reported in a message box with its number and description, and the window
// stays usable instead of the program ending. Every way into a handler passes
// here: button and menu signals (guarded, runGuarded) and the window events
// VbForm dispatches (close box, resize, activation). An exception must never
// travel through Qt's own frames, which are built without unwinding support.

#include <functional>
#include <utility>

void runGuarded(const std::function<void()>& handler);

template <class Obj>
auto guarded(Obj* obj, void (Obj::*handler)())
{
    return [obj, handler] { runGuarded([&] { (obj->*handler)(); }); };
}
