// Links as the browser build opens them: the store app's links become the store's web page.

#include <gtest/gtest.h>

#include "engine/sdl/SdlDevice.h"

TEST(BrowserLink, StoreAppLinksBecomeTheStoresWebPageAndOthersStay) {
  struct Case {
    const char* url;
    const char* host;
    const char* expected;
  } cases[] = {
      {"market://details?id=com.orrinwood.lumenrow", "store.example.com",
       "https://store.example.com/store/apps/details?id=com.orrinwood.lumenrow"},
      {"https://store.example.com/store/apps/details?id=x", "store.example.com",
       "https://store.example.com/store/apps/details?id=x"},
      // Without a configured host there is nothing better to open.
      {"market://details?id=x", "", "market://details?id=x"},
      // Only the details link has a web page of its own.
      {"market://search?q=x", "store.example.com", "market://search?q=x"},
      {"xmarket://details?id=x", "store.example.com", "xmarket://details?id=x"},
  };
  for (const Case& c : cases) EXPECT_EQ(BrowserLinkFor(c.url, c.host), c.expected) << c.url;
}
