/*
 * Checks the date text helpers against the active user formats. A midnight value renders as a date
 * alone, and rendered text parses back to the same value. Patterns taken from a locale are widened
 * to four-digit years and to seconds, and text written under another format still parses.
 * SetUserFormats sets the state that both DateText and ParseDateText read, so each test sets
 * formats before it renders.
 */
#include <gtest/gtest.h>

#include "platform/LocalDates.h"

using namespace dates;

TEST(LocalDates, DateTextDropsTheTimeAtMidnightAndParsesBack) {
  SetUserFormats(Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
  EXPECT_EQ(DateText(FromParts(2003, 1, 5, 0, 0, 0)), "01/05/2003");
  EXPECT_EQ(DateText(FromParts(2003, 1, 5, 13, 4, 2)), "01/05/2003 13:04:02");
  EXPECT_EQ(ParseDateText("01/05/2003 13:04:02"), FromParts(2003, 1, 5, 13, 4, 2));
  // A date alone parses to midnight, the same value that renders date-only above.
  EXPECT_EQ(ParseDateText("01/05/2003"), FromParts(2003, 1, 5));
  // Each of these must be refused: empty text, month 13 with day 45, hour 25, a time without
  // seconds, no date at all, and a doubled space before unpadded fields.
  for (const char* bad : {"", "13/45/2003", "01/05/2003 25:00:00", "01/05/2003 13:04", "x", "01/05/2003  1:2:3"})
    EXPECT_FALSE(ParseDateText(bad).has_value()) << bad;
}

TEST(LocalDates, LocaleFormatsAreForcedToFourDigitYearsAndSeconds) {
  // Whatever the locale gives, every rendering parses back to its value.
  struct Case {
    const char *date, *time, *expectDate, *expectTime;
  } cases[] = {
      {"%m/%d/%y", "%r", "%m/%d/%Y", "%I:%M:%S %p"},
      {"%d.%m.%Y", "%T", "%d.%m.%Y", "%H:%M:%S"},
      {"%d/%m/%y", "%H:%M", "%d/%m/%Y", "%H:%M:%S"},
      {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H:%M:%S", nullptr, "%H:%M:%S"},
      {"%e %b %Y", "%l:%M %p", "%Y-%m-%d", "%I:%M:%S %p"},
  };
  // Starting from whatever the running locale yields means the round trip below also covers the
  // host's own formats.
  std::vector<Formats> all{FormatsFromLocale()};
  for (const auto& c : cases) {
    Formats f = FormatsFromPatterns(c.date, c.time, "AM", "PM");
    // A null expectation skips the date check for that pattern, but its formats still join the
    // round trip.
    if (c.expectDate) {
      EXPECT_EQ(f.date, c.expectDate) << c.date;
    }
    EXPECT_EQ(f.time, c.expectTime) << c.time;
    all.push_back(f);
  }
  for (const Formats& f : all) {
    SetUserFormats(f);
    // The times are a year end, a midnight that renders date-only, a leap day, and hour zero,
    // which a 12-hour pattern shows as 12 with the AM marker.
    for (LocalTime t : {FromParts(1999, 12, 31, 23, 59, 58), FromParts(2003, 2, 28, 0, 0, 0),
                        FromParts(2024, 2, 29, 12, 0, 2), FromParts(2010, 7, 4, 0, 30, 0)}) {
      std::string s = DateText(t);
      EXPECT_EQ(ParseDateText(s), t) << s;
      EXPECT_EQ(s.find('\t'), std::string::npos);
    }
  }
  // Restores the month-first formats so that later tests do not inherit the last format of the
  // loop.
  SetUserFormats(Formats{"%m/%d/%Y", "%H:%M:%S", "AM", "PM"});
}

TEST(LocalDates, UnixTimesRoundTripThroughTheLocalZone) {
  for (int64_t t : {0LL, 1041379200LL, 1700000001LL}) EXPECT_EQ(ToUnixTime(FromUnixTime(t)), t);
  // Truncation goes down to the even second: second 3 plus the added 500 gives second 2, not 4.
  EXPECT_EQ(TruncateToTwoSeconds(FromParts(2003, 1, 1, 0, 0, 3) + 500), FromParts(2003, 1, 1, 0, 0, 2));
}

TEST(LocalDates, TextsWrittenUnderAnotherLocaleStillParse) {
  const LocalTime t = FromParts(2003, 1, 5, 13, 4, 2);
  struct Case {
    const char* writtenAs;
    std::string text;
  } cases[] = {
      {"C locale", "01/05/2003 13:04:02"},
      {"ISO 8601", "2003-01-05 13:04:02"},
      {"12-hour", "01/05/2003 01:04:02 PM"},
      {"day first with dots", "05.01.2003 13:04:02"},
  };
  // The user's format now reads neither of them on its own.
  SetUserFormats(Formats{"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%H\xE6\x99\x82%M\xE5\x88\x86%S", "AM", "PM"});
  // The user's format can read none of these, so each text must be read by another form and still
  // give the same instant.
  for (const auto& c : cases) EXPECT_EQ(ParseDateText(c.text), t) << c.writtenAs;
  // The user's own format still wins where a text could be read either way.
  SetUserFormats(Formats{"%d/%m/%Y", "%H:%M:%S", "AM", "PM"});
  // Under day-first formats, the ambiguous 01/05 reads as 1 May, not 5 January.
  EXPECT_EQ(ParseDateText("01/05/2003 13:04:02"), FromParts(2003, 5, 1, 13, 4, 2));
  // A year-first text with slashes fits neither the user's format nor any other form tried, so it
  // is refused.
  EXPECT_FALSE(ParseDateText("2003/01/05 13:04:02").has_value());
}
