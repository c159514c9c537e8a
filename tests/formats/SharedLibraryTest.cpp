#include "formats/SharedLibrary.h"

#include <gtest/gtest.h>

// A library or function that cannot be found leaves the library not loaded,
// with the loader's reason, so that its archives fail with words instead
// of a call through a null pointer.
TEST(SharedLibrary, MissingLibraryOrFunctionIsReportedNotCalled) {
  formats::SharedLibrary missing("libcorvane-never-installed.so.0");
  int (*function)() = nullptr;
  missing.Bind(function, "anything");
  EXPECT_FALSE(missing.Loaded());
  EXPECT_NE(missing.Error().find("libcorvane-never-installed.so.0"), std::string::npos) << missing.Error();
  EXPECT_EQ(function, nullptr);

  formats::SharedLibrary libc("libc.so.6");
  int (*getpid)() = nullptr;
  libc.Bind(getpid, "getpid");
  ASSERT_TRUE(libc.Loaded()) << libc.Error();
  EXPECT_NE(getpid, nullptr);
  libc.Bind(function, "corvane_no_such_function");
  EXPECT_FALSE(libc.Loaded());
  EXPECT_NE(libc.Error().find("corvane_no_such_function"), std::string::npos) << libc.Error();
  EXPECT_EQ(function, nullptr);
}
