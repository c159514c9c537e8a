#pragma once
// What one operation was asked to do, what it did and what went wrong. The
// windows turn it into their status texts and message boxes; the command
// line turns it into its exit status.
#include <string>
#include <vector>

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
