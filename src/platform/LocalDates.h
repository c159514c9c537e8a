#pragma once
// Dates as the user reads them: the locale's short date and long time
// formats, forced to a four-digit year and to seconds so that every text
// parses back to the same value.
//
// A LocalTime is a wall-clock time in the user's time zone, counted in
// milliseconds as if that wall clock were UTC. ZIP entry times are wall-clock
// times too, so they convert without any zone arithmetic.
#include <cstdint>
#include <optional>
#include <string>

namespace dates {

using LocalTime = int64_t;

struct Formats {
  std::string date;  // strftime-style pattern, e.g. "%m/%d/%Y"
  std::string time;  // e.g. "%H:%M:%S" or "%I:%M:%S %p"
  std::string am = "AM", pm = "PM";
};

// The formats of the current C locale (call setlocale first), adjusted.
Formats FormatsFromLocale();
// The same from given strftime patterns: %y becomes %Y, seconds are added
// after the minutes, and a pattern we cannot read back (month names, say)
// falls back to ISO order.
Formats FormatsFromPatterns(const std::string& datePattern, const std::string& timePattern, const std::string& am,
                            const std::string& pm);
const Formats& UserFormats();
void SetUserFormats(const Formats& formats);  // tests and the start-up

// Without TZ the C library checks /etc/localtime on every local-time
// conversion; naming it once keeps listings of thousands of files fast.
void PinTimeZone();

LocalTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
struct Parts {
  int year, month, day, hour, minute, second, millisecond;
};
Parts ToParts(LocalTime t);

LocalTime FromUnixTime(int64_t seconds);  // seconds since the epoch (UTC)
int64_t ToUnixTime(LocalTime t);          // the inverse, by the local zone
LocalTime Now();

std::string ShortDate(LocalTime t);
std::string LongTime(LocalTime t);
// Short date, then a space and the long time unless the time is 00:00:00.
std::string DateText(LocalTime t);
// Parses a DateText back; nullopt when the text does not fit the formats.
std::optional<LocalTime> ParseDateText(const std::string& text);

// A file's last-write time as the file views show it, and as DateText
// rounded down to the two-second resolution of ZIP dates.
LocalTime TruncateToTwoSeconds(LocalTime t);

}  // namespace dates
