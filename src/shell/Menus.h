#pragma once
// The front-end menu screen: one list of items built at start-up, the software pointer that works
// it, and the actions its buttons, lists and fields run.
#include <cstdint>
#include <string>
#include <string_view>

#include "entities/Records.h"

namespace orbane {

class Game;

// Bits of TOvl::ItemFlags.
namespace item_flag {
constexpr uint8_t kEnabled = 1;
constexpr uint8_t kVisible = 2;
constexpr uint8_t kChecked = 4;
constexpr uint8_t kOpen = 8;  // pressed, or open for typing
constexpr uint8_t kControlsPage = 16;
constexpr uint8_t kSettingsPage = 32;
}  // namespace item_flag

// Ids of the items the code refers to (the id is usually the action as well).
namespace menu_id {
constexpr int kFly = 1;  // also "continue" while a mission is suspended
constexpr int kExit = 2;
constexpr int kNameField = 4;
constexpr int kCredits = 6;
constexpr int kJoystick = 7;
constexpr int kDiary = 8;      // the button that switches to the diary
constexpr int kBriefing = 9;   // the button that switches to the briefing
constexpr int kControls = 10;  // the button that opens the controls page (the settings page is shown)
constexpr int kSettings = 11;  // the button that opens the settings page
constexpr int kTextBriefing = 12;
constexpr int kTextDiary = 13;
constexpr int kPilotList = 18;
constexpr int kMissionList = 21;
constexpr int kResolutionList = 39;
constexpr int kMusicVolume = 44;
constexpr int kEffectsVolume = 47;
constexpr int kSpeedList = 50;
constexpr int kYes = 54;
constexpr int kNo = 55;
constexpr int kLanguage = 58;
constexpr int kDelete = 59;
constexpr int kDeleteYes = 60;
constexpr int kDeleteNo = 61;
constexpr int kScrollBarLeft = 62;
constexpr int kScrollBarRight = 63;
constexpr int kInertia = 66;
}  // namespace menu_id

struct MenusState {
  uint32_t CreditsTick = 0;   // when the credits last moved on by a row
  int CreditsLineCount = 0;   // rows of the credits proper, before the closing text
  float HeliPhase = 0;        // the flying helicopter's way along its path, in 20 ms steps
  int HeliRow = -1;           // the mission row whose helicopter pictures are loaded (-1: none yet)
  std::string LastError;      // the last file problem the menus reported, for the record
};

// Creates every item from the bindings, the pilots and the settings already read, scales the
// rectangles to the drawing surface and fills the pilot and mission lists.
void BuildMenus(Game& game);
// Start-up's last menu step: the briefing is read, then the view switches to the diary.
void OpenMenusText(Game& game);

void DrawMenuItems(Game& game);
// The menu background and the dimmed logo, as the menus and the awards screen show them.
void DrawMenuBackground(Game& game);
// The helicopter of the selected mission crossing the screen.
void DrawMenuHelicopter(Game& game);

// Runs the action of a menu item as a click on it would (after the click's own row selection).
// Returns false when the frame must end at once (the game is closing).
bool RunMenuAction(Game& game, SOvl& item);
// Carries out a completed click at the pointer's position. Returns false when the frame must end
// at once (the game is closing).
bool CompleteMenuClick(Game& game);

// The menu sides of leaving a mission for the menus and of closing it.
void ShowSuspendedMenu(Game& game);
void ShowNormalMenu(Game& game);

// The name field and the credits' "*" key, from the form's key handlers.
void MenusKeyPress(Game& game, uint8_t character);
void MenusKeyDown(Game& game, int scanCode);
// Whether a key binding field is waiting for a key (the Pause key must then not leave the menus).
bool KeyCaptureOpen(const Game& game);
// A pilot name is being typed.
bool NameEntryOpen(const Game& game);

// The row height of every list: the main font's height of "jX" at the menus' scale.
int MenuLineHeight(const Game& game);
// SelectPlayerHelicopter for the selected mission. Reading the four pictures is most of the cost
// of a text reload, so unless forced they are read only when the row has changed.
void SelectMenuHelicopter(Game& game, bool force = false);
// The selected mission (the mission list's selected row), 0 when the list is empty.
int SelectedMission(const Game& game);
// The centre of the item with this id in screen pixels; false when there is none.
bool MenuItemCentre(const Game& game, int id, int& x, int& y);

// Reports a file problem where the player sees it: the message replaces the text area's rows.
void ReportMenuError(Game& game, const std::string& message);

}  // namespace orbane
