#pragma once
// What a one-line box takes as a person types, pastes, drops or composes into
// it. Every line break that comes in becomes one space and a tab one space;
// every other control character is dropped: the box would draw a break as a
// blank and a control as nothing at all, yet store, judge and compare them,
// so a name or an answer would differ from what was shown and typed again.
// The invisible direction marks and zero-width characters are dropped for
// the same reason ("Link" and a mark after it show as "Link"). A no-break
// space is a blank a person sees, and is kept.
// A change that would make the text longer than the box's bound is refused
// whole, so the box never holds more than it will store; a text holding half
// of a character outside the Basic Multilingual Plane is refused too, so that
// whatever a box holds is stored as valid UTF-8. A drop the box refuses is
// refused to its source, which then keeps its text; a drop from another
// program is taken as a copy, never as a move that would delete it there.

#include <QStringList>
#include <QValidator>
#include <functional>

class QLineEdit;

class SingleLineText : public QValidator {
    Q_OBJECT
public:
    // The most characters of one typed line: a fill-in answer, a line of the
    // router console and any box without a smaller bound of its own. The
    // result-file reader refuses a longer typed answer. A line edit lays out
    // its whole text at every key, at a cost that grows faster than the text
    // (7 ms a key at 4,000 characters): the bound keeps a box answering.
    static constexpr int kMaximum = 1000;

    // A further test the cleaned text must pass (digits only, say).
    using Accept = std::function<bool(const QString&)>;

    SingleLineText(int maximum, QObject* parent, Accept accept = {});

    // Gives `box` the rule with its bound, for what is typed, pasted,
    // composed and dropped; the rule lives as long as the box.
    static void Apply(QLineEdit* box, int maximum = kMaximum, Accept accept = {});

    // `text` as a box takes it: CR LF, CR, LF, vertical tab, form feed, next
    // line (U+0085), the line separator (U+2028) and the paragraph separator
    // (U+2029) each one space, CR LF as one break; a tab one space; every
    // other C0 and C1 control character, DEL (U+007F) and every invisible mark
    // dropped. `pos`, a place in `text`, is moved to the same place in the result.
    static QString Clean(const QString& text, int* pos = nullptr);

    // The zero-width space (U+200B), the left-to-right and right-to-left
    // marks (U+200E, U+200F), embeddings and overrides (U+202A to U+202E),
    // isolates (U+2066 to U+2069) and the byte order mark (U+FEFF): they
    // draw nothing.
    static bool IsInvisibleMark(QChar c);
    // `text` without its invisible marks: texts that differ by marks alone
    // look the same, and are compared so (a bank's expected answer may hold
    // one, as may a value stored before the boxes dropped them).
    static QString WithoutMarks(const QString& text);
    // `text` as a reader compares it: without its marks, and a no-break
    // space (typed with AltGr+Space on many layouts, pasted from a web page)
    // a blank like any other.
    static QString AsSeen(const QString& text);

    // `text` split at each line break (CR LF as one), every line cleaned.
    // A text without a break is one line; a break at the end leaves an empty
    // last line.
    static QStringList Lines(const QString& text);

    static bool IsLineBreak(QChar c);

    // After code set the text of `box`: a text longer than the box shows from
    // its start, unless the box holds the window's keyboard focus, where the
    // typing goes on after the text.
    static void ShowFromStart(QLineEdit* box);

    State validate(QString& input, int& pos) const override;

protected:
    // The box's drops.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_maximum;
    Accept m_accept;
};
