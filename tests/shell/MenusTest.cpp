// The front-end menus driven the way a player drives them: the pointer, clicks that complete when
// the pointer's square has shrunk, the keyboard for names and key bindings.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "pilot/BuildPaths.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "shell/Briefings.h"
#include "shell/Menus.h"
#include "shell/Pointer.h"
#include "shell/Screens.h"
#include "shell/TestGame.h"
#include "world/TerrainDraw.h"

namespace orbane {
namespace {
namespace fs = std::filesystem;

// Small text files in the shipped formats, bilingual throughout.
void WriteTexts(const testing::TempDir& dir) {
  dir.WriteLines("DATA\\Briefings.dat", {Utf8ToCp1250("One|Jedna"), "First para.|Prvni odstavec.", "",
                                         "Two|Dva", "Second para.|Druhy odstavec.", ""});
  dir.WriteLines("DATA\\Diary.dat", {"Day one.|Den jedna.", "", "Day two.|Den dva.", "", "Day three.|Den tri.", ""});
  std::vector<std::string> credits = {"CREDITS|AUTORI"};
  for (int i = 1; i < 20; ++i) credits.push_back("Name " + std::to_string(i));
  dir.WriteLines("DATA\\Credits.dat", credits);
  dir.WriteLines("DATA\\ft.dat", {"The end.|Konec."});
}

class MenusTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& pilots = {"bFirst", "aSecond"}, bool withFont = true) {
    testing::WriteMinimalTree(dir);
    WriteTexts(dir);
    dir.WriteLines("DATA\\Pilots.dat", pilots);
    if (!settings.empty()) dir.WriteLines("DATA\\Settings.dat", settings);
    if (!missing.empty()) fs::remove(dir.path() / "DATA" / missing);
    if (withFont) {
      fs::create_directories(dir.path() / "GRAPHICS");
      fs::copy_file(fs::path(ORBANE_GAME_DIR) / "GRAPHICS" / "OrbaneFont.fnt", dir.path() / "GRAPHICS" / "OrbaneFont.fnt",
                    fs::copy_options::overwrite_existing);
    }
    t = std::make_unique<testing::TestGame>(dir.path());
    StartUp(g());
    g().shell.GameState = kStateMenus;
    g().shell.MenuEntryTick = 0;
    t->Frame(600);  // past the menus' half-second wait for input
  }
  Game& g() { return *t->game; }
  SOvl& Item(int id) {
    SOvl* item = FindMenuItem(g().world, id);
    if (item == nullptr) throw std::runtime_error("no menu item " + std::to_string(id));
    return *item;
  }
  bool Visible(int id) { return (Item(id).ItemFlags & item_flag::kVisible) != 0; }
  // A click on the item's centre (or dy pixels below it), carried through to its completion.
  void Click(int id, int dy = 0) {
    t->input.Apply(ScriptAction::Point(id));
    t->Frame();
    if (dy != 0) {
      g().shell.Pointer.y += dy;
      g().shell.Pointer.ty += dy;
    }
    t->input.Apply(ScriptAction::Press(1));
    for (int i = 0; i < 60 && (i == 0 || g().shell.Pointer.clicking); ++i) {
      t->Frame();
      if (i == 1) t->input.Apply(ScriptAction::Release(1));
    }
    if (g().shell.GameState == kStateMenus) t->Frame();
  }
  // A click on row `row` of a list (1-based among the visible rows).
  void ClickRow(int id, int row) {
    const SOvl& list = Item(id);
    const int centre = (list.Top + list.Bottom) / 2;
    Click(id, list.Top + 5 + (row - 1) * MenuLineHeight(g()) + 2 - centre);
  }
  void Key(int scanCode) {
    t->input.PressKey(scanCode);
    t->Frame();
    t->input.ReleaseKey(scanCode);
    t->Frame();
  }
  std::vector<std::string> Rows(int id) { return Item(id).Options; }

  testing::TempDir dir;
  std::vector<std::string> settings;  // replaces the minimal tree's settings when not empty
  std::string missing;                // a text file of DATA left out
  std::unique_ptr<testing::TestGame> t;
};

