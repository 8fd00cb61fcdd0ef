#pragma once
// A small HTTP/1.1 server on a loopback port for the tests of the game's fetches: each path answers with
// a fixed status and body, a redirect, a stall (nothing sent for a while), or an endless-looking body of
// a given size sent in chunks. One thread accepts and answers one connection at a time; Stop() (or the
// destructor) ends it at once, stalls included. Records the paths asked for.
#include <atomic>
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mtest {

class LoopbackHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    std::string location;       // a redirect's target (status 302)
    int stallMs = 0;            // waits this long before answering
    std::size_t bulkBytes = 0;  // sends this many bytes of filler instead of `body`
    bool sendLength = true;     // false: no Content-Length, the end of the connection ends the body

    static Response Body(int status, std::string body) {
      Response r;
      r.status = status;
      r.body = std::move(body);
      return r;
    }
    static Response Redirect(std::string to) {
      Response r;
      r.status = 302;
      r.location = std::move(to);
      return r;
    }
    static Response Stall(int ms, std::string body = "late") {
      Response r = Body(200, std::move(body));
      r.stallMs = ms;
      return r;
    }
    static Response Bulk(std::size_t bytes, bool withLength) {
      Response r;
      r.bulkBytes = bytes;
      r.sendLength = withLength;
      return r;
    }
  };

  LoopbackHttpServer();
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  void Set(const std::string& path, Response response);
  int port() const { return m_port; }
  /// "http://127.0.0.1:PORT" followed by `path`.
  std::string Url(const std::string& path = "/") const;
  std::vector<std::string> Requests() const;
  void Stop();

 private:
  void Run();
  void Answer(int client);

  int m_listen = -1;
  int m_port = 0;
  int m_wake[2] = {-1, -1};
  std::atomic<bool> m_stop{false};
  mutable std::mutex m_mutex;
  std::map<std::string, Response> m_routes;
  std::vector<std::string> m_requests;
  std::thread m_thread;
};

/// A port on loopback where nothing listens (bound, then closed).
int UnusedLoopbackPort();

}  // namespace mtest
