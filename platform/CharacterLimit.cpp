/*
 * Walks UTF-16 text, stepping over each complete surrogate pair as one character; a lone surrogate
 * counts as one too, so a letter followed by an emoji counts as 2.
 */
#include "CharacterLimit.h"

namespace CharacterLimit {

int Count(const QString& text)
{
    int n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        ++n;
    }
    return n;
}

QString Left(const QString& text, int maximum)
{
    qsizetype i = 0;
    for (int n = 0; i < text.size() && n < maximum; ++n, ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return text.left(i);
}

}  // namespace CharacterLimit
