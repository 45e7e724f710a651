/*
 * Runs short lists of lambdas through the step runner and checks which of them execute once one
 * has thrown. The scope object queues button answers beforehand; when a step throws, askUser puts
 * the error in a message box, and the button that comes back decides between repeating the step,
 * going on and leaving. Flags and counters captured by reference show what ran, and the recorded
 * boxes show how often a question was put.
 */
#include "platform/steps.h"
#include "platform/ui/dialogs.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

// A step that fails the first `failures` times it runs.
struct Flaky {
    int failures;
    int runs = 0;
    // The count goes up before the throw, so a failed run is counted too: with failures = 1, run 1
    // throws and run 2 returns.
    void operator()() {
        ++runs;
        if (runs <= failures) throw AppError(11, QStringLiteral("Division by zero"));
    }
};

int askUser(const AppError& e) { return Ui::MsgBox(e.description(), Ui::vbAbortRetryIgnore, QStringLiteral("t")); }

}  // namespace

TEST(Steps, RetryRepeatsTheFailingStepIgnoreGoesOnOtherLeaves) {
    struct Case {
        std::vector<int> answers;
        int flakyFailures;
        bool completed;
        int flakyRuns;
        bool lastRan;
    };
    // In the fourth row runs 1 and 2 are answered Retry and run 3 Ignore, which gives 3 runs
    // although the step would fail 5 times.
    const Case cases[] = {
        {{Ui::vbRetry}, 1, true, 2, true},                // repeated once, then succeeded
        {{Ui::vbIgnore}, 1, true, 1, true},               // skipped, next step ran
        {{Ui::vbAbort}, 1, false, 1, false},              // left with the default result
        {{Ui::vbRetry, Ui::vbRetry, Ui::vbIgnore}, 5, true, 3, true},
        {{}, 0, true, 1, true},                           // nothing failed, nothing asked
    };
    for (const auto& c : cases) {
        ScriptedDialogsScope dialogs;
        for (int a : c.answers) dialogs->answer(a);
        Flaky flaky{c.flakyFailures};
        bool firstRan = false, lastRan = false;
        bool completed = Steps::run({[&] { firstRan = true; }, [&] { flaky(); }, [&] { lastRan = true; }}, askUser);
        EXPECT_TRUE(firstRan);
        EXPECT_EQ(completed, c.completed);
        EXPECT_EQ(flaky.runs, c.flakyRuns);
        EXPECT_EQ(lastRan, c.lastRan);
        // One box per answer: none was left unused.
        EXPECT_EQ(int(dialogs->boxes().size()), int(c.answers.size()));
    }
}

TEST(Steps, WithoutRetryOnlyIgnoreResumes) {
    ScriptedDialogsScope dialogs;
    dialogs->answer(Ui::vbRetry);
    Flaky flaky{1};
    bool lastRan = false;
    EXPECT_FALSE(Steps::run({[&] { flaky(); }, [&] { lastRan = true; }}, askUser, {.retry = false}));
    EXPECT_EQ(flaky.runs, 1);
    EXPECT_FALSE(lastRan);
}

TEST(Steps, InvalidArgumentSkippedSilentlyWhenAsked) {
    ScriptedDialogsScope dialogs;
    bool lastRan = false;
    EXPECT_TRUE(Steps::run({[] { throw AppError(AppError::InvalidArgument, "bad"); }, [&] { lastRan = true; }},
                           askUser, {.skipInvalidArgument = true}));
    EXPECT_TRUE(lastRan);
    EXPECT_TRUE(dialogs->boxes().empty());
}

TEST(Steps, SkippingRunnerRunsEveryStep) {
    int ran = 0;
    // The second step throws something other than AppError, and the third must still run.
    Steps::runSkipping({[&] { ++ran; throw AppError(1, "x"); }, [&] { ++ran; throw std::runtime_error("y"); },
                        [&] { ++ran; }});
    EXPECT_EQ(ran, 3);
}

TEST(ScriptedDialogs, RetryForEverIsStopped) {
    ScriptedDialogsScope dialogs;
    // Five answers beyond the limit, so the queue cannot run dry before the limit is met.
    for (int i = 0; i < ScriptedDialogs::MaxRetriesInARow + 5; ++i) dialogs->answer(Ui::vbRetry);
    Flaky flaky{1000};
    bool completed = true;
    EXPECT_NONFATAL_FAILURE(completed = Steps::run({[&] { flaky(); }}, askUser), "Retry answered more than");
    EXPECT_FALSE(completed);
    // The first run is not a retry, hence the one extra.
    EXPECT_EQ(flaky.runs, ScriptedDialogs::MaxRetriesInARow + 1);
}
