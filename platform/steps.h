#pragma once

#include "platform/error.h"

#include <functional>
#include <initializer_list>
#include <vector>

// The one step runner of the error convention. A procedure with its own error
// handler writes its statements as steps; when a step fails the reporter is
// asked and its answer decides:
//   4 (Retry)  the failing step runs again,
//   5 (Ignore) the procedure goes on with the next step,
//   any other  the procedure leaves (the caller keeps its default result).
namespace Steps {

using Step = std::function<void()>;
using Reporter = std::function<int(const AppError&)>;

constexpr int AnswerRetry = 4;
constexpr int AnswerIgnore = 5;

struct Options {
    // Answer 4 repeats the step; when false only 5 resumes (the settings readers).
    bool retry = true;
    // Invalid-argument failures (number 5) are skipped without asking.
    bool skipInvalidArgument = false;
};

// Runs the steps in order. Returns true when every step was run or skipped,
// false when the procedure left on an answer.
bool run(std::initializer_list<Step> steps, const Reporter& report, Options options = {});
bool run(const std::vector<Step>& steps, const Reporter& report, Options options = {});

// Runs every step; a failing step is skipped silently.
void runSkipping(std::initializer_list<Step> steps);

}  // namespace Steps
