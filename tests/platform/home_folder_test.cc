// Where a typed "~" leads on the real file system: the environment's home folder, every letter
// of it kept (on Windows the narrow environment would hold the ANSI code page's bytes instead).
#include <gtest/gtest.h>

#include <string>

#include "platform/file_system.h"
#include "support/environment.h"

namespace skerrow {
namespace {

TEST(HomeFolder, IsTheEnvironmentsAsUtf8) {
  for (const std::string& home :
       {std::string("/home/rider"), std::string("C:\\Users\\\xD0\x9C\xD0\xB0\xD1\x88\xD0\xB0")}) {
    SCOPED_TRACE(home);
    testing::ScopedEnvironment set(testing::kHomeVariable, home);
    EXPECT_EQ(SystemFileSystem().HomeFolder(), home);
  }
  testing::ScopedEnvironment unset(testing::kHomeVariable, std::nullopt);
  EXPECT_EQ(SystemFileSystem().HomeFolder(), "");
}

}  // namespace
}  // namespace skerrow