TEST_F(MenusTest, StartUpBuildsTheScaledItemsAndOpensOnTheDiary) {
  settings = {"1", "1024", "768", "32", "1", "5", "3", "1"};
  Start();
  // Scaled once from 800 x 600: the fly button (580,352,760,382).
  const SOvl& fly = Item(menu_id::kFly);
  EXPECT_EQ(fly.Left, 580 * 1024 / 800);
  EXPECT_EQ(fly.Bottom, 382 * 768 / 600);
  // The start-up renames: diary shown, with a button to the briefing.
  for (int id : {menu_id::kBriefing, menu_id::kTextDiary, 16, 17}) EXPECT_NE(FindMenuItem(g().world, id), nullptr) << id;
  for (int id : {menu_id::kDiary, menu_id::kTextBriefing, 14, 15}) EXPECT_EQ(FindMenuItem(g().world, id), nullptr) << id;
  EXPECT_EQ(Cp1250ToUtf8(Item(menu_id::kBriefing).Caption), "BRIEFING|ZADÁNÍ MISE");
  // Key fields carry the bindings; sliders and lists their settings.
  EXPECT_EQ(Item(26).ItemIndex, g().controls.KeyForward);
  EXPECT_EQ(Item(35).ItemIndex, g().controls.KeyBandDown);
  EXPECT_EQ(Item(menu_id::kMusicVolume).ItemIndex, 5);
  EXPECT_EQ(Item(menu_id::kSpeedList).ItemIndex, 3);
  EXPECT_EQ(Rows(menu_id::kPilotList), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(Item(menu_id::kNameField).Caption, "First");
  // The first pilot has two missions: the second is selected.
  EXPECT_EQ(Rows(menu_id::kMissionList).size(), 2u);
  EXPECT_EQ(SelectedMission(g()), 2);
  EXPECT_FALSE(Visible(menu_id::kYes));
  EXPECT_FALSE(Visible(menu_id::kResolutionList));
}

TEST_F(MenusTest, ClickCompletesWhenThePointerHasShrunkAtItsPositionThen) {
  Start();
  t->input.Apply(ScriptAction::Point(menu_id::kSettings));
  t->Frame();
  t->input.Apply(ScriptAction::Press(1));
  t->Frame();  // the press is seen: pressed, not yet carried out
  EXPECT_TRUE(g().shell.Pointer.clicking);
  EXPECT_TRUE(Item(menu_id::kSettings).ItemFlags & item_flag::kOpen);
  t->input.Apply(ScriptAction::Release(1));
  int frames = 0;
  while (g().shell.Pointer.clicking && frames < 20) {
    t->Frame();
    ++frames;
  }
  // 20 / 2.5 = 8 frames of 20 ms: about 160 ms.
  EXPECT_EQ(frames, 8);
  EXPECT_NE(FindMenuItem(g().world, menu_id::kControls), nullptr);
  EXPECT_FALSE(Item(menu_id::kControls).ItemFlags & item_flag::kOpen);
}

TEST_F(MenusTest, PagesAndSettingsRows) {
  Start();
  Click(menu_id::kSettings);
  EXPECT_EQ(Cp1250ToUtf8(Item(menu_id::kControls).Caption), "Controls|Ovládání");
  EXPECT_TRUE(Visible(menu_id::kResolutionList));
  EXPECT_FALSE(Visible(26));
  EXPECT_EQ(Item(menu_id::kResolutionList).ItemIndex, 4);  // 800 x 600 at 32 bits

  struct Case {
    int click;
    int row;  // for a list: the row clicked; else 0
    int id;   // item whose value is checked
    int value;
  };
  const Case cases[] = {
      {46, 0, menu_id::kMusicVolume, 6},   {45, 0, menu_id::kMusicVolume, 5},
      {menu_id::kMusicVolume, 10, menu_id::kMusicVolume, 10},
      {48, 0, menu_id::kEffectsVolume, 1},  // not above the top
      {49, 0, menu_id::kEffectsVolume, 2},  {68, 0, menu_id::kInertia, 5},
      {menu_id::kSpeedList, 1, menu_id::kSpeedList, 1},
  };
  for (const Case& c : cases) {
    if (c.row) ClickRow(c.click, c.row);
    else Click(c.click);
    EXPECT_EQ(Item(c.id).ItemIndex, c.value) << "click " << c.click;
  }
  EXPECT_EQ(g().settings.MusicVolumeRow, 10);
  EXPECT_EQ(g().settings.EffectsVolumeRow, 2);
  EXPECT_EQ(g().controls.InertiaSetting, 5);
  EXPECT_EQ(g().settings.GameSpeed, 1);
  EXPECT_NE(std::find(g().audio.PlayLog.begin(), g().audio.PlayLog.end(), "NastreleniKoliku"), g().audio.PlayLog.end());

  // The language button saves at once, with the unsaved changes of the moment.
  Click(menu_id::kLanguage);
  EXPECT_EQ(g().settings.Language, 2);
  EXPECT_EQ(ReadTextLines(dir.path() / "DATA" / "Settings.dat"),
            (std::vector<std::string>{"1", "800", "600", "32", "2", "10", "1", "2"}));
  // and the diary is read again in Czech.
  EXPECT_EQ(Rows(menu_id::kTextDiary)[0], "  Den jedna.");

  Click(menu_id::kControls);
  EXPECT_TRUE(Visible(26));
  EXPECT_FALSE(Visible(menu_id::kResolutionList));
}

TEST_F(MenusTest, GlacierSpeedMovesThePointerAtAQuarter) {
  Start();
  const int x = g().shell.Pointer.x;
  g().settings.GameSpeed = 3;
  t->input.MoveMouse(40, 0);
  t->Frame();
  EXPECT_EQ(g().shell.Pointer.x, x + 48);
  g().settings.GameSpeed = 1;
  t->input.MoveMouse(40, 0);
  t->Frame();
  EXPECT_EQ(g().shell.Pointer.x, x + 48 + 12);
}

TEST_F(MenusTest, ExitAsksAndOnlyYesOrNoAnswer) {
  Start();
  Click(menu_id::kExit);
  EXPECT_FALSE(Visible(menu_id::kExit));
  ASSERT_TRUE(Visible(menu_id::kYes));
  EXPECT_EQ(Item(menu_id::kYes).Action, 56);
  Click(menu_id::kCredits);  // anywhere else: the question stays
  EXPECT_TRUE(Visible(menu_id::kYes));
  Click(menu_id::kNo);
  EXPECT_TRUE(Visible(menu_id::kExit));
  EXPECT_FALSE(Visible(menu_id::kYes));
  Click(menu_id::kExit);
  Click(menu_id::kYes);
  EXPECT_TRUE(g().shell.Terminating);
}

TEST_F(MenusTest, PilotsThroughTheMenus) {
  Start();
  // A new pilot: named through the open name field.
  Click(43);
  ASSERT_EQ(Rows(menu_id::kPilotList).size(), 3u);
  EXPECT_EQ(g().pilots.Current, 2);
  EXPECT_TRUE(Item(menu_id::kNameField).ItemFlags & item_flag::kOpen);
  EXPECT_EQ(Rows(menu_id::kMissionList).size(), 1u);
  for (int i = 0; i < 10; ++i) MenusKeyPress(g(), 8);  // Backspace empties the field
  t->input.TypeText("Ann|");  // "|" is no name character
  t->Frame();
  EXPECT_EQ(Item(menu_id::kNameField).Caption, "Ann");
  t->input.PressKey(key::kEnter);
  t->Frame();
  t->input.ReleaseKey(key::kEnter);
  EXPECT_EQ(Rows(menu_id::kPilotList)[2], "Ann");
  EXPECT_EQ(g().pilots.PilotLines[2], "aAnn");
  EXPECT_FALSE(Item(menu_id::kNameField).ItemFlags & item_flag::kOpen);

  // Escape closes the field without storing; the typed text stays in it. While it is open, Pause
  // is not a way out to the awards screen.
  Click(menu_id::kNameField);
  Key(key::kPause);
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  t->input.TypeText("x");
  t->Frame();
  t->input.PressKey(key::kEscape);
  t->Frame();
  t->input.ReleaseKey(key::kEscape);
  EXPECT_EQ(Item(menu_id::kNameField).Caption, "Annx");
  EXPECT_EQ(g().pilots.PilotLines[2], "aAnn");

  // Selecting the first pilot by his row.
  ClickRow(menu_id::kPilotList, 1);
  EXPECT_EQ(g().pilots.Current, 0);
  EXPECT_EQ(Item(menu_id::kNameField).Caption, "First");
  EXPECT_EQ(Rows(menu_id::kMissionList).size(), 2u);

  // Deleting him asks first; yes removes him.
  Click(menu_id::kDelete);
  EXPECT_TRUE(Visible(menu_id::kDeleteYes));
  Click(menu_id::kDeleteYes);
  EXPECT_EQ(PilotNames(g().pilots), (std::vector<std::string>{"Second", "Ann"}));
  EXPECT_EQ(Item(menu_id::kNameField).Caption, "Second");
  EXPECT_TRUE(Visible(menu_id::kDelete));
  EXPECT_FALSE(Visible(menu_id::kDeleteYes));
}

TEST_F(MenusTest, FailedSavesSayWhyOnceKeepTheOldFilesAndPlayGoesOn) {
  Start();
  const std::vector<std::string> settingsBefore = ReadTextLines(dir.path() / "DATA" / "Settings.dat");
  // A directory where the temporary files would go stands for a full disk or a read-only
  // directory (which the test cannot make when it runs as root).
  for (const char* blocked : {"Settings.dat.tmp", "First.etr.tmp"}) fs::create_directories(dir.path() / "DATA" / blocked);
  Click(menu_id::kSettings);  // the language button is on the settings page
  struct Case {
    int click;
    const char* file;
  };
  for (const Case& c : {Case{menu_id::kLanguage, "Settings.dat"}, Case{43, "First.etr"}}) {
    g().menus.LastError.clear();
    Click(c.click);
    EXPECT_EQ(g().shell.GameState, kStateMenus);
    const std::string& e = g().menus.LastError;
    EXPECT_EQ(e.find("cannot save "), 0u) << e;
    EXPECT_NE(e.find(c.file), std::string::npos) << e;
  }
  EXPECT_EQ(ReadTextLines(dir.path() / "DATA" / "Settings.dat"), settingsBefore);
  // No new pilot without the current one's record saved: the name field stays closed.
  EXPECT_EQ(Rows(menu_id::kPilotList).size(), 2u);
  EXPECT_FALSE(Item(menu_id::kNameField).ItemFlags & item_flag::kOpen);
  // Once the directory takes files again, the same buttons work.
  fs::remove(dir.path() / "DATA" / "First.etr.tmp");
  Click(43);
  EXPECT_EQ(Rows(menu_id::kPilotList).size(), 3u);
}

TEST_F(MenusTest, NoDeleteQuestionWithASinglePilot) {
  Start({"cOnly"});
  Click(menu_id::kDelete);
  EXPECT_TRUE(Visible(menu_id::kDelete));
  EXPECT_FALSE(Visible(menu_id::kDeleteYes));
  EXPECT_EQ(g().pilots.PilotLines.size(), 1u);
}

TEST_F(MenusTest, KeyCaptureBindsTheKeyOrKeepsItOnEscape) {
  Start();
  Click(26);
  ASSERT_TRUE(Item(26).ItemFlags & item_flag::kOpen);
  Key(0x11);  // W
  EXPECT_EQ(g().controls.KeyForward, 0x11);
  EXPECT_EQ(Item(26).ItemIndex, 0x11);
  EXPECT_FALSE(Item(26).ItemFlags & item_flag::kOpen);

  // Pause binds like any other key and does not leave for the awards screen.
  Click(27);
  t->input.Schedule(t->frame + 1, ScriptAction::Down(key::kPause));
  t->Frame();
  t->input.ReleaseKey(key::kPause);
  EXPECT_EQ(g().controls.KeyBackward, key::kPause);
  EXPECT_EQ(g().shell.GameState, kStateMenus);

  Click(24);
  const uint8_t before = g().controls.KeyTailLeft;
  Key(key::kEscape);
  EXPECT_EQ(g().controls.KeyTailLeft, before);
  EXPECT_FALSE(Item(24).ItemFlags & item_flag::kOpen);
}

TEST_F(MenusTest, TextViewsScrollAndSwitch) {
  Start({"dFour"});  // four missions, three diary sections in the file
  // The diary: sections up to the pilot's progress, then the separator.
  const std::vector<std::string> diary = Rows(menu_id::kTextDiary);
  ASSERT_GE(diary.size(), 4u);
  EXPECT_EQ(diary[0], "  Day one.");
  EXPECT_EQ(diary.back(), "  " + kSeparatorLine);
  // To the briefing of the selected (fourth) mission: past the file's end, an empty heading.
  Click(menu_id::kBriefing);
  EXPECT_EQ(Rows(menu_id::kTextBriefing)[0], "");
  ClickRow(menu_id::kMissionList, 2);
  EXPECT_EQ(SelectedMission(g()), 2);
  EXPECT_EQ(Rows(menu_id::kTextBriefing),
            (std::vector<std::string>{"Two", "", "  Second para.", " "}));
  // Scroll bars: row 9 of 9 puts the list at its last page.
  Click(65);
  EXPECT_EQ(Item(menu_id::kScrollBarLeft).ItemIndex, 2);
  EXPECT_EQ(Item(menu_id::kScrollBarRight).ItemIndex, 2);
}

TEST_F(MenusTest, CreditsScrollAndStarSkips) {
  Start();
  Click(menu_id::kCredits);
  SOvl& list = Item(menu_id::kTextDiary);
  EXPECT_EQ(Item(menu_id::kCredits).ItemIndex, 1);
  EXPECT_EQ(list.Options[0], "CREDITS");
  EXPECT_EQ(list.Align, 2);
  // After the credits come the closing text, an empty paragraph and the separator.
  EXPECT_EQ(list.Options[20], "  The end.");
  EXPECT_EQ(list.Options.back(), "  " + kSeparatorLine);
  const uint16_t top = list.TopIndex;
  for (int i = 0; i < 40; ++i) t->Frame();  // 800 ms: one period of 750 ms has passed
  EXPECT_GT(list.TopIndex, top);
  t->input.TypeText("*");
  t->Frame();
  EXPECT_EQ(list.TopIndex, 20);
  Click(menu_id::kCredits);
  EXPECT_EQ(Item(menu_id::kCredits).ItemIndex, 0);
  EXPECT_EQ(list.Options[0], "  Day one.");
}

// Only a new pilot and the language switch leave running credits alone; choosing a pilot, deleting
// one or choosing a mission in the briefing brings the text page back.
TEST_F(MenusTest, PilotAndMissionChoicesEndRunningCredits) {
  Start();
  const auto creditsOn = [&] {
    Click(menu_id::kCredits);
    ASSERT_EQ(Item(menu_id::kCredits).ItemIndex, 1);
    ASSERT_EQ(TextList(g())->Options[0], "CREDITS");
  };
  ASSERT_NO_FATAL_FAILURE(creditsOn());
  ClickRow(menu_id::kPilotList, 2);
  EXPECT_EQ(Item(menu_id::kCredits).ItemIndex, 0) << "pilot chosen";
  EXPECT_EQ(Rows(menu_id::kTextDiary)[0], "  Day one.");

  Click(menu_id::kBriefing);
  ASSERT_NO_FATAL_FAILURE(creditsOn());
  ClickRow(menu_id::kMissionList, 1);
  EXPECT_EQ(Item(menu_id::kCredits).ItemIndex, 0) << "mission chosen";
  EXPECT_EQ(Rows(menu_id::kTextBriefing)[0], "One");

  ASSERT_NO_FATAL_FAILURE(creditsOn());
  Click(menu_id::kDelete);
  Click(menu_id::kDeleteYes);
  EXPECT_EQ(Rows(menu_id::kPilotList).size(), 1u);
  EXPECT_EQ(Item(menu_id::kCredits).ItemIndex, 0) << "pilot deleted";
  EXPECT_EQ(Rows(menu_id::kTextBriefing)[0], "Two");  // the first pilot's newest mission
}

// A row scrolling out at the top is cut at the list's edge, so the credits move smoothly.
TEST_F(MenusTest, CreditsRowsAreClippedToTheListAsTheyScroll) {
  Start();
  Click(menu_id::kCredits);
  SOvl& list = Item(menu_id::kTextDiary);
  list.Extra = 7;  // part of the way on to the next row
  t->recorder.calls.clear();
  DrawMenuItems(g());
  const std::vector<DrawCall>& calls = t->recorder.calls;
  const auto clip = std::find_if(calls.begin(), calls.end(), [](const DrawCall& c) { return c.op == DrawOp::kSetClip; });
  ASSERT_NE(clip, calls.end());
  EXPECT_EQ(clip->x, list.Left);
  EXPECT_EQ(clip->y, list.Top);
  EXPECT_EQ(clip->x2, list.Right - list.Left);
  EXPECT_EQ(clip->y2, list.Bottom - list.Top);
  const auto unclip = std::find_if(clip, calls.end(), [](const DrawCall& c) { return c.op == DrawOp::kClearClip; });
  ASSERT_NE(unclip, calls.end());
  std::vector<std::string> rows;
  for (auto c = clip; c != unclip; ++c)
    if (c->op == DrawOp::kDrawText) rows.push_back(c->text);  // each row with its shadow
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front(), "CREDITS") << "the row leaving at the top is drawn";
  // Down to the row that is only partly in at the bottom.
  EXPECT_GT(static_cast<int>(rows.size()) / 2, VisibleRows(g(), list));
}

