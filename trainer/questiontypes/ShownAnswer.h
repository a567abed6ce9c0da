#pragma once
// The candidate's answer while Show Ans covers it, part by part (a slot, a
// box, an option, the marker), with the parts the candidate changed while the
// correct answer was on screen. Show Ans off puts back every part the
// candidate left alone; a changed part is the candidate's own answer now and
// stays. Show Ans going off with the question left as it shows (a move, the
// Review button) keeps every part as it shows: that is what was stored.

#include <QList>

#include <utility>

template <typename Part>
class ShownAnswer {
public:
    bool IsShown() const { return mShown; }

    // Show Ans on. While the answer already shows nothing new is kept: the
    // parts on screen are the correct answer, not the candidate's.
    void Remember(const QList<Part>& parts)
    {
        if (mShown)
            return;
        mParts = parts;
        mChanged = QList<bool>(parts.size(), false);
        mShown = true;
    }

    // The candidate changed part `part` (a drop, typing, a press).
    void MarkChanged(int part)
    {
        if (mShown && part >= 0 && part < mChanged.size())
            mChanged[part] = true;
    }

    // Every part changed at once: a choice among options that exclude one
    // another changes them all.
    void MarkAllChanged()
    {
        if (mShown)
            mChanged.fill(true);
    }

    // Part `part` still shows the correct answer: Show Ans is on and the
    // candidate has not changed the part since.
    bool IsShowing(int part) const
    {
        return mShown && part >= 0 && part < mChanged.size() && !mChanged[part];
    }

    // Show Ans off: `putBack(index, part)` for each part left alone.
    template <typename PutBack>
    void Restore(PutBack putBack)
    {
        if (!mShown)
            return;
        const QList<Part> parts = std::exchange(mParts, {});
        const QList<bool> changed = std::exchange(mChanged, {});
        mShown = false;
        for (int i = 0; i < parts.size(); ++i) {
            if (!changed[i])
                putBack(i, parts[i]);
        }
    }

    // Show Ans went off while the question stays as it shows (the Review
    // button saved it, a move leaves it): every part is the candidate's answer
    // from now on. `unmark(index)` for each part that still showed the correct
    // answer takes the look of a shown answer off it, so that the screen and
    // the Show Ans button agree.
    template <typename Unmark>
    void Keep(Unmark unmark)
    {
        if (!mShown)
            return;
        const QList<bool> changed = mChanged;
        Forget();
        for (int i = 0; i < changed.size(); ++i) {
            if (!changed[i])
                unmark(i);
        }
    }

    // The question's controls are gone, or they were rebuilt from what is stored.
    void Forget()
    {
        mShown = false;
        mParts.clear();
        mChanged.clear();
    }

private:
    QList<Part> mParts;
    QList<bool> mChanged;
    bool mShown = false;
};
