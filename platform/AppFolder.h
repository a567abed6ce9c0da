#pragma once
// The folder a program runs from, where its database, settings and media lie:
// the executable's folder, unless a test has set another.

#include <QString>

namespace AppFolder {

QString Path();
// `folder` from now on, cleaned of "." and ".." steps.
void Set(const QString& folder);
// A file `relative` to the folder.
QString File(const QString& relative);

}  // namespace AppFolder
