/*
 * Converts between LocalTime (a millisecond count from 1970-01-01 on the local wall clock),
 * calendar parts, Unix seconds and text in the user's date and time formats. Calendar arithmetic
 * is pure day counting on the proleptic Gregorian calendar; the system time zone enters only
 * through FromUnixTime (and Now, which uses it) and ToUnixTime. Normalise reduces locale patterns
 * to the few conversions that Render can write and Match can read back. UserFormats fills a shared
 * cache from the locale on first use, and SetUserFormats replaces it. ParseDateText tries the
 * user's formats, then a fixed list of other forms.
 */
#include "platform/LocalDates.h"

#include <langinfo.h>

#include <cctype>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "platform/Text.h"

namespace dates {
namespace {

// Guards the lazy fill of g_formats in UserFormats and its replacement in SetUserFormats.
std::mutex g_mutex;
bool g_haveFormats = false;
Formats g_formats;

// Days from 1970-01-01 for a proleptic Gregorian date (Howard Hinnant).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Counts years from March, so January and February belong to the year before and a leap day
  // falls at a year's end. For 1970-01-01: y=1969, era=4, yoe=369, doy=306, doe=135080, and
  // 4*146097+135080-719468 gives 0.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

// The inverse of DaysFromCivil: z=0 gives 1970, 1, 1.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = static_cast<int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // Months 11 and 12 of a March-based year are January and February of the next civil year.
  y = static_cast<int>(yy + (m <= 2));
}

// Expands composite conversions and forces a four-digit year and seconds.
// Returns false when the pattern holds a conversion we cannot parse back.
bool Normalise(std::string pattern, bool isTime, std::string& out) {
  std::string expanded;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      expanded.push_back(pattern[i]);
      continue;
    }
    char c = pattern[++i];
    if (c == 'E' || c == 'O') {  // alternative digits: use the plain ones
      if (i + 1 >= pattern.size()) return false;
      c = pattern[++i];
    }
    switch (c) {
      case 'D': expanded += "%m/%d/%Y"; break;
      case 'F': expanded += "%Y-%m-%d"; break;
      case 'T': expanded += "%H:%M:%S"; break;
      case 'R': expanded += "%H:%M"; break;
      case 'r': expanded += "%I:%M:%S %p"; break;
      // Two-digit years are widened, so "%m/%d/%y" becomes "%m/%d/%Y" and years are always written
      // with four digits.
      case 'y': expanded += "%Y"; break;
      case 'e': expanded += "%d"; break;
      case 'k': expanded += "%H"; break;
      case 'l': expanded += "%I"; break;
      case 'd':
      case 'm':
      case 'Y':
      case 'H':
      case 'I':
      case 'M':
      case 'S':
      case 'p':
      case '%':
        expanded.push_back('%');
        expanded.push_back(c);
        break;
      case 'n':
      case 't': expanded.push_back(' '); break;
      // Conversions such as month or weekday names have no reader in Match, so the caller falls
      // back to a fixed pattern.
      default: return false;
    }
  }
  auto has = [&](const char* conv) { return expanded.find(conv) != std::string::npos; };
  if (!isTime) {
    if (!has("%d") || !has("%m") || !has("%Y")) return false;
  } else {
    if (!(has("%H") || has("%I")) || !has("%M")) return false;
    // A 12-hour clock without an AM/PM marker could not be read back without ambiguity.
    if (has("%I") && !has("%p")) return false;
    // Seconds go right after the first minutes: "%H:%M" becomes "%H:%M:%S".
    if (!has("%S")) {
      size_t m = expanded.find("%M");
      expanded.insert(m + 2, ":%S");
    }
  }
  if (expanded.find('\t') != std::string::npos) return false;
  out = expanded;
  return true;
}

// Pads to at least two digits: 5 gives "05", and 123 stays "123".
std::string Two(int v) {
  std::string s = std::to_string(v);
  return s.size() < 2 ? "0" + s : s;
}