TEST(Pointer, DrawsTwoSquareOutlinesOfTheClickRadiusAroundTheTrail) {
  NullBackend backend;
  DrawRecorder recorder;
  DrawSurface surface{backend};
  surface.Initialize(800, 600, 32);
  surface.SetRecorder(&recorder);
  for (float r : {20.0f, 7.0f}) {
    recorder.calls.clear();
    PointerState p;
    p.x = p.tx = 300;
    p.y = p.ty = 200;
    p.r = r;
    DrawPointer(surface, p, 0);
    int squares = 0;
    for (const DrawCall& c : recorder.calls) {
      if (c.op != DrawOp::kFrameRect) continue;
      ++squares;
      EXPECT_EQ(c.x2, static_cast<int>(r));
      EXPECT_EQ(c.y2, static_cast<int>(r));
      EXPECT_NEAR(c.x + c.x2 / 2.0, 300, 1.5);
      EXPECT_NEAR(c.y + c.y2 / 2.0, 200, 1.5);
    }
    EXPECT_EQ(squares, 2) << r;
  }
}

// The briefing and the diary show the selected mission's helicopter, also over a cheat's helicopter
// in a suspended mission.
TEST_F(MenusTest, TextViewsBringBackTheMissionsHelicopter) {
  fs::create_directories(dir.path() / "GRAPHICS");
  fs::copy_file(fs::path(ORBANE_GAME_DIR) / "GRAPHICS" / "Objects1.vtd", dir.path() / "GRAPHICS" / "Objects1.vtd");
  Start();
  const PlayerPictures& pictures = g().player.pictures;
  ASSERT_TRUE(pictures.body.loaded);
  ASSERT_EQ(pictures.PlayerHeliType, 1);
  g().mission.MissionNumber = 2;
  g().mission.MissionOpen = true;
  LeaveToMenus(g());
  g().shell.MenuEntryTick = 0;
  for (int view : {menu_id::kBriefing, menu_id::kDiary}) {
    SelectPlayerHelicopter(g(), 255);  // the cheat's helicopter
    ASSERT_EQ(pictures.PlayerHeliType, 4);
    Click(view);
    EXPECT_EQ(pictures.PlayerHeliType, 1) << view;
    EXPECT_TRUE(pictures.body.loaded);
  }
}

