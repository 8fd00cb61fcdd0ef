/*
 * Runs a child process and exchanges text lines with it over two pipes. Load and SetFrame start it
 * on demand; the other commands are dropped while it is not running. Replies are read only in
 * Poll, which splits them into lines and passes them to Handle, which calls the owner's callbacks.
 * A failed write or the end of the helper's output leads to HelperGone, which cleans up through
 * Stop and then tells the owner.
 */
#include "engine/services/HelperWebView.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

extern char** environ;

namespace eng::services {

HelperWebView::HelperWebView(std::string program, std::string webRoot)
    : m_program(std::move(program)), m_webRoot(std::move(webRoot)) {}

HelperWebView::~HelperWebView() {
  Stop();
}

bool HelperWebView::Start() {
  // Already running: Load and SetFrame can both call this freely without starting a second helper.
  if (m_pid > 0) return true;
  int in[2];
  int out[2];
  // Close-on-exec keeps the four pipe ends out of the child; the dup2 actions below give it just
  // its own two, as stdin and stdout.
  if (pipe2(in, O_CLOEXEC) != 0) return false;
  if (pipe2(out, O_CLOEXEC) != 0) {
    close(in[0]);
    close(in[1]);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  std::vector<std::string> args{m_program, "--web-root", m_webRoot};
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  // argv points into the strings of args, so args must stay unchanged until posix_spawn returns;
  // the list ends with a null pointer.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, m_program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends are closed here whether or not the spawn worked. If the game kept out[1]
  // open, Poll would see no end of file when the helper exits.
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    LogWarning(Str("The web-view helper ", m_program, " could not be started: ", std::strerror(rc)));
    return false;
  }
  // A helper that ended must not end the game with SIGPIPE on the next write.
  signal(SIGPIPE, SIG_IGN);
  // Only the reading end is non-blocking, so Poll returns at once when nothing waits; writes in
  // Send still block while the pipe is full.
  fcntl(out[0], F_SETFL, fcntl(out[0], F_GETFL) | O_NONBLOCK);
  m_pid = pid;
  m_toHelper = in[1];
  m_fromHelper = out[0];
  return true;
}

void HelperWebView::Send(const std::string& line) {
  if (m_toHelper < 0) return;
  std::size_t done = 0;
  // write may take only part of the line, so the loop goes on from what was accepted; an
  // interrupted call is repeated.
  while (done < line.size()) {
    const ssize_t n = write(m_toHelper, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      HelperGone();
      return;
    }
    done += static_cast<std::size_t>(n);
  }
}

void HelperWebView::Load(const std::string& url) {
  m_loading = true;
  if (!Start()) {
    m_loading = false;
    if (onLoadComplete) onLoadComplete(false, "the web-view helper could not be started");
    return;
  }
  // m_loading is already true here, so if this write fails, HelperGone reports the failed load.
  Send(WebViewProtocol::Encode("load", url));
}

void HelperWebView::Show() {
  m_shown = true;
  Send(WebViewProtocol::Encode("show"));
}

void HelperWebView::Hide() {
  m_shown = false;
  Send(WebViewProtocol::Encode("hide"));
}

void HelperWebView::SetFrame(const WebViewFrame& f) {
  if (!Start()) return;
  Send(WebViewProtocol::Encode("place", Str(f.x, " ", f.y, " ", f.width, " ", f.height)));
}

void HelperWebView::EvaluateJavaScript(const std::string& script) {
  Send(WebViewProtocol::Encode("eval", script));
}

void HelperWebView::Poll() {
  if (m_fromHelper < 0) return;
  char buffer[4096];
  while (true) {
    // Zero means end of file; it and unexpected errors fall through to the code below the two
    // errno checks.
    const ssize_t n = read(m_fromHelper, buffer, sizeof buffer);
    if (n > 0) {
      m_lines.Append(std::string_view(buffer, static_cast<std::size_t>(n)));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) break;
    // End of file: the helper is gone; the lines it sent first still count.
    while (auto line = m_lines.Next())
      if (auto parsed = WebViewProtocol::Decode(*line)) Handle(*parsed);
    HelperGone();
    return;
  }
  while (auto line = m_lines.Next()) {
    if (auto parsed = WebViewProtocol::Decode(*line)) {
      Handle(*parsed);
    } else {
      LogWarning("The web-view helper sent a line that is not understood; it is ignored");
    }
    // A callback run by Handle can end the helper, for instance when Hide fails to write; the
    // remaining lines then wait.
    if (m_fromHelper < 0) return;
  }
}

void HelperWebView::Handle(const WebViewLine& line) {
  if (line.word == "loaded") {
    m_loading = false;
    if (onLoadComplete) onLoadComplete(true, {});
  } else if (line.word == "failed") {
    m_loading = false;
    if (onLoadComplete) onLoadComplete(false, line.text);
  } else if (line.word == "close") {
    // The page only asks: the view stays up unless the owner's callback is set and returns true.
    if (onShouldClose && onShouldClose()) Hide();
  } else if (line.word == "message") {
    if (onMessage) onMessage(line.text);
  } else if (line.word == "result") {
    if (onScriptResult) onScriptResult(line.text);
  }
}

void HelperWebView::HelperGone() {
  // Both flags are copied first because Stop clears them. Stop also runs before the callbacks, so
  // one that calls Load again finds m_pid cleared and starts a new helper.
  const bool wasLoading = m_loading;
  const bool wasShown = m_shown;
  Stop();
  if (wasLoading) {
    if (onLoadComplete) onLoadComplete(false, "the web-view helper ended");
  } else if (wasShown) {
    if (onShouldClose) onShouldClose();
  }
}

void HelperWebView::Stop() {
  m_loading = false;
  m_shown = false;
  if (m_toHelper >= 0) {
    const std::string quit = WebViewProtocol::Encode("quit");
    [[maybe_unused]] const ssize_t ignored = write(m_toHelper, quit.data(), quit.size());
    close(m_toHelper);
    m_toHelper = -1;
  }
  if (m_fromHelper >= 0) {
    close(m_fromHelper);
    m_fromHelper = -1;
  }
  if (m_pid <= 0) return;
  const pid_t pid = m_pid;
  // Cleared before any waiting, so IsRunning turns false at once and a second Stop does nothing.
  m_pid = -1;
  if (waitpid(pid, nullptr, WNOHANG) == pid) return;
  // The helper ends by itself on "quit" (or on its closed input) within moments; the frame does not wait
  // for it. It gets two seconds, then it is ended.
  std::thread([pid] {
    for (int i = 0; i < 200; ++i) {
      if (waitpid(pid, nullptr, WNOHANG) == pid) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The second waitpid collects the killed child, which would otherwise remain as a zombie. The
    // thread holds its own copy of pid, as the view may be destroyed by now.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }).detach();
}

}  // namespace eng::services
