#pragma once

// "Now" for the live game: the wall clock behind the elapsed seconds of match events (measured from
// the moment the registration dialog opened) and the time of day written into time events. Tests
// replace it with a clock they set by hand.

#include <chrono>
#include <cstdint>
#include <string>

class IClock
{
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    // Time of day of `t` in the long time format, hh:nn:ss (24 hours).
    virtual std::string LongTimeText(TimePoint t) const = 0;
};

// The machine's wall clock; the time of day is local time.
class TSystemClock : public IClock
{
  public:
    TimePoint Now() const override;
    std::string LongTimeText(TimePoint t) const override;
};

// A clock that stands still until it is set or moved; its time of day is read in UTC, so a test can
// state the text it expects without depending on the machine's time zone.
class TManualClock : public IClock
{
  public:
    explicit TManualClock(TimePoint start = TimePoint{}) : FNow(start) {}
    TimePoint Now() const override { return FNow; }
    std::string LongTimeText(TimePoint t) const override;
    void Set(TimePoint t) { FNow = t; }
    void Advance(std::chrono::seconds s) { FNow += s; }

  private:
    TimePoint FNow;
};

// The process-wide wall clock used where no other clock is given.
IClock &SystemClock();

// Whole seconds from `from` to `to`; 0 when the clock was set back in between.
std::uint32_t ElapsedSeconds(IClock::TimePoint from, IClock::TimePoint to);
