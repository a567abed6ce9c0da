#pragma once
// The windows open over the exam window, innermost last. A window is listed
// while its modal show runs; the clock mirrors its time into them and closes
// them from the top down at time-out.

#include "ExamChildWindow.h"
#include "Forms.h"

#include <QString>

class ExamChildWindows {
public:
    // Lists `form` for the lifetime of this guard (the open flag of the window).
    class Opened {
    public:
        Opened(VbForm& form, ExamChildWindow& child);
        ~Opened();
        Opened(const Opened&) = delete;
        Opened& operator=(const Opened&) = delete;

    private:
        VbForm* m_form;
    };

    // Shows a child window modally over `owner`, listed while it is open. A
    // window whose owner closed while it was loading (the time ran out) is
    // unloaded instead: nothing is left modal over the grade form.
    template <class F>
    static void ShowModal(F& form, VbForm* owner = nullptr)
    {
        if (form.isUnloaded() || (owner && owner->isUnloaded())) {
            Forms::unload(&form);
            return;
        }
        Opened open(form, form);
        Forms::showModal(form, owner);
    }

    // Windows listed and not yet closed.
    static int Count();
    static bool IsOpen(const VbForm& form);

    // Copies the clock's text into the time label of every open window that has one.
    static void MirrorTime(const QString& text);

    // Closes every open window from the top down through its close handler; a
    // window the handler left open is unloaded.
    static void CloseAll();
};
