#include "platform/steps.h"

#include <optional>

namespace Steps {

namespace {

// Runs one step; returns the error it raised, if any. The error is only
// made when a step fails: steps run by the thousand in a posting.
bool attempt(const Step& step, std::optional<AppError>& failure) {
    try {
        step();
        return true;
    } catch (const AppError& e) {
        failure.emplace(e);
    } catch (const std::exception& e) {
        failure.emplace(AppError::from(e));
    }
    return false;
}

// The steps in order, straight from the caller's list (no copy of them).
template <typename Lista>
bool runAll(const Lista& steps, const Reporter& report, Options options) {
    for (const Step& step : steps) {
        for (;;) {
            std::optional<AppError> failure;
            if (attempt(step, failure)) break;
            if (options.skipInvalidArgument && failure->number() == AppError::InvalidArgument) break;
            const int answer = report ? report(*failure) : 0;
            if (answer == AnswerRetry && options.retry) continue;
            if (answer == AnswerIgnore) break;
            return false;
        }
    }
    return true;
}

}  // namespace

bool run(const std::vector<Step>& steps, const Reporter& report, Options options) {
    return runAll(steps, report, options);
}

bool run(std::initializer_list<Step> steps, const Reporter& report, Options options) {
    return runAll(steps, report, options);
}

void runSkipping(std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        std::optional<AppError> ignored;
        attempt(step, ignored);
    }
}

}  // namespace Steps
