#pragma once
// Starts a program (no arguments, no shell) and waits for it in steps of
// 250 ms, letting the window system process events between the steps.

#include "Processes.h"

#include <QString>
#include <optional>

inline constexpr int kWaitStepMs = 250;

// Returns when the program has ended, or when more than timeLimitSeconds whole
// seconds have gone by (0 or less: no limit), leaving it running. Returns the
// fault when the program could not be started.
std::optional<ProcessError> ShellAndWait(const QString& program, int timeLimitSeconds);
