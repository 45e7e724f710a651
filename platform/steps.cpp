#include "platform/steps.h"

#include <optional>

namespace Steps {

namespace {

// Runs one step; returns the error it raised, if any. Nothing is built for a
// step that succeeds: steps run by the thousand in a save and its posting.
std::optional<AppError> attempt(const Step& step) {
    try {
        step();
        return std::nullopt;
    } catch (const AppError& e) {
        return e;
    } catch (const std::exception& e) {
        return AppError::from(e);
    }
}

bool runEach(const Step* first, const Step* last, const Reporter& report, Options options) {
    for (; first != last; ++first) {
        const Step& step = *first;
        for (;;) {
            const std::optional<AppError> failure = attempt(step);
            if (!failure) break;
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
    return runEach(steps.data(), steps.data() + steps.size(), report, options);
}

// The steps are run where they stand, not copied first.
bool run(std::initializer_list<Step> steps, const Reporter& report, Options options) {
    return runEach(steps.begin(), steps.end(), report, options);
}

void runSkipping(std::initializer_list<Step> steps) {
    for (const Step& step : steps) attempt(step);
}

}  // namespace Steps
