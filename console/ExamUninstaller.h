#pragma once
// What an exam's uninstaller `uninst` does: asks, then removes the exam folder
// it lies in, with everything in it, but only a folder directly inside
// `Exam Bay` and never through a link.

#include <QString>

namespace ExamUninstaller {

inline constexpr const char* kTitle = "Uninstall";
inline constexpr const char* kBayName = "Exam Bay";

// `programFile` is the uninstaller's own path. Returns the exit status:
// 0 removed or declined, 1 refused or failed (reported).
int Run(const QString& programFile);

}  // namespace ExamUninstaller