TEST_F(MenusTest, MissingTextFilesGiveOneMessageNamingTheFile) {
  struct Case {
    const char* file;
    int click;  // 0: the message is there from start-up
  };
  const Case cases[] = {{"Diary.dat", 0}, {"Briefings.dat", menu_id::kBriefing}, {"Credits.dat", menu_id::kCredits},
                        {"ft.dat", menu_id::kCredits}};
  for (const Case& c : cases) {
    t.reset();
    missing = c.file;
    Start();
    if (c.click) Click(c.click);
    EXPECT_NE(g().menus.LastError.find(c.file), std::string::npos) << c.file << ": " << g().menus.LastError;
    const SOvl* list = TextList(g());
    ASSERT_NE(list, nullptr);
    std::string shown;
    for (const std::string& row : list->Options) shown += row;
    EXPECT_NE(shown.find(c.file), std::string::npos) << c.file;
  }
}

TEST_F(MenusTest, FlyWithoutMissionFilesSaysWhyAndStays) {
  Start();
  Click(menu_id::kFly);
  EXPECT_EQ(g().shell.GameState, kStateMenus);
  EXPECT_NE(g().menus.LastError.find("mission 2 cannot start"), std::string::npos) << g().menus.LastError;
}

TEST_F(MenusTest, SuspendedMenuContinuesOrAborts) {
  Start();
  Click(menu_id::kSettings);  // an open settings page closes when a mission is suspended
  ASSERT_TRUE(Visible(menu_id::kResolutionList));
  g().mission.MissionNumber = 5;
  g().mission.MissionOpen = true;
  LeaveToMenus(g());
  g().shell.MenuEntryTick = 0;
  EXPECT_FALSE(Visible(menu_id::kResolutionList));
  EXPECT_EQ(FindMenuItem(g().world, menu_id::kControls), nullptr);
  EXPECT_EQ(Cp1250ToUtf8(Item(menu_id::kSettings).Caption), "Settings / Nastavení|Nastavení / Settings");
  EXPECT_EQ(Cp1250ToUtf8(Item(menu_id::kFly).Caption), "C O N T I N U E|P O K R A Č O V A T");
  EXPECT_EQ(Item(menu_id::kExit).Action, 53);
  EXPECT_FALSE(Item(menu_id::kPilotList).ItemFlags & item_flag::kEnabled);
  EXPECT_FALSE(Item(menu_id::kDelete).ItemFlags & item_flag::kEnabled);
  Click(menu_id::kFly);
  EXPECT_EQ(g().shell.GameState, kStateMission);
  EXPECT_EQ(g().music.Style, kMusicStyleGame);

  LeaveToMenus(g());
  g().shell.MenuEntryTick = 0;
  Click(menu_id::kExit);
  EXPECT_EQ(Item(menu_id::kYes).Action, 54);
  Click(menu_id::kYes);
  EXPECT_FALSE(g().mission.MissionOpen);
  EXPECT_EQ(Item(menu_id::kFly).Action, 1);
  EXPECT_EQ(Cp1250ToUtf8(Item(menu_id::kExit).Caption), "EXIT|KONEC");
  EXPECT_TRUE(Visible(menu_id::kExit));
  EXPECT_TRUE(Item(menu_id::kPilotList).ItemFlags & item_flag::kEnabled);
}

