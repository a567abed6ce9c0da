#include "CharacterLimit.h"

CharacterLimit::CharacterLimit(int maximum, QObject* parent) : QValidator(parent), m_maximum(maximum) {}

int CharacterLimit::Count(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString CharacterLimit::Left(const QString& text, int maximum)
{
    qsizetype i = 0;
    for (int n = 0; i < text.size() && n < maximum; ++n, ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return text.left(i);
}

QValidator::State CharacterLimit::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    if (!input.isValidUtf16() || Count(input) > m_maximum)
        return Invalid;
    return Acceptable;
}
