#pragma once

// The built program run as a process of its own, as a user starts it from a shell: its exit
// status and what it wrote on stdout and stderr.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "support/temporary_directory.h"

extern char** environ;

struct ProgramLaunch {
    std::vector<std::string> arguments{};  // after the program's name
    std::string directory{};  // the working directory; empty: the test's own
    std::vector<std::string> environment{};  // NAME=VALUE, over the test's own environment
    std::vector<std::string> runAs{};  // a command that runs the program, e.g. setpriv and its options
};

class ProgramProcess {
public:
    explicit ProgramProcess(const ProgramLaunch& launch)
    {
        std::vector<std::string> command = launch.runAs;
        command.push_back(TALLYHEX_BINARY);
        command.insert(command.end(), launch.arguments.begin(), launch.arguments.end());
        std::vector<std::string> environment = Environment(launch.environment);
        std::vector<char*> argv = Pointers(command);
        std::vector<char*> envp = Pointers(environment);

        const int output = OpenForWriting("stdout");
        const int errors = OpenForWriting("stderr");
        const int input = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe between fork and exec.
            ::dup2(input, STDIN_FILENO);
            ::dup2(output, STDOUT_FILENO);
            ::dup2(errors, STDERR_FILENO);
            if (!launch.directory.empty() && ::chdir(launch.directory.c_str()) != 0)
                ::_exit(126);
            ::execvpe(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(output);
        ::close(errors);
        ::close(input);
        if (pid_ < 0)
            ADD_FAILURE() << "cannot fork: " << std::strerror(errno);
    }
    ~ProgramProcess()
    {
        if (Running()) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, &status_, 0);
        }
    }
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    pid_t Pid() const { return pid_; }

    bool Running()
    {
        if (pid_ <= 0 || ended_)
            return false;
        ended_ = ::waitpid(pid_, &status_, WNOHANG) == pid_;
        return !ended_;
    }

    // False when the process still runs after limit: a guard against a hang, not a measure of speed.
    bool WaitForEnd(std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (Running()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    void Signal(int signal) { ::kill(pid_, signal); }

    // "exit status N", "killed by signal N" or "running".
    std::string Outcome()
    {
        if (Running())
            return "running";
        if (WIFEXITED(status_))
            return "exit status " + std::to_string(WEXITSTATUS(status_));
        return "killed by signal " + std::to_string(WTERMSIG(status_));
    }

    // What it wrote so far.
    std::string Output() const { return Contents("stdout"); }
    std::string Errors() const { return Contents("stderr"); }

private:
    int OpenForWriting(const std::string& name) const
    {
        return ::open((output_ / name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    }
    std::string Contents(const std::string& name) const
    {
        std::ifstream file(output_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    static std::vector<std::string> Environment(const std::vector<std::string>& settings)
    {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry) {
            const std::string variable = *entry;
            const std::string name = variable.substr(0, variable.find('='));
            bool replaced = false;
            for (const std::string& setting : settings)
                replaced = replaced || setting.starts_with(name + "=");
            if (!replaced)
                environment.push_back(variable);
        }
        environment.insert(environment.end(), settings.begin(), settings.end());
        return environment;
    }
    static std::vector<char*> Pointers(std::vector<std::string>& texts)
    {
        std::vector<char*> pointers;
        for (std::string& text : texts)
            pointers.push_back(text.data());
        pointers.push_back(nullptr);
        return pointers;
    }

    TemporaryDirectory output_;
    pid_t pid_ = -1;
    int status_ = 0;
    bool ended_ = false;
};
