// The desktop's language from the environment: which variable wins, and what a value reads as.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/platform/SystemLocale.h"

namespace eng::platform {
namespace {

struct Case {
  std::map<std::string, std::string> env;
  const char* expected;
};

TEST(SystemLanguage, TheFirstSetVariableDecidesAndReadsAsItsLanguagePart) {
  const Case cases[] = {
      {{}, ""},
      {{{"LANG", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "en_GB.UTF-8"}}, "en"},
      {{{"LANG", "ja"}}, "ja"},
      {{{"LANG", "JA_jp"}}, "ja"},
      {{{"LANG", "de_DE@euro"}}, "de"},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      // LC_MESSAGES over LANG, LC_ALL over both, LANGUAGE over everything.
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, "en"},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LANGUAGE", "ja:en"}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", "en_GB:ja"}}, "en"},
      // An empty variable is as good as unset.
      {{{"LANG", "ja_JP.UTF-8"}, {"LC_ALL", ""}, {"LANGUAGE", ""}}, "ja"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", ":en"}}, "en"},
      {{{"LANG", "ja_JP.UTF-8"}, {"LANGUAGE", ":"}}, "ja"},
  };
  for (const Case& c : cases) {
    std::string described;
    for (const auto& [name, value] : c.env) described += name + "=" + value + " ";
    const std::string got = SystemLanguage([&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(got, c.expected) << described;
  }
}

}  // namespace
}  // namespace eng::platform
