// The worker base: Start sets the busy flag of the run's kind or refuses,
// the run's last step clears it whatever happened in the run, and the end
// state says how the run ended.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/MainThread.h"
#include "platform/Worker.h"

namespace {

class WorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mainthread::MarkMainThread();
    mainthread::SetDispatcher(&queue);
  }
  void TearDown() override { mainthread::SetDispatcher(nullptr); }
  mainthread::TaskQueue queue;
};

enum class Ending { Normally, ErrorEscapes, Fails, StopsItself };

// A run that ends as the test asks, noting what its last step saw.
class EndingWorker final : public Worker {
 public:
  EndingWorker(uint8_t* flag, Ending ending) : Worker(flag), flag_(flag), ending_(ending) {}
  ~EndingWorker() override { Join(); }
  int flagInLastStep = -1;

 protected:
  void Execute() override {
    Step([] {});  // a run always begins with a main-thread step
    switch (ending_) {
      case Ending::ErrorEscapes: throw std::runtime_error("The disk went away.");
      case Ending::Fails: result_.Fail("One archive failed."); break;
      case Ending::StopsItself: Stop(); break;
      case Ending::Normally: break;
    }
    LastStep([this] { flagInLastStep = *flag_; });
  }

 private:
  uint8_t* flag_;
  Ending ending_;
};

TEST_F(WorkerTest, TheFlagIsClearedAtTheEndAndTheEndStateSaysWhy) {
  struct Case {
    Ending ending;
    Worker::State state;
    std::string reason;
    int flagInLastStep;  // -1: the last step never ran
  };
  const Case cases[] = {
      {Ending::Normally, Worker::State::Succeeded, "", 1},
      {Ending::ErrorEscapes, Worker::State::Failed, "The disk went away.", -1},
      {Ending::Fails, Worker::State::Failed, "One archive failed.", 1},
      {Ending::StopsItself, Worker::State::Stopped, "The run was stopped.", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    uint8_t busy = 0;
    EndingWorker run(&busy, c.ending);
    ASSERT_TRUE(run.Start());
    EXPECT_EQ(busy, 1);
    ASSERT_TRUE(queue.WaitForWorkers());
    EXPECT_EQ(busy, 0);
    EXPECT_EQ(run.GetState(), c.state);
    EXPECT_EQ(run.EndReason(), c.reason);
    EXPECT_EQ(run.flagInLastStep, c.flagInLastStep);
  }
}

TEST_F(WorkerTest, ASecondRunOfTheSameKindIsRefusedAndLeavesTheFirstAlone) {
  uint8_t busy = 0;
  EndingWorker first(&busy, Ending::Normally);
  ASSERT_TRUE(first.Start());  // waits at its first step: the main thread has not pumped
  EndingWorker second(&busy, Ending::Normally);
  EXPECT_FALSE(second.Start());
  EXPECT_EQ(second.GetState(), Worker::State::Stopped);
  EXPECT_EQ(busy, 1);
  ASSERT_TRUE(queue.WaitForWorkers());
  EXPECT_EQ(first.GetState(), Worker::State::Succeeded);
  EXPECT_EQ(busy, 0);
  // Once the first has ended, a new run may start.
  EndingWorker third(&busy, Ending::Normally);
  EXPECT_TRUE(third.Start());
  ASSERT_TRUE(queue.WaitForWorkers());
  EXPECT_EQ(busy, 0);
}

}  // namespace
