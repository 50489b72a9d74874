// The table of commands as the keyboard reaches it: every command has a key and a menu item,
// no key runs two commands, and no menu offers one access key twice.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

#include "app/commands.h"

namespace skerrow {
namespace {

// The letter after the "&" of a menu text, in upper case; 0 where there is none.
char AccessKey(const char* text) {
  const std::string shown = text;
  const size_t amp = shown.find('&');
  if (amp == std::string::npos || amp + 1 == shown.size()) return 0;
  return static_cast<char>(std::toupper(static_cast<unsigned char>(shown[amp + 1])));
}

TEST(CommandsTest, EveryCommandHasAKeyOfItsOwn) {
  std::map<std::string, std::string> owner;
  for (const TCommand& command : kCommands) {
    int keys = 0;
    for (const char* key : command.Keys) {
      if (key == nullptr) continue;
      ++keys;
      const auto [it, added] = owner.emplace(key, command.Control);
      EXPECT_TRUE(added) << key << " runs both " << it->second << " and " << command.Control;
    }
    EXPECT_GT(keys, 0) << command.Control << " has no key";
  }
}

TEST(CommandsTest, EveryCommandIsInOneMenuWithAnAccessKeyOfItsOwn) {
  std::map<std::string, int> placed;
  std::set<char> titles;
  for (const TMenu& menu : kMenus) {
    EXPECT_TRUE(titles.insert(AccessKey(menu.Title)).second) << menu.Title;
    EXPECT_NE(AccessKey(menu.Title), 0) << menu.Title;
    std::set<char> letters;
    for (const char* control : menu.Controls) {
      if (control == nullptr) break;
      if (std::string(control) == "-") continue;
      const int index = CommandIndex(control);
      ASSERT_GE(index, 0) << control << " in " << menu.Title << " is no command";
      ++placed[control];
      const char* text = kCommands[static_cast<size_t>(index)].MenuText;
      EXPECT_NE(AccessKey(text), 0) << text;
      EXPECT_TRUE(letters.insert(AccessKey(text)).second)
          << text << " repeats an access key of " << menu.Title;
    }
  }
  for (const TCommand& command : kCommands) {
    EXPECT_EQ(placed[command.Control], 1) << command.Control;
  }
}

}  // namespace
}  // namespace skerrow
