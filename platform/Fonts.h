#pragma once
// The window designs name Windows fonts; metric-compatible free faces stand in.

#include <QFont>
#include <QString>

namespace Fonts {

// Registers the substitutions once per process.
void registerSubstitutes();

// A font as a design names it: face and size in points (11.25, 9.75, ...).
QFont designFont(const QString& face, double points, bool bold = false, bool underline = false);

}  // namespace Fonts