std::string Render(const std::string& pattern, LocalTime t, const Formats& f) {
  Parts p = ToParts(t);
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      out.push_back(pattern[i]);
      continue;
    }
    switch (pattern[++i]) {
      case 'd': out += Two(p.day); break;
      case 'm': out += Two(p.month); break;
      case 'Y': {
        std::string y = std::to_string(p.year);
        while (y.size() < 4) y.insert(y.begin(), '0');
        out += y;
        break;
      }
      case 'H': out += Two(p.hour); break;
      case 'I': out += Two(p.hour % 12 == 0 ? 12 : p.hour % 12); break;
      case 'M': out += Two(p.minute); break;
      case 'S': out += Two(p.second); break;
      case 'p': out += p.hour < 12 ? f.am : f.pm; break;
      case '%': out.push_back('%'); break;
    }
  }
  return out;
}

// Matches the text against the pattern from pos; fills the fields it meets.
bool Match(const std::string& pattern, const std::string& s, size_t& pos, const Formats& f, int& year, int& month,
           int& day, int& hour, int& minute, int& second, int& pm) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] != '%' || i + 1 >= pattern.size()) {
      if (pos >= s.size() || s[pos] != pattern[i]) return false;
      ++pos;
      continue;
    }
    char c = pattern[++i];
    if (c == '%') {
      if (pos >= s.size() || s[pos] != '%') return false;
      ++pos;
      continue;
    }
    if (c == 'p') {
      if (text::StartsWithText(s.substr(pos), f.am)) {
        pm = 0;
        pos += f.am.size();
      } else if (text::StartsWithText(s.substr(pos), f.pm)) {
        pm = 1;
        pos += f.pm.size();
      } else {
        return false;
      }
      continue;
    }
    size_t maxDigits = c == 'Y' ? 4 : 2;
    size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < maxDigits && std::isdigit(static_cast<unsigned char>(s[pos])))
      v = v * 10 + (s[pos++] - '0');
    if (pos == start) return false;
    switch (c) {
      case 'd': day = v; break;
      case 'm': month = v; break;
      case 'Y': year = v; break;
      case 'H': hour = v; break;
      case 'I': hour = v % 12; break;
      case 'M': minute = v; break;
      case 'S': second = v; break;
      default: return false;
    }
  }
  return true;
}

// m must be 1 to 12; ParseWith checks the month before it calls this.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) return 29;
  return days[m - 1];
}

}  // namespace

void PinTimeZone() {
  // When TZ is unset, it is pointed at the system zone file before tzset, so localtime_r and
  // mktime read their zone from it.
  if (!std::getenv("TZ")) setenv("TZ", ":/etc/localtime", 1);
  tzset();
}

Formats FormatsFromLocale() {
  return FormatsFromPatterns(nl_langinfo(D_FMT), nl_langinfo(T_FMT), nl_langinfo(AM_STR), nl_langinfo(PM_STR));
}

Formats FormatsFromPatterns(const std::string& datePattern, const std::string& timePattern, const std::string& am,
                            const std::string& pm) {
  Formats f;
  if (!Normalise(datePattern, false, f.date)) f.date = "%Y-%m-%d";
  if (!Normalise(timePattern, true, f.time)) f.time = "%H:%M:%S";
  // Markers that are equal apart from case are not taken: Match tries am first, so pm could never
  // be read.
  if (!am.empty() && !pm.empty() && !text::SameText(am, pm)) {
    f.am = am;
    f.pm = pm;
  }
  return f;
}

const Formats& UserFormats() {
  std::lock_guard<std::mutex> lock(g_mutex);
  if (!g_haveFormats) {
    g_formats = FormatsFromLocale();
    g_haveFormats = true;
  }
  return g_formats;
}

void SetUserFormats(const Formats& formats) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_formats = formats;
  g_haveFormats = true;
}

LocalTime FromParts(int year, int month, int day, int hour, int minute, int second) {
  int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // For example, 1970-01-02 00:00:01 gives 1 day and 1 second, which is 86401000.
  return ((days * 24 + hour) * 60 + minute) * 60000LL + second * 1000LL;
}

Parts ToParts(LocalTime t) {
  // Floors rather than truncates for times before 1970: t=-1 gives ms 999 and secs -1, then days
  // -1 and rem 86399, which is 1969-12-31 23:59:59.999.
  int64_t ms = t % 1000;
  int64_t secs = t / 1000;
  if (ms < 0) {
    ms += 1000;
    --secs;
  }
  int64_t days = secs / 86400;
  int64_t rem = secs % 86400;
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  Parts p{};
  CivilFromDays(days, p.year, p.month, p.day);
  p.hour = static_cast<int>(rem / 3600);
  p.minute = static_cast<int>(rem / 60 % 60);
  p.second = static_cast<int>(rem % 60);
  p.millisecond = static_cast<int>(ms);
  return p;
}

