// The web pages' converter: text becomes escaped HTML in the page's language, web links go through the
// page's message to the game and links between pages stay links, and a source that breaks the format is
// a build error naming its line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/content-builder/BuildError.h"
#include "tools/content-builder/WebPageConverter.h"

namespace {

using content::BuildError;
using content::WebPageConverter;

// Feeds the source text through the converter with a one-rule stylesheet and returns the page as a
// string the tests can search. A BuildError from the converter passes straight through to the
// caller, which the broken-source test relies on.
std::string Page(const std::string& text, const std::string& lang = "en") {
  const std::vector<uint8_t> source(text.begin(), text.end());
  const std::string css = "body{}";
  const auto out =
      WebPageConverter::Build("web/en/page.txt", source, std::vector<uint8_t>(css.begin(), css.end()), lang);
  return std::string(out.begin(), out.end());
}

TEST(WebPageConverter, TextIsEscapedAndLinksGoWhereTheyMay) {
  const std::string html = Page(
      "title: A <b>page</b>\nclose: Back & out\n\n# Heading\nSome \"text\" <script>x</script>\n"
      "joined.\n\n- item with [a site](https://example.org/a?b=1&c=2)\n- [another "
      "page](privacy-policy.html)\n");
  EXPECT_NE(html.find("<html lang=\"en\">"), std::string::npos);
  EXPECT_NE(html.find("<title>A &lt;b&gt;page&lt;/b&gt;</title>"), std::string::npos);
  EXPECT_NE(html.find(">Back &amp; out</button>"), std::string::npos);
  EXPECT_NE(html.find("<h2>Heading</h2>"), std::string::npos);
  // Two neighbouring source lines make one paragraph here, and English joins them with a space:
  // "...</script>" and "joined." end up side by side.
  EXPECT_NE(html.find("<p>Some &quot;text&quot; &lt;script&gt;x&lt;/script&gt; joined.</p>"),
            std::string::npos);
  EXPECT_EQ(html.find("<script>x"), std::string::npos);
  // The address sits in an attribute, so its "&" must be escaped too: "b=1&c=2" becomes
  // "b=1&amp;c=2".
  EXPECT_NE(html.find("data-browser=\"https://example.org/a?b=1&amp;c=2\""), std::string::npos);
  EXPECT_NE(html.find("<a href=\"privacy-policy.html\">another page</a>"), std::string::npos);
  EXPECT_NE(html.find("post('close')"), std::string::npos);
  EXPECT_NE(html.find("<ul>"), std::string::npos);
  EXPECT_NE(Page("title: t\nclose: c\n\nline one\nline two\n", "jp").find("<p>line oneline two</p>"),
            std::string::npos)
      << "Japanese lines join without a space";
  // The page language is passed as "jp" but must come out as "ja", the standard language code for
  // Japanese.
  EXPECT_NE(Page("title: t\nclose: c\n", "jp").find("<html lang=\"ja\">"), std::string::npos);
}

TEST(WebPageConverter, ABrokenSourceIsABuildErrorNamingItsLine) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"close: c\n", "line 1"},
      {"title: t\n\n", "line 2"},
      {"title: t\nclose: c\n\n[x](javascript:alert(1))\n", "line 4"},
      {"title: t\nclose: c\n\n[x](file:///etc/passwd)\n", "line 4"},
      {"title: t\nclose: c\n\n\n- [x](../outside.html)\n", "line 5"},
      {"title: t\nclose: c\n\n[x](https://a.b/\" onclick=\"y)\n", "line 4"},
  };
  for (const auto& [text, line] : cases) {
    try {
      Page(text);
      // Reached only when nothing was thrown; ADD_FAILURE does not stop the test, so the remaining
      // cases still run.
      ADD_FAILURE() << "built: " << text;
    } catch (const BuildError& e) {
      EXPECT_NE(std::string(e.what()).find(line), std::string::npos) << e.what();
    }
  }
}

}  // namespace
