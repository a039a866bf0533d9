#pragma once
/// Programs a test runs as child processes: started with their output to a file or their first line read
/// back, and waited for with a time limit.
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

/// Starts the program `command[0]` with the rest as its arguments. With `firstLine`, returns once the program
/// has printed its first line on a pipe, and its error stream goes to the `output` path when one is given;
/// otherwise, with an `output` path, both its streams go to that file.
pid_t StartProgram(const std::vector<std::string>& command, const std::filesystem::path& output = {},
                   std::string* firstLine = nullptr);

/// The program's exit status; -1 when it did not end by itself within the limit (it is killed then).
int WaitProgram(pid_t pid, std::chrono::seconds limit);

}  // namespace TestSupport
