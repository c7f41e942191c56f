#include "databuild/DataBuild.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "pilot/BuildPaths.h"
#include "platform/Errors.h"

namespace orbane {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Every file under root with its bytes, and every folder (as an empty entry ending in a slash).
std::map<std::string, std::string> Tree(const fs::path& root) {
  std::map<std::string, std::string> tree;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().lexically_relative(root).generic_string();
    if (e.is_directory()) {
      tree[name + "/"] = "";
      continue;
    }
    tree[name] = FileText(e.path());
  }
  return tree;
}

// Names the first difference, which a plain comparison of two big maps would not.
std::string FirstDifference(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b) {
  for (const auto& [name, bytes] : a) {
    const auto it = b.find(name);
    if (it == b.end()) return name + " only in the first tree";
    if (it->second != bytes) return name + " differs";
  }
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) return name + " only in the second tree";
  return "";
}

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// A copy of the shipped content in a folder of the test's own, so that sources can be edited.
class DataBuild : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    root_ = fs::path(::testing::TempDir()) / ("databuild_" + test);
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(ORBANE_CONTENT_DIR, Content(), fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Content() const { return root_ / "content"; }
  fs::path Out() const { return root_ / "tree"; }
  DataBuildOptions Tracked() const {
    DataBuildOptions o;
    o.jobs = 4;
    o.manifests = root_ / "manifests";
    o.builderIdentity = "this test's builder";
    return o;
  }

  fs::path root_;
};

TEST_F(DataBuild, FourWorkersWriteTheSameTreeAsOne) {
  DataBuildOptions serial;
  serial.jobs = 1;
  BuildGameData(Content(), root_ / "serial", serial);
  EXPECT_EQ(BuildGameData(Content(), Out(), Tracked()).size(), 13u);
  const std::map<std::string, std::string> parallel = Tree(Out());
  EXPECT_GT(parallel.size(), 200u);
  EXPECT_EQ(FirstDifference(Tree(root_ / "serial"), parallel), "");
}

// Each step changes something, builds again, and names the groups that must have been rebuilt; the
// tree must then be the first build's, but for the files the step names.
TEST_F(DataBuild, RebuildsOnlyTheGroupsThatChangedSourcesOrMissingFilesTouch) {
  BuildGameData(Content(), Out(), Tracked());
  const std::map<std::string, std::string> first = Tree(Out());
  using Groups = std::vector<std::string>;
  const fs::path radio = Content() / "radio" / "rw1.txt";
  const std::string radioText = FileText(radio);
  const fs::path talk = Content() / "missions" / "texts" / "Mission12.tlk";
  const std::string talkText = FileText(talk);
  const fs::path pilots = Content() / "data" / "Pilots.txt";
  const std::string pilotsText = FileText(pilots);
  struct Step {
    const char* what;
    std::function<void()> change;
    Groups rebuilt;  // empty with fails: the build throws
    // How the tree then differs from the first build: files with other bytes, or removed ("").
    std::map<std::string, std::string> differs;
    bool fails = false;
  };
  const Step steps[] = {
      {"nothing changed", [] {}, {}, {}},
      {"a radio station edited", [&] { WriteText(radio, "Zprávy|News\n"); }, {"texts"},
       {{"DATA/rw1.erd", "Zpr\xE1vy|News\r\n"}}},
      {"the edit undone", [&] { WriteText(radio, radioText); }, {"texts"}, {}},
      {"a sound deleted from the tree", [&] { fs::remove(Out() / "SOUNDS" / "DoZeme.wav"); }, {"sounds"}, {}},
      {"a file changed by hand", [&] { WriteText(Out() / "DATA" / "Controls.dat", "x"); }, {"pilots and controls"},
       {}},
      {"a radio station removed: its file goes", [&] { fs::remove(radio); }, {"texts"}, {{"DATA/rw1.erd", ""}}},
      {"and put back", [&] { WriteText(radio, radioText); }, {"texts"}, {}},
      {"a talk file edited: the missions themselves stay", [&] { WriteText(talk, "abHello|Ahoj\n"); },
       {"mission texts"}, {{"MISSIONS/Mission12.tlk", "abHello|Ahoj\r\n"}}},
      {"and undone", [&] { WriteText(talk, talkText); }, {"mission texts"}, {}},
      {"a source the build refuses", [&] { WriteText(pilots, "\xFF not UTF-8\n"); }, {}, {}, true},
      {"mended: the failed group is built again", [&] { WriteText(pilots, pilotsText); }, {"pilots and controls"},
       {}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    if (step.fails) {
      EXPECT_THROW(BuildGameData(Content(), Out(), Tracked()), GameError);
      continue;
    }
    EXPECT_EQ(BuildGameData(Content(), Out(), Tracked()), step.rebuilt);
    std::map<std::string, std::string> expected = first;
    for (const auto& [file, bytes] : step.differs) {
      if (bytes.empty()) {
        expected.erase(file);
      } else {
        expected[file] = bytes;
      }
    }
    EXPECT_EQ(FirstDifference(expected, Tree(Out())), "");
  }
}

}  // namespace
}  // namespace orbane
