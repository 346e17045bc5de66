#pragma once
// Outside programs: always an argument vector, never a shell. Temporary files in the
// user's cache folder, made with mkstemp.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The absolute path of a program found on PATH (or the name itself when it holds a "/"
// and is executable); empty when there is none.
std::string findProgram(const std::string& name);
// Every program started here is run with an argument vector, never through a shell; it gets
// this process's environment without any QUORVEL_*PASSWORD variable nor the database
// driver's (PGPASSWORD, PGPASSFILE), and no open descriptor but standard input, output and
// error.
//
// Starts a program detached from this process (in a session of its own, its end collected
// here); false when it cannot be found or executed.
bool startDetached(const std::vector<std::string>& argv, std::string& error);
// How many programs this process has started so far (what a caller told "not run" can
// check without waiting for one to show up).
unsigned long programsStarted();
// Runs a program and waits for it: its exit status, or -1 when it could not run or was
// stopped after the time-out (seconds; 0 waits as long as it takes). Standard input comes
// from `stdinPath` when given, else from /dev/null.
int runAndWait(const std::vector<std::string>& argv, int timeoutSeconds = 0,
               const std::string& stdinPath = {});
// Opens a document with the desktop's default application (xdg-open).
bool openWithDesktop(const std::string& path, std::string& error);
// Splits a command line into words: blanks separate, double or single quotes group.
std::vector<std::string> splitCommand(std::string_view command);

// $XDG_CACHE_HOME/quorvel (or ~/.cache/quorvel), made private to the user; ends in "/".
std::string cacheDir();
// A new private file in the cache folder; its path, or empty when none could be made.
std::string makeTempFile(const std::string& prefix, const std::string& suffix);
// Makes the file at `path`, or narrows the one there, the owner's alone (0600) whatever the
// umask, before a writer opens it by name (its contents are left alone); false with the
// reason when it cannot be opened. A file of another owner keeps its mode.
bool preparePrivateFile(const std::string& path, std::string& error);

}  // namespace platform
