#include "support/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

ProgramProcess::ProgramProcess(const std::vector<std::string>& args, const std::string& outputFile,
                               const std::string& home)
    : outputFile_(outputFile) {
    std::vector<std::string> argv{HAULROAD_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    // Everything the child needs is made before the fork: after it only async-signal-safe calls.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (!home.empty() && (entry.rfind("HOME=", 0) == 0 || entry.rfind("XDG_DATA_HOME=", 0) == 0)) continue;
        env.push_back(entry);
    }
    if (!home.empty()) {
        env.push_back("HOME=" + home);
        env.push_back("XDG_DATA_HOME=" + home + "/data");
    }
    std::vector<char*> rawArgs, rawEnv;
    for (auto& a : argv) rawArgs.push_back(a.data());
    rawArgs.push_back(nullptr);
    for (auto& e : env) rawEnv.push_back(e.data());
    rawEnv.push_back(nullptr);
    pid_ = fork();
    if (pid_ != 0) return;
    const int fd = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
    }
    execve(rawArgs[0], rawArgs.data(), rawEnv.data());
    _exit(127);
}

ProgramProcess::~ProgramProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

void ProgramProcess::Signal(int signal) const {
    if (pid_ > 0) kill(pid_, signal);
}

std::optional<int> ProgramProcess::Wait(double seconds) {
    if (pid_ <= 0) return std::nullopt;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        int status = 0;
        rusage usage{};
        const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
        if (done == pid_) {
            pid_ = -1;
            peakRssKb_ = usage.ru_maxrss;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

std::string ProgramProcess::output() const {
    std::ifstream in(outputFile_);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