TEST_F(MenusTest, AwardsScreenShowsOnlyHeldAwards) {
  Start();
  g().shell.GameState = kStateAwards;
  const auto texts = [&] {
    std::vector<std::string> out;
    for (const DrawCall& c : t->recorder.calls)
      if (c.op == DrawOp::kDrawText) out.push_back(c.text);
    return out;
  };
  t->Frame();
  // The heading (with its shadow) only.
  for (const std::string& s : texts()) EXPECT_EQ(s, "AWARDS:");
  g().pilots.EarnedAwards[1] = 1;  // award 2
  g().shell.Pointer.y = g().shell.Pointer.ty = 16 * 1 + 47 + 2;  // row 1: not held
  g().gfx.ui.awards.loaded = true;
  t->Frame();
  bool second = false;
  for (const DrawCall& c : t->recorder.calls) {
    if (c.op == DrawOp::kDrawText && c.text == "Second award") second = true;
    EXPECT_NE(c.op, DrawOp::kDrawImage);
    if (c.op == DrawOp::kDrawText && c.text == "Second award") {
      EXPECT_NE(c.color & 0xFFFFFF, 0xFFCCCCu);
    }
  }
  EXPECT_TRUE(second);
  g().shell.Pointer.y = g().shell.Pointer.ty = 16 * 2 + 47 + 2;
  t->Frame();
  bool picture = false;
  for (const DrawCall& c : t->recorder.calls)
    if (c.op == DrawOp::kDrawImage && c.image == &g().gfx.ui.awards) picture = c.pattern == 1;
  EXPECT_TRUE(picture);
}


