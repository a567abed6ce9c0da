#pragma once
// Window event handlers run through a guard: a database failure inside one is
// reported in a message box with its number and description, and the window
// stays usable instead of the program ending.

#include <functional>
#include <utility>

void runGuarded(const std::function<void()>& handler);

template <class Obj>
auto guarded(Obj* obj, void (Obj::*handler)())
{
    return [obj, handler] { runGuarded([&] { (obj->*handler)(); }); };
}
