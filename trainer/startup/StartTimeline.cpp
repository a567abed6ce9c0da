#include "StartTimeline.h"

#include <QLoggingCategory>
#include <cstdio>
#include <ctime>

namespace StartTimeline {
namespace {

Q_LOGGING_CATEGORY(lcStart, "tessaro.start", QtWarningMsg)

double msOf(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

void mark(const char* step)
{
    if (!lcStart().isDebugEnabled())
        return;
    // Straight to the stream, not through the message handler: the figures
    // are read by a program, and a message pattern would reword the line.
    std::fprintf(stderr, "START %s %.3f %.3f\n", step, msOf(CLOCK_MONOTONIC), msOf(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stderr);
}

}  // namespace StartTimeline
