/*
 * Prepares a crash report ahead of time and writes it from a signal handler. Install opens the
 * log, fills g_header, loads the unwinder and only then registers OnCrash for the signals in
 * kSignals. When one arrives, OnCrash takes a single backtrace, has Report write it to the log and
 * to stderr, and raises the signal again. Uninstall restores the default actions before it closes
 * the log.
 */
#include "engine/platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

namespace eng::platform {
namespace {

constexpr std::array<int, 3> kSignals = {SIGSEGV, SIGABRT, SIGBUS};
constexpr int kMaxFrames = 48;

// Everything the handler touches is made before a crash: the descriptor, the report's first words and
// the alternate stack.
int g_fd = -1;
char g_header[160] = {};
std::vector<char> g_altStack;

void WriteAll(int fd, const char* text, size_t size) {
  while (size > 0) {
    // A write may take fewer bytes than asked, so text and size move on by n: 3 of 10 taken leaves
    // 7.
    const ssize_t n = ::write(fd, text, size);
    if (n <= 0) return;
    text += n;
    size -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* text) {
  WriteAll(fd, text, std::strlen(text));
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV:
      return "SIGSEGV";
    case SIGABRT:
      return "SIGABRT";
    case SIGBUS:
      return "SIGBUS";
    default:
      return "a signal";
  }
}

// The signal's number without printf (not async-signal-safe).
void WriteNumber(int fd, int value) {
  char digits[12];
  int n = 0;
  unsigned v = value < 0 ? 0U : static_cast<unsigned>(value);
  // Digits come out lowest first and are reversed below: 139 is stored as 9, 3, 1. Testing after
  // the body gives 0 its one digit.
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0 && n < 11);
  char out[12];
  for (int i = 0; i < n; ++i) out[i] = digits[n - 1 - i];
  WriteAll(fd, out, static_cast<size_t>(n));
}

void Report(int fd, int sig, void* const* frames, int count) {
  WriteText(fd, g_header);
  WriteText(fd, SignalName(sig));
  WriteText(fd, " (signal ");
  WriteNumber(fd, sig);
  WriteText(fd, "); backtrace:\n");
  backtrace_symbols_fd(frames, count, fd);
  WriteText(fd, "crash: end of backtrace\n");
}

void OnCrash(int sig) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  if (g_fd >= 0) Report(g_fd, sig, frames, count);
  Report(STDERR_FILENO, sig, frames, count);
  // End with the same signal under its default action: it is blocked until this handler returns.
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  // The default action has to be in place before raise, or the signal would enter OnCrash again.
  sigaction(sig, &plain, nullptr);
  raise(sig);
}

}  // namespace

bool CrashHandler::Install(const std::string& logFile, const std::string& program,
                           const std::string& version) {
  int fd = -1;
  if (!logFile.empty()) {
    // A failed open returns before any state changes, so an earlier Install keeps its log and
    // header.
    fd = ::open(logFile.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
  }
  if (g_fd >= 0) ::close(g_fd);
  g_fd = fd;
  std::string header = "crash: " + program + " " + version + " ended by ";
  // At most 159 characters are kept, which leaves room for the terminating null that memcpy copies
  // too.
  header.resize(std::min(header.size(), sizeof g_header - 1));
  std::memcpy(g_header, header.c_str(), header.size() + 1);
  // The first backtrace loads the unwinder; done here, never inside the handler.
  void* warm[2];
  backtrace(warm, 2);
  // A later Install keeps this buffer, since the system still holds its address.
  if (g_altStack.empty()) {
    g_altStack.resize(static_cast<size_t>(SIGSTKSZ) * 4);
    stack_t stack{};
    stack.ss_sp = g_altStack.data();
    stack.ss_size = g_altStack.size();
    sigaltstack(&stack, nullptr);
  }
  struct sigaction action {};
  action.sa_handler = OnCrash;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_ONSTACK;
  for (int sig : kSignals) sigaction(sig, &action, nullptr);
  return true;
}

void CrashHandler::Uninstall() {
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  for (int sig : kSignals) sigaction(sig, &plain, nullptr);
  if (g_fd >= 0) ::close(g_fd);
  g_fd = -1;
}

}  // namespace eng::platform