TEST_F(MenusTest, WrapParagraphEdgeCases) {
  Start();
  SOvl& list = Item(menu_id::kTextDiary);
  const int limit = list.Right - list.Left - 10;
  const BitmapFont& font = g().fonts.PowerFont1;
  ASSERT_TRUE(font.Loaded());
  // Empty or blank: one row holding one blank.
  for (const char* blank : {"", "   "}) {
    list.Options.clear();
    WrapParagraph(g(), blank, menu_id::kTextDiary);
    EXPECT_EQ(list.Options, std::vector<std::string>{" "});
  }
  // A long paragraph: broken at blanks, the first row indented, no row wider than the list.
  std::string text;
  for (int i = 0; i < 40; ++i) text += (i ? " " : "") + std::string("word") + std::to_string(i);
  list.Options.clear();
  WrapParagraph(g(), text, menu_id::kTextDiary);
  ASSERT_GT(list.Options.size(), 2u);
  std::string joined;
  for (const std::string& row : list.Options) {
    EXPECT_LE(TextWidth(font, row, 1.0f), limit) << row;
    joined += (joined.empty() ? "" : " ") + row;
  }
  EXPECT_EQ(joined, "  " + text);
  // A word wider than the list keeps its own row, whole.
  const std::string huge(200, 'W');
  list.Options.clear();
  WrapParagraph(g(), "a " + huge + " b", menu_id::kTextDiary);
  EXPECT_EQ(list.Options, (std::vector<std::string>{"  a", huge, "b"}));
  // An unknown list takes nothing and does not fail.
  WrapParagraph(g(), "x", 999);
}

