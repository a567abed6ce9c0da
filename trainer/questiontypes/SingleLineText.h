#pragma once
// The text of a one-line answer box: a line break that comes in with a paste,
// a drop or an input method becomes one space as it enters. The box draws a
// line break as a space anyway: a pasted "one", line break, "two" would look
// like "one two" but be stored and judged as another answer, while the result
// file, which writes a line break as a space, would reopen it as "one two".

#include <QValidator>

class QLineEdit;

class SingleLineText : public QValidator {
    Q_OBJECT
public:
    explicit SingleLineText(QObject* parent);

    // Gives `box` the rule; the rule lives as long as the box.
    static void Apply(QLineEdit* box);

    // `text` with every line break one space: CR LF as one break, and CR, LF,
    // vertical tab, form feed, next line (U+0085), the line separator (U+2028)
    // and the paragraph separator (U+2029) each as one. `pos`, a place in
    // `text`, is moved to the same place in the result.
    static QString Fold(const QString& text, int* pos = nullptr);

    State validate(QString& input, int& pos) const override;
};
