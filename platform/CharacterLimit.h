#pragma once
// A length limit counted in characters (Unicode code points), as a person
// counts them: a character outside the Basic Multilingual Plane (an emoji)
// is one character, never cut in half, and text holding half of one is
// refused, so that whatever the box holds is stored as valid UTF-8.

#include <QValidator>

class CharacterLimit : public QValidator {
    Q_OBJECT
public:
    CharacterLimit(int maximum, QObject* parent);

    // The number of characters of `text`.
    static int Count(const QString& text);
    // `text` cut to at most `maximum` characters, never inside one.
    static QString Left(const QString& text, int maximum);

    State validate(QString& input, int& pos) const override;

private:
    int m_maximum;
};
