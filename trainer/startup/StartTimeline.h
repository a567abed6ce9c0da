#pragma once
// Marks along the trainer's start, read by the start-up benchmark. With the
// logging category "tessaro.start" enabled (QT_LOGGING_RULES=
// "tessaro.start.debug=true") each mark writes one line to standard error:
//   START <step> <monotonic clock, ms> <process CPU time, ms>
// Otherwise a mark costs the test of one flag.

namespace StartTimeline {

void mark(const char* step);

}  // namespace StartTimeline