TEST_F(MenusTest, DiaryFollowsProgress) {
  std::vector<std::string> diary;
  for (int k = 1; k <= 30; ++k) {
    diary.push_back("Section " + std::to_string(k) + "|Oddil " + std::to_string(k));
    diary.emplace_back("");
  }
  // Progress 1: exactly one section, then the separator.
  Start({"aOne", "JAll"});
  dir.WriteLines("DATA\\Diary.dat", diary);
  ShowDiary(g());
  EXPECT_EQ(Rows(menu_id::kTextDiary), (std::vector<std::string>{"  Section 1", " ", "  " + kSeparatorLine}));
  // All 36 missions: the view turns to the briefing, and the diary stops at 27 sections.
  ClickRow(menu_id::kPilotList, 2);
  EXPECT_EQ(Rows(menu_id::kMissionList).size(), 36u);
  ASSERT_NE(FindMenuItem(g().world, menu_id::kTextBriefing), nullptr);
  Click(menu_id::kDiary);
  int sections = 0;
  for (const std::string& row : Rows(menu_id::kTextDiary)) sections += row.find("Section") != std::string::npos;
  EXPECT_EQ(sections, 27);
  EXPECT_EQ(Rows(menu_id::kTextDiary).back(), "  " + kSeparatorLine);
}

