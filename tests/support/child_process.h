// SPDX-License-Identifier: MIT
#pragma once
// The built runner as a separate process: for what one process cannot show
// about itself (two processes on one folder, a kill, standard output on a
// full device, a memory limit).

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace quillmere::cli::testing {

struct ChildOptions {
  std::string stdoutPath = "/dev/null";
  std::string stderrPath = "/dev/null";
  rlim_t addressSpace = RLIM_INFINITY;  // RLIMIT_AS
  rlim_t fileSize = RLIM_INFINITY;      // RLIMIT_FSIZE
  rlim_t openFiles = 0;                 // soft RLIMIT_NOFILE; 0: as inherited
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& args, const ChildOptions& options = {})
      : stderrPath_(options.stderrPath) {
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_ = ::fork();
    if (pid_ != 0) return;
    // The child: only async-signal-safe calls until exec.
    const int out = ::open(options.stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(options.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0) ::_exit(126);
    const rlimit memory{options.addressSpace, options.addressSpace};
    const rlimit size{options.fileSize, options.fileSize};
    if (::setrlimit(RLIMIT_AS, &memory) != 0 || ::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(126);
    rlimit files{};
    ::getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = options.openFiles != 0 ? options.openFiles : files.rlim_cur;
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0) ::_exit(126);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ~ChildProcess() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      Wait();
    }
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Pid() const { return pid_; }

  // The wait status once the process has ended.
  int Wait() {
    if (!ended_) {
      while (::wait4(pid_, &status_, 0, &usage_) < 0 && errno == EINTR) {
      }
      ended_ = true;
    }
    return status_;
  }
  // The exit code, or -1 when a signal ended the process.
  int ExitCode() {
    const int status = Wait();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  bool HasEnded() {
    if (!ended_ && ::wait4(pid_, &status_, WNOHANG, &usage_) == pid_) ended_ = true;
    return ended_;
  }
  void Signal(int signal) { ::kill(pid_, signal); }

  std::string Stderr() const {
    std::ifstream in(stderrPath_);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Peak resident memory in KiB of the whole life of a process that has ended.
  long EndedPeakKiB() {
    Wait();
    return usage_.ru_maxrss;
  }

  // Peak resident memory so far in KiB (VmHWM), while the process lives.
  long PeakKiB() const {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  std::string stderrPath_;
  int status_ = 0;
  rusage usage_{};
  bool ended_ = false;
};

// Whether a sanitizer is on, which reserves terabytes of address space, so
// that no memory limit can be set. GCC says so with a macro, clang through
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitized = true;
#elif defined(__has_feature)
inline constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitized = false;
#endif

// Polls `done` until it holds or the process ends or two minutes pass; true when it held.
inline bool WaitFor(ChildProcess& child, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (!done()) {
    if (child.HasEnded() || std::chrono::steady_clock::now() > deadline) return done();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

}  // namespace quillmere::cli::testing
