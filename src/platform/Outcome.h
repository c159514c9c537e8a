#pragma once
// How the core reports a failure: a call that can fail returns a Result (a
// value, or the reason) or a Status (done, or the reason); an operation the
// user asked for collects an Outcome. The windows turn an Outcome into their
// status texts and message boxes; the command line into its exit status.
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The answer of one call that can fail: what it made, or the reason it made
// nothing. The reason is a text for the user or a log, never a number.
template <class T>
class Result {
 public:
  Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to a success
  static Result Failure(std::string reason) { return Result(std::nullopt, std::move(reason)); }

  explicit operator bool() const { return value_.has_value(); }
  const T& operator*() const& { return *value_; }
  T& operator*() & { return *value_; }
  T&& operator*() && { return std::move(*value_); }
  const T* operator->() const { return &*value_; }
  T* operator->() { return &*value_; }
  // Empty on success.
  const std::string& Reason() const { return reason_; }

 private:
  Result(std::nullopt_t, std::string reason) : reason_(std::move(reason)) {}
  std::optional<T> value_;
  std::string reason_;
};

// The answer of a call that makes nothing: done, or the reason it was not.
class Status {
 public:
  static Status Done() { return Status(); }
  static Status Failure(std::string reason) {
    Status s;
    s.failed_ = true;
    s.reason_ = std::move(reason);
    return s;
  }
  explicit operator bool() const { return !failed_; }
  const std::string& Reason() const { return reason_; }

 private:
  bool failed_ = false;
  std::string reason_;
};

// What one operation was asked to do, what it did and what went wrong.
class Outcome {
 public:
  enum class Kind {
    Failed,     // something could not be done
    Declined,   // the user answered No, cancelled or entered nothing
    NoSubject,  // nothing was selected or listed to act on
    Refused,    // the request itself was not acceptable (a busy worker, a bad name)
  };
  struct Problem {
    Kind kind;
    std::string reason;
  };

  int Asked = 0;  // the items the operation was asked to act on
  int Done = 0;   // the items it acted on
  std::vector<Problem> Problems;

  void Ask(int items) { Asked += items; }
  void Did(int items = 1) { Done += items; }
  void Fail(std::string reason) { Problems.push_back({Kind::Failed, std::move(reason)}); }
  void Decline(std::string reason) { Problems.push_back({Kind::Declined, std::move(reason)}); }
  void NothingToActOn(std::string reason) { Problems.push_back({Kind::NoSubject, std::move(reason)}); }
  void Refuse(std::string reason) { Problems.push_back({Kind::Refused, std::move(reason)}); }
  // Adds what a part of the operation (a worker's run) asked, did and met.
  void Merge(const Outcome& part) {
    Asked += part.Asked;
    Done += part.Done;
    Problems.insert(Problems.end(), part.Problems.begin(), part.Problems.end());
  }
  void Clear() { *this = Outcome{}; }

  bool Has(Kind kind) const {
    for (const Problem& p : Problems)
      if (p.kind == kind) return true;
    return false;
  }
  // Everything asked was done and nothing went wrong.
  bool Succeeded() const { return Problems.empty() && Done >= Asked; }
};