TEST(MenusScript, PointAndClickLinesRoundTrip) {
  const auto actions = ParseInputScript("5 click 1\n6 point 43\n", "test");
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0].action, ScriptAction::Click(1));
  EXPECT_EQ(FormatScriptLine(actions[1]), "6 point 43");
  EXPECT_THROW(ParseInputScript("5 click\n", "test"), GameError);
}

// From the title screen by a key, into the menus, and into mission 1 with the fly button, all from
// a script over the shipped data.
TEST(MenusScript, TitleToMenusToMissionOneByTheFlyButton) {
  testing::TempDir dir;
  for (const char* sub : {"DATA", "GRAPHICS", "MISSIONS"})
    fs::copy(fs::path(ORBANE_GAME_DIR) / sub, dir.path() / sub, fs::copy_options::recursive);
  WriteTextLines(dir.path() / "DATA" / "Pilots.dat", {"aRookie"});
  testing::TestGame t(dir.path());
  Game& g = *t.game;
  StartUp(g);
  t.input = ScriptedInput::FromString("3 down 0x39\n5 up 0x39\n40 click 1\n");
  for (int f = 0; f < 60 && g.shell.GameState != kStateMission; ++f) t.Frame();
  ASSERT_EQ(g.shell.GameState, kStateMission) << g.menus.LastError;
  EXPECT_EQ(g.mission.MissionNumber, 1);
  EXPECT_TRUE(g.shell.Paused);
  // Escape leaves it suspended, and the menus offer to continue.
  t.input.Schedule(t.frame + 1, InputEvent{InputEventKind::kKeyDown, key::kEscape});
  t.Frame();
  EXPECT_EQ(g.shell.GameState, kStateMenus);
  EXPECT_EQ(FindMenuItem(g.world, menu_id::kFly)->Action, 3);
}
}  // namespace
}  // namespace orbane
