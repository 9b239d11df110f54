/*
 * Implements the wall clock and the hand-set test clock. Both format a time of day through HMS as
 * zero-padded hh:mm:ss. The file also provides the shared system clock and an elapsed-seconds
 * helper that never goes below zero.
 */
#include "game/Clock.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {

std::string HMS(int h, int m, int s)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

} // namespace

IClock::TimePoint TSystemClock::Now() const
{
    return std::chrono::system_clock::now();
}

std::string TSystemClock::LongTimeText(TimePoint t) const
{
    // std::localtime shares one buffer; everything runs on the UI thread, the lock is only a guard.
    static std::mutex m;
    const std::time_t tt = std::chrono::system_clock::to_time_t(t);
    std::lock_guard lock(m);
    const std::tm *tm = std::localtime(&tt);
    if (!tm)
        return HMS(0, 0, 0);
    return HMS(tm->tm_hour, tm->tm_min, tm->tm_sec);
}

std::string TManualClock::LongTimeText(TimePoint t) const
{
    using namespace std::chrono;
    // Seconds since the UTC day began. A point 90061 seconds after the epoch leaves 3661, which
    // gives 01:01:01.
    const auto sinceMidnight = floor<seconds>(t) - floor<days>(t);
    const auto s = static_cast<int>(sinceMidnight.count());
    return HMS(s / 3600, s / 60 % 60, s % 60);
}

IClock &SystemClock()
{
    static TSystemClock clock;
    return clock;
}

std::uint32_t ElapsedSeconds(IClock::TimePoint from, IClock::TimePoint to)
{
    // An end at or before the start gives 0 rather than a wrapped-around count.
    if (to <= from)
        return 0;
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::seconds>(to - from).count());
}
