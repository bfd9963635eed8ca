// Reading a person's text file whole: what is not a plain file, or is too long, is refused
// at once with what it is. A named pipe or /dev/zero that were read would hang the test
// (the pipe has no writer; the device never ends), so the refusals are also the proof
// that nothing was opened for reading.
#include "platform/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace outposts {
namespace {

namespace fs = std::filesystem;

class TextFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("outposts-textfile-" + std::to_string(::getpid()) + "-" +
            testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return path(name);
  }
  fs::path dir_;
};

TEST_F(TextFileTest, APlainFileIsReadWholeUpToItsLimit) {
  using namespace std::string_literals;
  const std::string text = "{\"scene\": \"a\"}\n\0after a zero byte"s;
  TextFileRead read = readTextFile(write("map.json", text), text.size());
  ASSERT_TRUE(read.text) << read.fault;
  EXPECT_EQ(*read.text, text);
  EXPECT_EQ(read.fault, "");

  // Exactly at the limit is read; one byte over is refused with both sizes.
  const std::string limit = write("limit.json", std::string(70000, 'a'));
  EXPECT_TRUE(readTextFile(limit, 70000).text);
  TextFileRead over = readTextFile(limit, 69999);
  EXPECT_FALSE(over.text);
  EXPECT_EQ(over.fault, "is 70000 bytes long; at most 69999");
}

TEST_F(TextFileTest, WhatIsNoPlainFileIsRefusedAtOnceWithWhatItIs) {
  ASSERT_EQ(::mkfifo(path("pipe.json").c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder.json");
  fs::create_symlink("/dev/zero", dir_ / "zero.json");
  const struct {
    std::string path;
    const char* fault;
  } cases[] = {
      {path("pipe.json"), "is a named pipe, not a file"},
      {path("folder.json"), "is a folder, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {path("zero.json"), "is a device, not a file"},  // a link is followed to what it names
      {path("missing.json"), "does not exist"},
  };
  for (const auto& c : cases) {
    TextFileRead read = readTextFile(c.path, 1 << 20);
    EXPECT_FALSE(read.text) << c.path;
    EXPECT_EQ(read.fault, c.fault) << c.path;
  }
}

// Files under /proc say they are 0 bytes long and still have text: the limit holds on
// what is read, not on what the size said.
TEST_F(TextFileTest, AFileLongerThanItsSizeSaidIsCutAtTheLimitAndRefused) {
  TextFileRead whole = readTextFile("/proc/self/status", 1 << 20);
  ASSERT_TRUE(whole.text) << whole.fault;
  EXPECT_NE(whole.text->find("Name:"), std::string::npos);
  TextFileRead cut = readTextFile("/proc/self/status", 16);
  EXPECT_FALSE(cut.text);
  EXPECT_EQ(cut.fault, "is more than 16 bytes long");
}

TEST_F(TextFileTest, AFileThatCannotBeOpenedSaysSo) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  const std::string locked = write("locked.json", "{}");
  fs::permissions(locked, fs::perms::none);
  TextFileRead read = readTextFile(locked, 100);
  EXPECT_FALSE(read.text);
  EXPECT_EQ(read.fault, "cannot be opened");
}

}  // namespace
}  // namespace outposts
