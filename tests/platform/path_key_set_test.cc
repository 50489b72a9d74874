#include "platform/path_key_set.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace skerrow {
namespace {

// Keys that a set keeping less than the whole key, or splitting it ambiguously, would mix up.
TEST(PathKeySet, KeysThatDifferOnlyInHowTheySplitStayApart) {
  const std::string longName(300, 'n');  // a length that takes two bytes to note
  const std::vector<std::string> keys = {
      "",
      "/",
      "\\",
      "a",
      "/a",
      "\\a",
      "a/",
      "a/b",
      "a\\b",
      "a/b/",
      "a//b",
      "a/b\\c",
      "a\\b/c",
      "ab/c",
      "a/bc",
      "/out/tga/00000001.tga",
      "/out/tga/00000001.TGA",
      "/out/tga/00000001_2.tga",
      "/out/TGA/00000001.tga",
      "/out/00000001.tga",
      "/out//00000001.tga",
      std::string("/out/\0x", 7),
      std::string("/out/\0y", 7),
      "/out/" + longName,
      "/out/" + longName + "x",
      longName + "/x",
  };
  TPathKeySet set;
  for (size_t i = 0; i < keys.size(); ++i) {
    SCOPED_TRACE(i);
    for (size_t j = i; j < keys.size(); ++j) EXPECT_FALSE(set.contains(keys[j]));
    EXPECT_TRUE(set.insert(keys[i]));
    EXPECT_FALSE(set.insert(keys[i]));
    for (size_t j = 0; j <= i; ++j) EXPECT_TRUE(set.contains(keys[j]));
  }
  EXPECT_EQ(set.size(), keys.size());
}

// Many keys over many folders (more than one byte numbers them) and through every growth of
// the table, against the standard set as the model.
TEST(PathKeySet, AgreesWithAStandardSetOverManyKeys) {
  std::mt19937 random(7);
  const auto key = [&] {
    const unsigned folder = random() % 300;
    const unsigned name = random() % 40000;
    return "/out/" + std::to_string(folder) + (random() % 2 ? "/" : "\\") + std::to_string(name) +
           ".tga";
  };
  std::unordered_set<std::string> model;
  TPathKeySet set;
  for (int i = 0; i < 60000; ++i) {
    const std::string k = key();
    ASSERT_EQ(set.insert(k), model.insert(k).second) << k;
  }
  EXPECT_EQ(set.size(), model.size());
  for (const std::string& k : model) ASSERT_TRUE(set.contains(k)) << k;
  for (int i = 0; i < 60000; ++i) {
    const std::string k = key();
    ASSERT_EQ(set.contains(k), model.contains(k)) << k;
  }
}

TEST(PathKeySet, ClearForgetsEveryKeyAndTheSetWorksAgain) {
  TPathKeySet set;
  for (int i = 0; i < 1000; ++i) set.insert("/out/" + std::to_string(i));
  TPathKeySet copy = set;
  set.clear();
  EXPECT_TRUE(set.empty());
  EXPECT_FALSE(set.contains("/out/1"));
  EXPECT_TRUE(set.insert("/out/1"));
  EXPECT_TRUE(set.contains("/out/1"));
  EXPECT_FALSE(set.contains("/out/2"));
  // A copy is a set of its own.
  EXPECT_EQ(copy.size(), 1000u);
  EXPECT_TRUE(copy.contains("/out/999"));
}

}  // namespace
}  // namespace skerrow
