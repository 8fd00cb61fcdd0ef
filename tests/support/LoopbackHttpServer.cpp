/*
 * Serves canned HTTP answers to the tests from one background thread. Run waits for a connection
 * and hands it to Answer, which reads the request head, records the path, looks up its response
 * and sends it. The routes and the recorded paths are shared with the test's thread under one
 * mutex. A pipe wakes the thread out of its waits when Stop is called.
 */
#include "tests/support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>

namespace mtest {

namespace {

// Returns the listening socket, or -1 with `port` left as it was.
int ListenOnLoopback(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose a free one, which getsockname reads back below.
  addr.sin_port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 16) != 0) {
    close(fd);
    return -1;
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

bool SendAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    // A client that has hung up gives an error here; without MSG_NOSIGNAL the SIGPIPE would kill
    // the test program. One send may take only part of the data, hence the loop.
    const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

const char* Reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 302:
      return "Found";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

}  // namespace

int UnusedLoopbackPort() {
  int port = 0;
  // Gives 0 when no socket could be opened.
  const int fd = ListenOnLoopback(port);
  if (fd >= 0) close(fd);
  return port;
}

LoopbackHttpServer::LoopbackHttpServer() {
  m_listen = ListenOnLoopback(m_port);
  if (pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
  // Started last, because Run reads the listening socket and the pipe at once.
  m_thread = std::thread([this] { Run(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  Stop();
}

void LoopbackHttpServer::Stop() {
  // Only the first call does the work, so the destructor may follow an explicit Stop().
  if (m_stop.exchange(true)) return;
  if (m_wake[1] >= 0) {
    const char c = 'x';
    // The byte is never read, so the pipe stays readable and ends whichever poll comes next, in
    // Run or in Answer.
    [[maybe_unused]] const ssize_t n = write(m_wake[1], &c, 1);
  }
  // The join comes before the closes, so the thread never polls a closed descriptor.
  if (m_thread.joinable()) m_thread.join();
  if (m_listen >= 0) close(m_listen);
  for (int& fd : m_wake)
    if (fd >= 0) close(fd);
}

void LoopbackHttpServer::Set(const std::string& path, Response response) {
  std::lock_guard lock(m_mutex);
  m_routes[path] = std::move(response);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(m_mutex);
  return m_requests;
}

void LoopbackHttpServer::Run() {
  while (!m_stop) {
    pollfd fds[2] = {{m_listen, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    if (poll(fds, 2, -1) <= 0) continue;
    if (fds[1].revents) return;
    const int client = accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) continue;
    Answer(client);
    close(client);
  }
}

void LoopbackHttpServer::Answer(int client) {
  std::string request;
  char buffer[2048];
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
    pollfd fds[2] = {{client, POLLIN, 0}, {m_wake[0], POLLIN, 0}};
    // The two seconds apply to each wait for more data, not to the whole request.
    if (poll(fds, 2, 2000) <= 0 || fds[1].revents) return;
    const ssize_t n = recv(client, buffer, sizeof buffer, 0);
    if (n <= 0) return;
    request.append(buffer, static_cast<std::size_t>(n));
  }
  const std::size_t start = request.find(' ');
  // In "GET /a?x=1 HTTP/1.1" the path lies between the two spaces. The query is part of it, so a
  // route must be set as "/a?x=1" to match.
  const std::size_t end = request.find(' ', start + 1);
  if (start == std::string::npos || end == std::string::npos) return;
  const std::string path = request.substr(start + 1, end - start - 1);
  Response r;
  {
    // The response is copied under the lock and sent after it, so a stall does not block Set() or
    // Requests(). The path is recorded first and can be seen while the answer is still stalled.
    std::lock_guard lock(m_mutex);
    m_requests.push_back(path);
    auto it = m_routes.find(path);
    if (it == m_routes.end()) {
      r.status = 404;
      r.body = "not here";
    } else {
      r = it->second;
    }
  }
  if (r.stallMs > 0) {
    pollfd wake{m_wake[0], POLLIN, 0};
    // Only Stop() makes the pipe readable, so the connection then ends without an answer.
    if (poll(&wake, 1, r.stallMs) > 0) return;
  }
  const std::size_t length = r.bulkBytes ? r.bulkBytes : r.body.size();
  std::string head =
      "HTTP/1.1 " + std::to_string(r.status) + " " + Reason(r.status) + "\r\nConnection: close\r\n";
  if (r.sendLength) head += "Content-Length: " + std::to_string(length) + "\r\n";
  if (!r.location.empty()) head += "Location: " + r.location + "\r\n";
  head += "\r\n";
  if (!SendAll(client, head.data(), head.size())) return;
  if (!r.bulkBytes) {
    SendAll(client, r.body.data(), r.body.size());
    return;
  }
  const std::string chunk(64 * 1024, 'x');
  // The last chunk is cut to fit: 100000 bytes go out as 65536 and then 34464.
  for (std::size_t sent = 0; sent < r.bulkBytes && !m_stop; sent += chunk.size())
    if (!SendAll(client, chunk.data(), std::min(chunk.size(), r.bulkBytes - sent))) return;
}

}  // namespace mtest
