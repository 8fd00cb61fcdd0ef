// Whether the system has a network, read from its route tables: a default route that is up, through an
// interface that is up and not loopback, in IPv4 or IPv6; and --offline's forced answer.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/net/NetworkStatus.h"

namespace {

using eng::net::NetworkStatus;

// The IPv4 samples follow the kernel's route table: a heading line, then tab-separated rows with
// addresses and flags in hexadecimal.
const std::string kHeader =
    "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";
// Destination and mask are both zero, which makes this the default route. Flags 0003 are up (1)
// plus gateway (2).
const std::string kDefaultV4 = "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n";
// Up, but its mask 00FFFFFF covers a single network, so it is no default route.
const std::string kLocalV4 = "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n";
// The same row as kDefaultV4 with flags 0002: the up bit is cleared and the gateway bit stays.
const std::string kDownV4 = "eth0\t00000000\t010200C0\t0002\t0\t0\t0\t00000000\t0\t0\t0\n";
// The IPv6 table has no heading. The 00 after the zero destination is the prefix length, and the
// flags 00000003 stand just before the interface name.
const std::string kDefaultV6 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "fd000000000000000000000000000001 "
    "00000400 00000003 00000000 00000003     wlan0\n";
// The kernel's "unreachable" default on loopback.
const std::string kRejectV6 =
    "00000000000000000000000000000000 00 00000000000000000000000000000000 00 "
    "00000000000000000000000000000000 "
    "ffffffff 00000001 00000000 00200200       lo\n";

// live holds the names of the interfaces taken to be up. The loopback case lists "lo" there, so
// its route cannot be turned down merely for a missing interface.
struct RouteCase {
  const char* name;
  std::string v4;
  std::string v6;
  std::set<std::string> live;
  bool reachable;
};

TEST(NetworkStatus, ADefaultRouteThroughALiveInterfaceIsANetwork) {
  const RouteCase cases[] = {
      {"default route on eth0", kHeader + kLocalV4 + kDefaultV4, "", {"eth0"}, true},
      {"only the local net", kHeader + kLocalV4, "", {"eth0"}, false},
      {"the default route is down", kHeader + kDownV4, "", {"eth0"}, false},
      {"its interface is down", kHeader + kDefaultV4, "", {"wlan0"}, false},
      {"IPv6 only", kHeader, kDefaultV6, {"wlan0"}, true},
      {"loopback's unreachable default", kHeader, kRejectV6, {"lo"}, false},
      {"no tables at all", "", "", {"eth0"}, false},
      {"a header alone", kHeader + kDefaultV4.substr(0, 10), "garbage line\n", {"eth0"}, false},
  };
  for (const RouteCase& c : cases)
    EXPECT_EQ(NetworkStatus::DefaultRouteThrough(c.v4, c.v6, c.live), c.reachable) << c.name;
}

// The forced answer is static and shared by the whole process, so the last SetOffline(false) also
// restores the system's answer for later tests.
TEST(NetworkStatus, OfflineAnswersNoAndOnlineYesWhateverTheSystemSays) {
  NetworkStatus::SetOffline(true);
  EXPECT_FALSE(NetworkStatus::AnyNetworkReachable());
  NetworkStatus::SetAnswer(NetworkStatus::Answer::Online);
  EXPECT_TRUE(NetworkStatus::AnyNetworkReachable());
  NetworkStatus::SetOffline(false);
  // Checks the mode and not AnyNetworkReachable, whose result would now depend on the machine
  // running the test.
  EXPECT_EQ(NetworkStatus::answer(), NetworkStatus::Answer::System);
}

}  // namespace
