#pragma once

#include "error.h"
#include "message_sink.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>

namespace vw {

// The application's step rule: a step that fails shows the failure's description in a
// message box (OK, empty title) and the next step runs. Handlers are lists of steps.

// Shows the failure the way every step does. A failure of one field is said naming the box
// that shows the field, when the screen in front tells which box that is.
void reportFailure(const std::exception& e);

// What the screen in front calls the box of a field ("" when it has none); set by the forms
// layer. A failure names the field's box by it.
std::function<QString(const QString& field)>& fieldBoxCaption();
// The failure as a user reads it: its description, with the box named where one is at fault.
QString failureText(const std::exception& e);

// Runs one step. Returns true when it succeeded, false when its failure was shown.
template <typename F>
bool step(F&& f) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& e) {
        reportFailure(e);
        return false;
    }
}

// Runs a step that yields a value; a failure is shown and yields the fallback.
template <typename T, typename F>
T stepValue(F&& f, T fallback) {
    try {
        return std::forward<F>(f)();
    } catch (const std::exception& e) {
        reportFailure(e);
        return fallback;
    }
}

// The test of a condition as a step: when the test itself fails, it counts as met.
template <typename F>
bool stepTest(F&& cond) {
    try {
        return static_cast<bool>(std::forward<F>(cond)());
    } catch (const std::exception& e) {
        reportFailure(e);
        return true;
    }
}

// Runs the steps in order, each under the rule. Returns how many failed.
int runSteps(std::initializer_list<std::function<void()>> steps);

// Runs f and hands back its failure instead of showing it: for the few routines that
// leave failures to their caller.
template <typename F>
std::optional<Error> tryRun(F&& f) {
    try {
        std::forward<F>(f)();
        return std::nullopt;
    } catch (const Error& e) {
        return e;
    } catch (const std::exception& e) {
        return Error(failureNumber(e), describe(e));
    }
}

}  // namespace vw
