#include "FileVersion.h"

namespace {
FileVersion& current()
{
    static FileVersion v;
    return v;
}
}  // namespace

FileVersion FileVersion::ofThisProgram()
{
    return current();
}

void FileVersion::setThisProgram(const FileVersion& v)
{
    current() = v;
}
