#pragma once

// Running other programs from the tests and the benchmarks, one way: an argument vector and an
// environment, no shell. Standard output and error go to files of the process's own; a process
// still running at the end of its scope is ended.

#include "support/files.h"
#include "support/temporary_directory.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The path of a program on PATH; empty when there is none.
inline std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream directories(path ? path : "");
    for (std::string directory; std::getline(directories, directory, ':');) {
        const std::string candidate = directory + "/" + name;
        if (!directory.empty() && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return {};
}

// Variables set over the caller's own environment; one set to "" is left out.
using EnvironmentChanges = std::map<std::string, std::string>;

struct Launch {
    std::vector<std::string> arguments;  // the program's path first
    EnvironmentChanges environment{};
    std::filesystem::path directory{};  // the working directory; empty: the caller's own
    bool errorsWithOutput = false;  // standard error into the same file as standard output
};

class ChildProcess {
public:
    explicit ChildProcess(const Launch& launch)
    {
        std::vector<std::string> environment;
        for (char** variable = environ; *variable; ++variable) {
            const std::string entry = *variable;
            if (!launch.environment.contains(entry.substr(0, entry.find('='))))
                environment.push_back(entry);
        }
        for (const auto& [name, value] : launch.environment)
            if (!value.empty())
                environment.push_back(name + "=" + value);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, (files_ / "stdout").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (launch.errorsWithOutput)
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        else
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, (files_ / "stderr").c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (!launch.directory.empty())
            posix_spawn_file_actions_addchdir_np(&actions, launch.directory.c_str());
        const std::vector<char*> argv = Pointers(launch.arguments);
        const std::vector<char*> envp = Pointers(environment);
        if (argv.size() < 2 || posix_spawnp(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~ChildProcess()
    {
        if (!Running())
            return;
        ::kill(pid_, SIGTERM);
        if (!WaitForEnd(std::chrono::seconds(5))) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }

    bool Running()
    {
        if (pid_ <= 0 || ended_)
            return false;
        ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return !ended_;
    }

    // False when the process still runs after limit: a guard against a hang, not a measure of
    // speed.
    bool WaitForEnd(std::chrono::milliseconds limit = std::chrono::minutes(1))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // The exit status once the process has ended, within the limit; none when it still runs
    // then, or was ended by a signal.
    std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::minutes(1))
    {
        if (!Started() || !WaitForEnd(limit) || !WIFEXITED(status_))
            return std::nullopt;
        return WEXITSTATUS(status_);
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // "exit status N", "killed by signal N", "running" or "not started".
    std::string Outcome()
    {
        if (!Started())
            return "not started";
        if (Running())
            return "running";
        if (WIFEXITED(status_))
            return "exit status " + std::to_string(WEXITSTATUS(status_));
        return "killed by signal " + std::to_string(WTERMSIG(status_));
    }

    // What it wrote so far.
    std::string Output() const { return ReadFile(files_ / "stdout"); }
    std::string Errors() const { return ReadFile(files_ / "stderr"); }

private:
    static std::vector<char*> Pointers(const std::vector<std::string>& strings)
    {
        std::vector<char*> pointers;
        for (const std::string& text : strings)
            pointers.push_back(const_cast<char*>(text.c_str()));
        pointers.push_back(nullptr);
        return pointers;
    }

    TemporaryDirectory files_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};

struct RunResult {
    std::optional<int> status;  // none when it did not end within a minute, or was ended by a signal
    std::string output;
    std::string errors;
};

// Runs a program to its end, within a minute.
inline RunResult RunProgram(const Launch& launch)
{
    ChildProcess process(launch);
    RunResult result;
    result.status = process.WaitForExit();
    result.output = process.Output();
    result.errors = process.Errors();
    return result;
}
