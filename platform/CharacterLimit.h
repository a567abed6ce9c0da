#pragma once
// Lengths counted in characters (Unicode code points), as a person counts
// them: a character outside the Basic Multilingual Plane (an emoji) is one
// character, never cut in half.

#include <QString>

namespace CharacterLimit {

// The number of characters of `text`.
int Count(const QString& text);
// `text` cut to at most `maximum` characters, never inside one.
QString Left(const QString& text, int maximum);

}  // namespace CharacterLimit
