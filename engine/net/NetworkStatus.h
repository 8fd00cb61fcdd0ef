#pragma once
// NetworkStatus answers whether any network is reachable, as the operating system sees it: an interface
// other than loopback that is up and running, and a default route (IPv4 or IPv6) through one. The
// program's --offline makes the answer no. Main thread only (the override is a plain value).
#include <set>
#include <string>

namespace eng::net {

class NetworkStatus {
 public:
  /// Whether a network is reachable now (asks the system each time, unless overridden).
  static bool AnyNetworkReachable();
  enum class Answer { System, Offline, Online };
  /// Forces the answer: Offline (--offline), Online (tests on machines with no network), or System.
  static void SetAnswer(Answer answer) { s_answer = answer; }
  static void SetOffline(bool offline) { s_answer = offline ? Answer::Offline : Answer::System; }
  static Answer answer() { return s_answer; }

  /// The system's answer from its tables: whether `ipv4Routes` (the text of /proc/net/route) or
  /// `ipv6Routes` (/proc/net/ipv6_route) holds an up default route through one of `liveInterfaces`.
  static bool DefaultRouteThrough(const std::string& ipv4Routes, const std::string& ipv6Routes,
                                  const std::set<std::string>& liveInterfaces);

 private:
  static inline Answer s_answer = Answer::System;
};

}  // namespace eng::net
