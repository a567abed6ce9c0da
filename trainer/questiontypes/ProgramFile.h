#pragma once
// Files the question bank names (pictures, markers) by a path relative to the
// program folder, written with "\" and in whatever letter case the bank's
// authors used.

#include <QString>

namespace ProgramFile {

// The full path of the existing file that `stored` names inside the program
// folder: "\" is read as "/", each step of the path matches a name of any
// letter case. Empty when there is no such file, and for an absolute path or
// one leading out of the program folder: the bank may only point at files the
// program ships.
QString Find(const QString& stored);

}  // namespace ProgramFile
