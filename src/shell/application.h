#pragma once

#include <functional>

namespace vw::shell {

// The version shown on the intro form.
inline constexpr int kVersionMajor = VW_VERSION_MAJOR;
inline constexpr int kVersionMinor = VW_VERSION_MINOR;
inline constexpr int kVersionRevision = VW_VERSION_REVISION;

// Starts the road from the start-up form: the database is opened and then the shortcut
// question, the login, or the intro with its maintenance follows, and the main window after
// them. Returns false when the start-up ended at once (the failure has been shown).
bool StartApplication();

// Ends the run: the ordinary printer becomes the default again when the main window had
// switched it, and the event loop ends. Every ending goes through here.
void EndApplication();

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, Ctrl+C) end the run as EndApplication
// does, from the event loop. Called once, after the application object exists.
void EndOnTerminationSignals();

// After the event loop: the windows go, the database closes and the instance lock (with its
// file, when this was the last instance) is given up.
void FinishRun();

// What ending does; the event loop's exit unless a test sets another.
void SetApplicationEnder(std::function<void()> ender);

// Back to the state a run begins with: no main window, the printer not switched.
void ResetShellState();

}  // namespace vw::shell
