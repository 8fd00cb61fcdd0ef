/*
 * Judges from the system's own tables whether a network can be reached, without sending anything.
 * AnyNetworkReachable collects the live interfaces, reads the two route tables and hands all three
 * to DefaultRouteThrough, which looks for a default route that is up on one of those interfaces. A
 * value other than System in s_answer skips all of that.
 */
#include "engine/net/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace eng::net {

namespace {

// Interfaces other than loopback that are up and running.
std::set<std::string> LiveInterfaces() {
  // An interface is listed once per address; the set keeps its name once.
  std::set<std::string> names;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return names;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK) && a->ifa_name)
      names.insert(a->ifa_name);
  }
  freeifaddrs(list);
  return names;
}

// A file that cannot be opened gives an empty string, so a system without the IPv6 table simply
// has no routes there.
std::string ReadAll(const char* path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

bool NetworkStatus::DefaultRouteThrough(const std::string& ipv4Routes, const std::string& ipv6Routes,
                                        const std::set<std::string>& live) {
  std::istringstream v4(ipv4Routes);
  std::string line;
  std::getline(v4, line);  // the header
  while (std::getline(v4, line)) {
    std::istringstream in(line);
    std::string iface, destination, gateway, refs, use, metric, mask;
    unsigned flags = 0;
    in >> iface >> destination >> gateway >> std::hex >> flags >> std::dec >> refs >> use >> metric >> mask;
    // A line with too few fields fails the stream and counts as not up.
    const bool up = !in.fail() && (flags & 0x1u) != 0;
    if (up && destination == "00000000" && mask == "00000000" && live.count(iface)) return true;
  }
  std::istringstream v6(ipv6Routes);
  while (std::getline(v6, line)) {
    std::istringstream in(line);
    std::string destination, prefix, src, srcPrefix, next, metricText, refs, use, flagsText, iface;
    in >> destination >> prefix >> src >> srcPrefix >> next >> metricText >> refs >> use >> flagsText >>
        iface;
    if (in.fail()) continue;
    // The flags were read as text and are hexadecimal: 00450003 has its lowest bit set, so that
    // route is up.
    const unsigned long flags = std::strtoul(flagsText.c_str(), nullptr, 16);
    if ((flags & 0x1u) && destination == std::string(32, '0') && prefix == "00" && live.count(iface))
      return true;
  }
  return false;
}

bool NetworkStatus::AnyNetworkReachable() {
  if (s_answer != Answer::System) return s_answer == Answer::Online;
  const std::set<std::string> live = LiveInterfaces();
  if (live.empty()) return false;
  return DefaultRouteThrough(ReadAll("/proc/net/route"), ReadAll("/proc/net/ipv6_route"), live);
}

}  // namespace eng::net
