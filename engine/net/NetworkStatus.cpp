#include "engine/net/NetworkStatus.h"

#include <ifaddrs.h>
#include <net/if.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace eng::net {

namespace {

// Interfaces other than loopback that are up and running.
std::set<std::string> LiveInterfaces() {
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

// A default route (to 0.0.0.0/0 or ::/0) through one of `live`.
bool DefaultRouteThrough(const std::set<std::string>& live) {
  std::ifstream v4("/proc/net/route");
  std::string line;
  std::getline(v4, line);  // the header
  while (std::getline(v4, line)) {
    std::istringstream in(line);
    std::string iface, destination, gateway;
    unsigned flags = 0;
    std::string mask;
    in >> iface >> destination >> gateway >> std::hex >> flags;
    for (int skip = 0; skip < 3; ++skip) in >> mask;  // refcnt, use, metric
    in >> mask;
    const bool up = (flags & 0x1u) != 0;
    if (up && destination == "00000000" && mask == "00000000" && live.count(iface)) return true;
  }
  std::ifstream v6("/proc/net/ipv6_route");
  while (std::getline(v6, line)) {
    std::istringstream in(line);
    std::string destination, prefix, src, srcPrefix, next, metric, refs, use, flags, iface;
    in >> destination >> prefix >> src >> srcPrefix >> next >> metric >> refs >> use >> flags >> iface;
    if (destination == std::string(32, '0') && prefix == "00" && live.count(iface)) return true;
  }
  return false;
}

}  // namespace

bool NetworkStatus::AnyNetworkReachable() {
  if (s_answer != Answer::System) return s_answer == Answer::Online;
  const std::set<std::string> live = LiveInterfaces();
  if (live.empty()) return false;
  return DefaultRouteThrough(live);
}

}  // namespace eng::net
