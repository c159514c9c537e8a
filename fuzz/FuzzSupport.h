#pragma once
// What the harnesses share: a private scratch folder per process, files
// written into it, and a listing of everything under a folder, to tell
// whether a reader wrote anything where it must not.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

namespace fuzzsupport {

// A folder of this process's own (trailing "/"), made on first use under
// $TMPDIR (else /tmp) and removed at exit.
const std::string& Scratch();

// Writes the bytes to the file, replacing it; aborts when that fails, since
// a harness that cannot write its input tests nothing.
void WriteBytes(const std::string& path, const uint8_t* data, size_t size);
void WriteBytes(const std::string& path, const std::string& bytes);

// Every path under the folder, relative to it, folders with a trailing "/";
// links are listed, never followed.
std::set<std::string> Tree(const std::string& folder);

// Removes everything inside the folder, keeping the folder.
void EmptyFolder(const std::string& folder);

// A failed property: says what and where, then aborts so that libFuzzer
// keeps the input as a crash.
[[noreturn]] void Fail(const char* what, const std::string& detail);

// The locale and time zone the program runs under, set once.
void SetUpProcess();

}  // namespace fuzzsupport

#define FUZZ_CHECK(cond, detail)                       \
  do {                                                 \
    if (!(cond)) ::fuzzsupport::Fail(#cond, (detail)); \
  } while (0)
