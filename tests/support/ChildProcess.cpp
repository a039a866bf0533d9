/*
 * Starts child programs with fork and execv and collects their exit status by polling. The pid
 * from StartProgram goes to WaitProgram, which reaps the child and kills it first when the limit
 * has passed.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <thread>

namespace TestSupport {

pid_t StartProgram(const std::vector<std::string>& command, const std::filesystem::path& output,
                   std::string* firstLine) {
    if (command.empty())
        return -1;
    int pipes[2];
    if (firstLine != nullptr && pipe(pipes) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        if (firstLine != nullptr) {
            dup2(pipes[1], STDOUT_FILENO);
            close(pipes[0]);
            if (!output.empty()) {
                const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                dup2(file, STDERR_FILENO);
            }
        } else if (!output.empty()) {
            const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(file, STDOUT_FILENO);
            dup2(file, STDERR_FILENO);
        }
        std::vector<char*> argv;
        for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit ends the child without running the exit handlers it
        // copied from the test.
        _exit(127);
    }
    if (firstLine != nullptr) {
        // While the parent held a write end, fgets would not see the end of the stream if the
        // child exited without printing.
        close(pipes[1]);
        FILE* stream = fdopen(pipes[0], "r");
        char line[256] = {};
        if (std::fgets(line, sizeof line, stream) != nullptr)
            *firstLine = line;
        std::fclose(stream);
    }
    return pid;
}

int WaitProgram(pid_t pid, std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // A killed child still has to be reaped, or it would stay behind as a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // A child ended by a signal has no exit status and gives -1 as well.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace TestSupport
