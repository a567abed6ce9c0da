#pragma once
// The candidate's answer while Show Ans covers it, part by part (a slot, a
// box, the marker), with the parts the candidate changed while the correct
// answer was on screen. Show Ans off puts back every part the candidate left
// alone; a changed part is the candidate's own answer now and stays.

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

    // The shown answer stays as the candidate's (it was saved, or the question
    // is left), or the question's controls are gone.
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
