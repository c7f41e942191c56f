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

// The shipped content, built once one group after the other without manifests (the reference) and
// once with four workers and manifests (the tree the incremental cases work on).
class DataBuild : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root_ = new fs::path(fs::path(::testing::TempDir()) / "databuild_incremental");
    fs::remove_all(*root_);
    fs::create_directories(*root_);
    fs::copy(ORBANE_CONTENT_DIR, Content(), fs::copy_options::recursive);
    DataBuildOptions serial;
    serial.jobs = 1;
    BuildGameData(Content(), *root_ / "serial", serial);
    serialTree_ = new std::map<std::string, std::string>(Tree(*root_ / "serial"));
    builtFirst_ = new std::vector<std::string>(BuildGameData(Content(), Out(), Tracked()));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    delete serialTree_;
    delete builtFirst_;
  }
  static fs::path Content() { return *root_ / "content"; }
  static fs::path Out() { return *root_ / "parallel"; }
  static DataBuildOptions Tracked() {
    DataBuildOptions o;
    o.jobs = 4;
    o.manifests = *root_ / "manifests";
    o.builderIdentity = "this test's builder";
    return o;
  }

  static fs::path* root_;
  static std::map<std::string, std::string>* serialTree_;
  static std::vector<std::string>* builtFirst_;
};

fs::path* DataBuild::root_ = nullptr;
std::map<std::string, std::string>* DataBuild::serialTree_ = nullptr;
std::vector<std::string>* DataBuild::builtFirst_ = nullptr;

TEST_F(DataBuild, FourWorkersWriteTheSameTreeAsOne) {
  EXPECT_EQ(builtFirst_->size(), 13u);
  const std::map<std::string, std::string> parallel = Tree(Out());
  EXPECT_GT(parallel.size(), 200u);
  EXPECT_EQ(FirstDifference(*serialTree_, parallel), "");
}

TEST_F(DataBuild, RebuildsOnlyTheGroupsThatChangedSourcesOrMissingFilesTouch) {
  using Groups = std::vector<std::string>;
  const fs::path radio = Content() / "radio" / "rw1.txt";
  const std::string radioText = FileText(radio);
  const fs::path talk = Content() / "missions" / "texts" / "Mission12.tlk";
  const std::string talkText = FileText(talk);
  struct Step {
    const char* what;
    std::function<void()> change;
    Groups rebuilt;
    // How the tree then differs from the serial build: files with other bytes, or removed ("").
    std::map<std::string, std::string> differs;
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
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(BuildGameData(Content(), Out(), Tracked()), step.rebuilt);
    std::map<std::string, std::string> expected = *serialTree_;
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

TEST_F(DataBuild, AGroupThatFailsIsBuiltAgainOnceItsSourceIsMended) {
  const fs::path pilots = Content() / "data" / "Pilots.txt";
  const std::string good = FileText(pilots);
  WriteText(pilots, "\xFF not UTF-8\n");
  EXPECT_THROW(BuildGameData(Content(), Out(), Tracked()), GameError);
  WriteText(pilots, good);
  EXPECT_EQ(BuildGameData(Content(), Out(), Tracked()), std::vector<std::string>{"pilots and controls"});
  EXPECT_EQ(FirstDifference(*serialTree_, Tree(Out())), "");
}

}  // namespace
}  // namespace orbane
