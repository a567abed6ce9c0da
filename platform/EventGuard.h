#pragma once
// Window event handlers run through a guard: a database failure inside one is
// reported in a message box with its number and description, and the window
// stays usable instead of the program ending. Every way into a handler passes
// here: button and menu signals (guarded, runGuarded) and the window events
// VbForm dispatches (close box, resize, activation). A failure while a batch of
// writes is open is the batch's own: it is handed to the batch, not shown. An
// exception must never travel through Qt's own frames, which are built without
// unwinding support.

#include <QString>

#include <functional>
#include <utility>

void runGuarded(const std::function<void()>& handler);

template <class Obj>
auto guarded(Obj* obj, void (Obj::*handler)())
{
    return [obj, handler] { runGuarded([&] { (obj->*handler)(); }); };
}

// Runs a person's action; a database failure in it reaches the guard told in
// the trainer's words: what was not done (`notDone`, "The answer was not
// saved"), the cause with its number and text, and what to do once the cause
// is gone (`retry`, "press Next again"). An action inside another is told as
// the outer one, the action the person took.
void runAction(const QString& notDone, const QString& retry, const std::function<void()>& action);