LocalTime FromUnixTime(int64_t seconds) {
  time_t tt = static_cast<time_t>(seconds);
  struct tm tm {};
  // The zone's offset and daylight saving time are applied here; the result keeps no offset, only
  // wall-clock parts.
  localtime_r(&tt, &tm);
  return FromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

int64_t ToUnixTime(LocalTime t) {
  Parts p = ToParts(t);
  struct tm tm {};
  tm.tm_year = p.year - 1900;
  tm.tm_mon = p.month - 1;
  tm.tm_mday = p.day;
  tm.tm_hour = p.hour;
  tm.tm_min = p.minute;
  tm.tm_sec = p.second;
  // -1 lets mktime decide whether daylight saving time applies at that wall time.
  tm.tm_isdst = -1;
  return static_cast<int64_t>(mktime(&tm));
}

LocalTime Now() {
  auto now = std::chrono::system_clock::now();
  int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
  int64_t secs = ms / 1000;
  // localtime_r works on whole seconds, so the milliseconds are added back afterwards.
  return FromUnixTime(secs) + ms % 1000;
}

std::string ShortDate(LocalTime t) {
  const Formats& f = UserFormats();
  return Render(f.date, t, f);
}

std::string LongTime(LocalTime t) {
  const Formats& f = UserFormats();
  return Render(f.time, t, f);
}

std::string DateText(LocalTime t) {
  Parts p = ToParts(t);
  // A time of exactly midnight shows as a date alone.
  if (p.hour == 0 && p.minute == 0 && p.second == 0 && p.millisecond == 0) return ShortDate(t);
  return ShortDate(t) + " " + LongTime(t);
}

namespace {

std::optional<LocalTime> ParseWith(const Formats& f, const std::string& s) {
  // The date fields start at -1, so a date that lacks one is rejected, while the time fields start
  // at 0, so a text with a date alone reads as midnight. A pm of -1 means no marker was seen.
  int year = -1, month = -1, day = -1, hour = 0, minute = 0, second = 0, pm = -1;
  size_t pos = 0;
  if (!Match(f.date, s, pos, f, year, month, day, hour, minute, second, pm)) return std::nullopt;
  // After the date, only one space and a full match of the time pattern may follow, with nothing
  // left over.
  if (pos < s.size()) {
    if (s[pos] != ' ') return std::nullopt;
    ++pos;
    if (!Match(f.time, s, pos, f, year, month, day, hour, minute, second, pm)) return std::nullopt;
    if (pos != s.size()) return std::nullopt;
  }
  if (pm == 1) hour += 12;
  if (year < 0 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
      second > 59)
    return std::nullopt;
  return FromParts(year, month, day, hour, minute, second);
}

// Formats the program writes under other common locales: a log written
// under one of them stays readable when the user's locale changes. The C
// locale's comes first, then ISO 8601 (our fallback), then the usual
// 12-hour and day-first forms.
const std::vector<Formats>& OtherWrittenFormats() {
  // These patterns go through Normalise as well, so the first is read with a four-digit year.
  static const std::vector<Formats> formats = {
      FormatsFromPatterns("%m/%d/%y", "%H:%M:%S", "AM", "PM"),
      FormatsFromPatterns("%Y-%m-%d", "%H:%M:%S", "AM", "PM"),
      FormatsFromPatterns("%m/%d/%Y", "%I:%M:%S %p", "AM", "PM"),
      FormatsFromPatterns("%d.%m.%Y", "%H:%M:%S", "AM", "PM"),
  };
  return formats;
}

}  // namespace

std::optional<LocalTime> ParseDateText(const std::string& s) {
  // The user's formats come first, so a text such as "01/02/2024" takes the user's order of day
  // and month.
  if (auto t = ParseWith(UserFormats(), s)) return t;
  for (const Formats& f : OtherWrittenFormats())
    if (auto t = ParseWith(f, s)) return t;
  return std::nullopt;
}

LocalTime TruncateToTwoSeconds(LocalTime t) {
  // Floors to a multiple of 2000 even below zero: 2999 gives 2000, and -1 gives -2000.
  int64_t r = t % 2000;
  if (r < 0) r += 2000;
  return t - r;
}

}  // namespace dates
