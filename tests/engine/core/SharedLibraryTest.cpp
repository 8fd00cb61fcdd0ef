// Libraries opened when first needed: what opens, what is found, and why not.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/core/SharedLibrary.h"

using eng::SharedLibrary;

TEST(SharedLibrary, OpensOnceFindsFunctionsAndSaysWhyNot) {
  SharedLibrary missing("libmossgrove-no-such-library.so.1");
  EXPECT_FALSE(missing.isOpen());
  EXPECT_FALSE(missing.Open());
  EXPECT_FALSE(missing.Open());  // tried once, still closed
  EXPECT_NE(missing.error().find("libmossgrove-no-such-library.so.1"), std::string::npos) << missing.error();
  // The C library has a strlen, but a library that failed to open must not find it elsewhere in
  // the process.
  EXPECT_EQ(missing.Find("strlen"), nullptr);

  SharedLibrary libc("libc.so.6");
  ASSERT_TRUE(libc.Open()) << libc.error();
  EXPECT_TRUE(libc.error().empty());
  size_t (*length)(const char*) = nullptr;
  // This form fills a typed function pointer and reports success; the assert keeps a null pointer
  // from being called below.
  ASSERT_TRUE(libc.Find("strlen", length));
  EXPECT_EQ(length("moss"), 4u);
  // A failed lookup sets the error too, even though opening had left it empty.
  EXPECT_EQ(libc.Find("mossgrove_no_such_function"), nullptr);
  EXPECT_NE(libc.error().find("mossgrove_no_such_function"), std::string::npos) << libc.error();
}
