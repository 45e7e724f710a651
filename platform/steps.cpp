#include "platform/steps.h"

namespace Steps {

namespace {

// Runs one step; returns the error it raised, if any.
bool attempt(const Step& step, AppError* failure) {
    try {
        step();
        return true;
    } catch (const AppError& e) {
        *failure = e;
    } catch (const std::exception& e) {
        *failure = AppError::from(e);
    }
    return false;
}

}  // namespace

bool run(const std::vector<Step>& steps, const Reporter& report, Options options) {
    for (const Step& step : steps) {
        for (;;) {
            AppError failure(0, QString());
            if (attempt(step, &failure)) break;
            if (options.skipInvalidArgument && failure.number() == AppError::InvalidArgument) break;
            const int answer = report ? report(failure) : 0;
            if (answer == AnswerRetry && options.retry) continue;
            if (answer == AnswerIgnore) break;
            return false;
        }
    }
    return true;
}

bool run(std::initializer_list<Step> steps, const Reporter& report, Options options) {
    return run(std::vector<Step>(steps), report, options);
}

void runSkipping(std::initializer_list<Step> steps) {
    for (const Step& step : steps) {
        AppError ignored(0, QString());
        attempt(step, &ignored);
    }
}

}  // namespace Steps
