/*
 * Builds, draws and drives the shell's menu screen over the SOvl items of g.world.menuItemList,
 * which are found by id and carry all the menu's state. BuildMenus lays every item out on an
 * 800x600 design and scales it to the surface. MenusFrame draws the screen each frame and polls
 * input. A left click marks the items under the pointer kOpen and starts a shrinking pointer ring.
 * When the ring falls below 1, CompleteMenuClick applies each hit item's own change and hands its
 * Action number to RunMenuAction. The suspended and normal menus reuse the same items, swapping
 * captions, actions and enabled flags.
 */
#include "shell/Menus.h"

#include <algorithm>
#include <cmath>

#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "shell/Briefings.h"
#include "shell/FrameLoop.h"
#include "shell/KeyNames.h"
#include "shell/Screens.h"
#include "world/MissionStart.h"
#include "world/TerrainDraw.h"

namespace orbane {

namespace {

using namespace item_flag;

// An item takes a click only when it has both bits; CompleteMenuClick and MenusFrame test for the
// pair.
constexpr uint8_t kShown = kEnabled | kVisible;
constexpr uint8_t kControlsItem = kShown | kControlsPage;
// Settings items lack kVisible, so that page stays hidden until ShowPage turns it on.
constexpr uint8_t kSettingsItem = kEnabled | kSettingsPage;
// TextX pads left and right alignment by 5 pixels and centres any other value.
constexpr uint8_t kAlignLeft = 0, kAlignRight = 1, kAlignCentre = 2;
// The menu font draws this character as an arrow.
const std::string kArrow(1, '\x7F');

// Each caption holds two texts split by "|", picked by settings.Language when drawn.
constexpr char kFlyCaption[] = "F L Y   M I S S I O N|S T A R T   M I S E";
constexpr char kContinueCaption[] = "C O N T I N U E|P O K R A Č O V A T";
constexpr char kExitCaption[] = "EXIT|KONEC";
constexpr char kAbortCaption[] = "ABORT MISSION|ZRUŠIT MISI";
constexpr char kNewPlayer[] = "New player|Nový hráč";

// Text scale against the 800-pixel design width: a 1024-wide surface gives 1.28.
float Scale(const Game& g) { return static_cast<float>(g.platform.surface->Width()) / 800.0f; }

// The id becomes both the item's key and its Action, cut to 8 bits, so a button's id is also the
// number RunMenuAction switches on.
SOvl* Add(Game& g, uint8_t kind, int l, int t, int r, int b, std::string_view captionUtf8, uint8_t align, int id,
          uint16_t value, uint8_t flags) {
  return AddMenuItem(g.world, kind, l, t, r, b, Utf8ToCp1250(captionUtf8), align, static_cast<uint8_t>(id), id, value,
                     flags);
}
SOvl* Button(Game& g, int id, int l, int t, int r, int b, std::string_view caption, uint8_t flags = kShown) {
  return Add(g, kItemButton, l, t, r, b, caption, kAlignCentre, id, 0, flags);
}
SOvl* Arrow(Game& g, int id, int l, int t, int r, int b, uint8_t flags = kShown) {
  return Add(g, kItemButton, l, t, r, b, "\x7F", kAlignCentre, id, 1, flags);
}
// Labels get id 0, an action RunMenuAction ignores, and MenusFrame never marks them open.
void Label(Game& g, int l, int t, int r, int b, std::string_view caption, uint8_t align, uint8_t flags = kVisible) {
  Add(g, kItemLabel, l, t, r, b, caption, align, 0, 0, flags);
}
SOvl* List(Game& g, int id, int l, int t, int r, int b, uint8_t align, uint16_t value, uint8_t flags = kShown) {
  return Add(g, kItemList, l, t, r, b, "", align, id, value, flags);
}
// A vertical slider: ten rows of a double arrow, with an arrow button above and below.
void Slider(Game& g, int id, int l, int value) {
  // Ten rows between design y 98 and 278; value is the starting row, which Value later reads back.
  SOvl* s = List(g, id, l, 98, l + 30, 278, kAlignCentre, static_cast<uint16_t>(value), kSettingsItem);
  s->Options.assign(10, kArrow + kArrow);
  // The arrow above takes id+1 and the one below id+2.
  Arrow(g, id + 1, l, 68, l + 30, 98, kSettingsItem);
  Arrow(g, id + 2, l, 278, l + 30, 308, kSettingsItem);
}

void SetFlag(Game& g, int id, uint8_t flag, bool on) {
  // An id with no item leaves the menus unchanged.
  if (SOvl* item = FindMenuItem(g.world, id)) item->ItemFlags = on ? (item->ItemFlags | flag) : (item->ItemFlags & ~flag);
}
void Show(Game& g, int id, bool on) { SetFlag(g, id, kVisible, on); }
void Enable(Game& g, int id, bool on) { SetFlag(g, id, kEnabled, on); }

bool Contains(const SOvl& item, int x, int y) {
  // Right and Bottom are excluded, so two items sharing an edge never both contain a point.
  return x >= item.Left && x < item.Right && y >= item.Top && y < item.Bottom;
}

int RowCount(const SOvl& list) { return static_cast<int>(list.Options.size()); }

// TopIndex counts from 1, so scrolling up stops at the first row.
void ScrollUp(SOvl* list) {
  if (list != nullptr && list->TopIndex >= 2) --list->TopIndex;
}
void ScrollDown(const Game& g, SOvl* list) {
  // Stops once the last row shows: 12 rows with 5 visible let TopIndex reach 8, showing rows 8 to
  // 12.
  if (list != nullptr && list->TopIndex < RowCount(*list) - VisibleRows(g, *list) + 1) ++list->TopIndex;
}
// A slider row one up or down, kept on the slider.
void StepRow(SOvl* list, int delta) {
  if (list == nullptr) return;
  // The row stays within 1 and the row count, and at 1 for an empty list.
  list->ItemIndex = static_cast<uint16_t>(std::clamp(list->ItemIndex + delta, 1, std::max(1, RowCount(*list))));
}
int Value(Game& g, int id) {
  const SOvl* item = FindMenuItem(g.world, id);
  // A missing item reads as 0; callers raise it to 1 where a row is needed.
  return item != nullptr ? item->ItemIndex : 0;
}

// The text list follows the left scroll bar: row b of 9 puts the list's top row b ninths down.
void FollowScrollBar(Game& g) {
  SOvl* list = TextList(g);
  if (list == nullptr) return;
  const int n = RowCount(*list), v = VisibleRows(g, *list), b = Value(g, menu_id::kScrollBarLeft);
  // With 30 rows and 6 visible, bar row 5 gives 30*5/9 = 16; row 9 gives 30, capped to 25 so the
  // last six rows fill the list.
  list->TopIndex = static_cast<uint16_t>(std::max(1, std::min(n * b / 9, n - v + 1)));
}

void ShowPage(Game& g, bool settings) {
  for (SOvl* item : g.world.menuItemList) {
    // Only kVisible flips; hidden items still fail the kShown test in CompleteMenuClick, so the
    // other page takes no clicks.
    if (item->ItemFlags & kControlsPage) item->ItemFlags = settings ? item->ItemFlags & ~kVisible : item->ItemFlags | kVisible;
    if (item->ItemFlags & kSettingsPage) item->ItemFlags = settings ? item->ItemFlags | kVisible : item->ItemFlags & ~kVisible;
  }
}

void Recaption(SOvl* item, std::string_view utf8, int id) {
  if (item == nullptr) return;
  item->Caption = Utf8ToCp1250(utf8);
  // Resetting Key and Action to the new id gives the button a new identity, so FindMenuItem finds
  // it under that id.
  item->Key = id;
  item->Action = static_cast<uint8_t>(id);
}

// The current pilot's name in the name field and the pilot list, and everything that follows him.
void ShowCurrentPilot(Game& g, bool reloadText) {
  if (SOvl* list = FindMenuItem(g.world, menu_id::kPilotList)) {
    list->Options = PilotNames(g.pilots);
    // Pilot rows count from 1, the current pilot from 0.
    list->ItemIndex = static_cast<uint16_t>(g.pilots.Current + 1);
  }
  if (SOvl* field = FindMenuItem(g.world, menu_id::kNameField)) field->Caption = CurrentPilotName(g.pilots);
  FillMissionList(g);
  // The text page is reloaded only when asked.
  if (reloadText) ReloadTextPage(g);
}

// The credits button's ItemIndex serves as the flag for credits being shown.
bool CreditsShown(Game& g) { return Value(g, menu_id::kCredits) != 0; }

// Stores the name field's text as the current pilot's name.
void StoreName(Game& g, bool closedWithEnter) {
  SOvl* field = FindMenuItem(g.world, menu_id::kNameField);
  if (field == nullptr) return;
  // EnteredPilotName also sees how the field closed and the new-player text in the current
  // language.
  const std::string name =
      EnteredPilotName(field->Caption, closedWithEnter, PickText(kNewPlayer, g.settings.Language));
  field->Caption = name;
  RenamePilot(g.pilots, name);
  if (SOvl* list = FindMenuItem(g.world, menu_id::kPilotList))
    if (g.pilots.Current < RowCount(*list)) list->Options[static_cast<size_t>(g.pilots.Current)] = name;
}

// A pilot or settings file that cannot be saved (disk full, read-only directory) is reported on
// the menus; the old file stays as it was and the player goes on.
template <typename Step>
void SaveOrReport(Game& g, Step&& step) {
  // Only GameError is caught; any other exception leaves the menus.
  try {
    step();
  } catch (const GameError& e) {
    ReportMenuError(g, e.what());
  }
}

void SaveSettingsFromMenus(Game& g) {
  // Falls back to row 1 when the resolution list is missing.
  g.settings.ResolutionIndex = std::max(1, Value(g, menu_id::kResolutionList));
  SaveOrReport(g, [&] { SaveSettings(g.paths().WritePath("DATA\\Settings.dat"), g.settings); });
}

void SetMusicVolume(Game& g) {
  const int row = std::max(1, Value(g, menu_id::kMusicVolume));
  g.settings.MusicVolumeRow = static_cast<uint8_t>(row);
  SetMusicVolumeRow(g, row);
}

void SetEffects(Game& g) {
  const int row = std::max(1, Value(g, menu_id::kEffectsVolume));
  g.settings.EffectsVolumeRow = static_cast<uint8_t>(row);
  SetEffectsVolume(g.audio, row);
  // A sample plays at once so the new effects volume is heard.
  PlaySound(g.audio, "NastreleniKoliku");
}

// Yes and No lie on the Exit button's place; Confirm hides Exit and gives them their actions, such
// as 56/57 to quit or keep going, and 54/55 to abort or keep the mission.
void Confirm(Game& g, int yesAction, int noAction) {
  Show(g, menu_id::kExit, false);
  if (SOvl* yes = FindMenuItem(g.world, menu_id::kYes)) yes->Action = static_cast<uint8_t>(yesAction);
  if (SOvl* no = FindMenuItem(g.world, menu_id::kNo)) no->Action = static_cast<uint8_t>(noAction);
  Show(g, menu_id::kYes, true);
  Show(g, menu_id::kNo, true);
}

void CloseConfirmation(Game& g) {
  Show(g, menu_id::kExit, true);
  Show(g, menu_id::kYes, false);
  Show(g, menu_id::kNo, false);
}

void CloseDeleteConfirmation(Game& g) {
  Show(g, menu_id::kDelete, true);
  Show(g, menu_id::kDeleteYes, false);
  Show(g, menu_id::kDeleteNo, false);
}

void StartSelectedMission(Game& g) {
  const int mission = SelectedMission(g);
  // Row 0, no list or no selection, starts nothing.
  if (mission < 1) return;
  try {
    StartMise(g, mission);
  } catch (const GameError& e) {
    ReportMenuError(g, std::string("mission ") + std::to_string(mission) + " cannot start: " + e.what());
  }
}

// Each open key-binding item asks CaptureKey about this frame's keys; a waiting one stays open,
// any other result closes it.
void KeyCaptureStep(Game& g) {
  for (SOvl* item : g.world.menuItemList) {
    if (item->ItemKind != kItemKeyBinding || !(item->ItemFlags & kOpen)) continue;
    const auto binding = std::find_if(kKeyBindingItems.begin(), kKeyBindingItems.end(),
                                      [&](const KeyBindingItem& k) { return k.menuId == item->Key; });
    if (binding == kKeyBindingItems.end()) continue;
    const KeyCapture capture = CaptureKey(g.shell.Input.keys, g.controls.*(binding->key));
    if (capture.result == KeyCaptureResult::kWaiting) continue;
    g.shell.PauseKeyTick = g.shell.FrameTick;
    if (capture.result == KeyCaptureResult::kCancelled) {
      // Stamping EscKeyTick keeps MenusFrame, which needs 250 ticks after it, from also taking
      // this Escape as closing the mission.
      g.shell.EscKeyTick = g.shell.FrameTick;
    } else {
      // The new code lives in the item's ItemIndex, which DrawMenuItems names through KeyName.
      item->ItemIndex = capture.code;
      PlaySound(g.audio, "Klik1");
    }
    item->ItemFlags &= ~kOpen;
  }
}

void DrawSliderIcons(Game& g) {
  // A kControls item exists only while the settings page shows, since only then does the page
  // button carry that id.
  if (FindMenuItem(g.world, menu_id::kControls) == nullptr) return;
  DrawSurface& s = g.surface();
  // 256 draws at natural size at 800 wide; 1024 wide gives 327.
  const int scale = 256 * s.Width() / 800;
  const Image* icons[] = {&g.gfx.ui.inertia, &g.gfx.ui.sound, &g.gfx.ui.music};
  const int xs[] = {429, 489, 519};
  for (int i = 0; i < 3; ++i)
    if (icons[i]->loaded) s.DrawImageScaled(*icons[i], xs[i] * s.Width() / 800, 37 * s.Height() / 600, scale, 0, blend::kAlpha);
}

void Outline(DrawSurface& s, const SOvl& item, int grow, Color d, Color c) {
  const int l = item.Left - grow, t = item.Top - grow, w = item.Right - item.Left + 2 * grow,
            h = item.Bottom - item.Top + 2 * grow;
  // A dark frame and a light one a pixel up and left draw a bevelled edge.
  s.FrameRect(l, t, w, h, 0xFF000000u | d, blend::kOpaque);
  s.FrameRect(l - 1, t - 1, w, h, 0xFF000000u | c, blend::kOpaque);
}

float TextX(const SOvl& item, int textWidth) {
  if (item.Align == kAlignLeft) return static_cast<float>(item.Left + 5);
  if (item.Align == kAlignRight) return static_cast<float>(item.Right - textWidth - 5);
  return static_cast<float>((item.Left + item.Right - textWidth) / 2);
}

void DrawListRows(Game& g, const SOvl& item, Color c) {
  DrawSurface& s = g.surface();
  const float scale = Scale(g);
  const BitmapFont& font = g.fonts.PowerFont1;
  const int lh = MenuLineHeight(g);
  const bool credits = (item.Key == menu_id::kTextBriefing || item.Key == menu_id::kTextDiary) && CreditsShown(g);
  // Rows run from TopIndex for one row per 10 pixels of height, capped at the row count; a
  // 150-pixel list from row 3 stops at 18. The clip cuts whatever overflows.
  const int last = std::min(RowCount(item), item.TopIndex + (item.Bottom - item.Top) / 10);
  // Rows scrolling in and out are cut at the list's edges, so the credits glide.
  s.SetClip(item.Left, item.Top, item.Right - item.Left, item.Bottom - item.Top);
  for (int row = std::max<int>(1, item.TopIndex); row <= last; ++row) {
    // Extra lifts every row by that many pixels, which lets the credits move smoothly between
    // whole rows.
    const int y = lh * (row - item.TopIndex) + item.Top - item.Extra + 5;
    const std::string text = PickLanguage(item.Options[static_cast<size_t>(row - 1)], g.settings.Language);
    SOvl aligned = item;
    // Credit rows past CreditsLineCount are drawn left-aligned; earlier rows keep the list's
    // alignment.
    if (credits && row > g.menus.CreditsLineCount) aligned.Align = kAlignLeft;
    // With the list colour 0x996666, the selected row shows as 0xBB8888 and the others as
    // 0x885555.
    const Color colour = row == item.ItemIndex ? c + 0x222222 : c - 0x111111;
    DrawShadowText(s, font, text, TextX(aligned, TextWidth(font, text, scale)), static_cast<float>(y), colour, scale);
  }
  s.ClearClip();
}

}  // namespace

// Measuring "jX" covers both a tall capital and a descender.
int MenuLineHeight(const Game& g) {
  const float scale = Scale(g);
  const int h = TextHeight(g.fonts.PowerFont1, "jX", scale);
  // Without a font every text is invisible, but the lists still need rows to scroll by.
  return h > 0 ? h : std::max(1, static_cast<int>(std::lround(16.0f * scale)));
}

void SelectMenuHelicopter(Game& g, bool force) {
  const int row = SelectedMission(g);
  // HeliRow follows every choice of pictures, a mission's or a cheat's: the cache is used only when
  // reading them again would give what is loaded.
  if (!force && row == g.menus.HeliRow && g.player.pictures.body.loaded) return;
  SelectPlayerHelicopter(g, row);
}

int SelectedMission(const Game& g) {
  const SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
  return list != nullptr ? list->ItemIndex : 0;
}

// A missing item returns false and leaves x and y as they were.
bool MenuItemCentre(const Game& g, int id, int& x, int& y) {
  const SOvl* item = FindMenuItem(g.world, id);
  if (item == nullptr) return false;
  x = (item->Left + item->Right) / 2;
  y = (item->Top + item->Bottom) / 2;
  return true;
}

// GamepadKeysFor reads this to leave every button free while a binding waits.
bool KeyCaptureOpen(const Game& g) {
  for (const SOvl* item : g.world.menuItemList)
    if (item->ItemKind == kItemKeyBinding && (item->ItemFlags & kOpen)) return true;
  return false;
}

bool NameEntryOpen(const Game& g) {
  const SOvl* field = FindMenuItem(g.world, menu_id::kNameField);
  return field != nullptr && (field->ItemFlags & kOpen) != 0;
}

void ReportMenuError(Game& g, const std::string& message) {
  // LastError keeps the message while the text list is emptied and rewound to show it.
  g.menus.LastError = message;
  SOvl* list = TextList(g);
  if (list == nullptr) return;
  list->Options.clear();
  list->TopIndex = 1;
  list->Extra = 0;
  list->Align = kAlignLeft;
  // The message is plain text; a file name may well hold a "|".
  WrapParagraph(g, message, list->Key);
}

void BuildMenus(Game& g) {
  const KeyBindings& keys = g.controls;
  // Panels and main buttons.
  Add(g, kItemPanel, 10, 15, 250, 585, "", kAlignCentre, 100, 0, kVisible);
  Add(g, kItemPanel, 250, 15, 790, 330, "", kAlignCentre, 101, 0, kVisible);
  Add(g, kItemPanel, 250, 330, 790, 585, "", kAlignCentre, 102, 0, kVisible);
  // Yes and No start hidden and together span the Exit button, 580 to 760.
  Button(g, menu_id::kYes, 580, 532, 660, 562, "Yes|Ano", kEnabled);
  Button(g, menu_id::kNo, 680, 532, 760, 562, "No|Ne", kEnabled);
  Button(g, menu_id::kExit, 580, 532, 760, 562, kExitCaption);
  Button(g, menu_id::kCredits, 580, 472, 760, 502, "CREDITS|AUTOŘI");
  Button(g, menu_id::kDiary, 580, 412, 760, 442, "DIARY|DENÍK");
  Button(g, menu_id::kFly, 580, 352, 760, 382, kFlyCaption);
  Button(g, menu_id::kSettings, 580, 278, 760, 308, "Settings / Nastavení|Nastavení / Settings");
  // Pilots and missions.
  Button(g, menu_id::kDelete, 160, 40, 220, 70, "DEL|SMAŽ");
  // The name field is a text entry that typing edits while it is open.
  Add(g, kItemTextEntry, 40, 40, 160, 70, "PLAYER 1|HRÁČ 1", kAlignLeft, menu_id::kNameField, 1, kShown);
  // The delete confirmation splits the DEL button's place in two.
  Button(g, menu_id::kDeleteYes, 160, 40, 190, 70, "YES|ANO", kEnabled);
  Button(g, menu_id::kDeleteNo, 190, 40, 220, 70, "NO|NE", kEnabled);
  List(g, menu_id::kTextBriefing, 280, 382, 550, 532, kAlignLeft, 0, kVisible);
  Label(g, 40, 75, 220, 105, "PILOTS|PILOTI", kAlignLeft);
  List(g, menu_id::kPilotList, 40, 135, 220, 195, kAlignLeft, 1);
  // Arrows 19 and 20 scroll the pilot list; 22 and 23 scroll the mission list.
  Arrow(g, 19, 40, 105, 220, 135);
  Arrow(g, 20, 40, 195, 220, 225);
  // Id 43 adds a pilot.
  Button(g, 43, 40, 225, 220, 255, kNewPlayer);
  Label(g, 40, 255, 220, 285, "MISSIONS|MISE", kAlignLeft);
  List(g, menu_id::kMissionList, 40, 315, 220, 435, kAlignLeft, 1);
  Arrow(g, 22, 40, 285, 220, 315);
  Arrow(g, 23, 40, 435, 220, 465);
  // Controls page.
  struct Placed {
    const char* caption;
    int x, y, id;
  };
  // Captions of the rebindable controls; the id picks the KeyBindings member through
  // kKeyBindingItems.
  static constexpr Placed kBindings[] = {
      {"Fly forward|Dopředu", 270, 38, 26},           {"Fly backward|Dozadu", 270, 68, 27},
      {"Tail left|Ocas doleva", 270, 98, 24},         {"Tail right|Ocas doprava", 270, 128, 25},
      {"Climb|Stoupat", 270, 158, 28},                {"Dive|Klesat", 270, 188, 29},
      {"Fire primary|Primár. střelba", 270, 218, 30}, {"Fire secondary|Sekundár. střelba", 270, 248, 38},
      {"Special move|Speciální akce", 270, 278, 31},  {"Radar zoom|Radar přiblížit", 540, 38, 32},
      {"Radar unzoom|Radar oddálit", 540, 68, 33},    {"Radio on / off|Rádio zap / vyp", 540, 98, 35},
      {"Previous band|Předchozí stanice", 540, 128, 37}, {"Next band|Další stanice", 540, 158, 36},
  };
  // Labels are 10 wide and have no box; their left-aligned text runs on past the edge.
  for (const Placed& p : kBindings) Label(g, p.x, p.y, p.x + 10, p.y + 30, p.caption, kAlignLeft, kControlsItem);
  Label(g, 540, 188, 550, 218, "Pause/Awards|Pauza/Ocenění", kAlignLeft, kControlsItem);
  for (const Placed& p : kBindings) {
    // The binding field sits at 400 for the left column and 670 for the right.
    const int fx = p.x == 270 ? 400 : 670;
    uint16_t code = 0;
    for (const KeyBindingItem& k : kKeyBindingItems)
      if (k.menuId == p.id) code = keys.*(k.key);
    Add(g, kItemKeyBinding, fx, p.y, fx + 90, p.y + 30, "", kAlignCentre, p.id, code, kControlsItem);
  }
  // Pause is shown as fixed text, not a binding field.
  Label(g, 670, 188, 760, 218, "PAUSE", kAlignCentre, kControlsItem);
  const bool joystick = keys.JoystickEnabled != 0;
  Add(g, kItemCheckBox, joystick ? 550 : 540, 218, 760, 248, "Joystick", kAlignLeft, menu_id::kJoystick, 0,
      kControlsItem | (joystick ? kChecked : 0));
  // Settings page.
  Label(g, 280, 38, 400, 68, "SCREEN RESOLUTION|ROZLIŠENÍ", kAlignCentre, kSettingsItem);
  Label(g, 580, 38, 760, 68, "GAME SPEED|RYCHLOST HRY", kAlignCentre, kSettingsItem);
  // Rows come from kDisplayModes; the row matching the screen is chosen when the settings page
  // opens.
  SOvl* modes = List(g, menu_id::kResolutionList, 280, 98, 400, 218, kAlignRight, 1, kSettingsItem);
  for (const DisplayModeRow& m : kDisplayModes) modes->Options.emplace_back(m.text);
  Arrow(g, 40, 280, 68, 400, 98, kSettingsItem);
  Arrow(g, 41, 280, 218, 400, 248, kSettingsItem);
  Button(g, menu_id::kLanguage, 580, 218, 760, 248, "Česky|English", kSettingsItem);
  // The speed list starts on the saved GameSpeed row; action 50 keeps it within 1 to 6.
  SOvl* speeds = List(g, menu_id::kSpeedList, 580, 98, 760, 158, kAlignRight, g.settings.GameSpeed, kSettingsItem);
  for (const char* name : kGameSpeedNames) speeds->Options.push_back(Utf8ToCp1250(name));
  Arrow(g, 51, 580, 68, 760, 98, kSettingsItem);
  Arrow(g, 52, 580, 158, 760, 188, kSettingsItem);
  Button(g, 42, 280, 278, 400, 308, "Save settings|Uložit nastavení", kSettingsItem);
  // Inertia is clamped to 1..10 to land on one of the slider's ten rows.
  Slider(g, menu_id::kInertia, 430, std::clamp(keys.InertiaSetting, 1, 10));
  Slider(g, menu_id::kEffectsVolume, 490, g.settings.EffectsVolumeRow);
  Slider(g, menu_id::kMusicVolume, 520, g.settings.MusicVolumeRow);
  // Scrolling of the text list.
  for (int id : {menu_id::kScrollBarLeft, menu_id::kScrollBarRight}) {
    const int l = id == menu_id::kScrollBarLeft ? 265 : 550;
    // Both bars start at row 9, the end of the text in FollowScrollBar's mapping.
    List(g, id, l, 382, l + 15, 532, kAlignCentre, 9)->Options.assign(9, kArrow);
  }
  // Arrows 64 above both bars and 65 below step the two bars together.
  Arrow(g, 64, 550, 352, 565, 382);
  Arrow(g, 64, 265, 352, 280, 382);
  Arrow(g, 65, 550, 532, 565, 562);
  Arrow(g, 65, 265, 532, 280, 562);
  // The wide arrows over and under the text list scroll it a row at a time.
  Arrow(g, 14, 280, 352, 550, 382);
  Arrow(g, 15, 280, 532, 550, 562);

  // From here every coordinate is in pixels: at 1024x768 a Left of 580 becomes 742.
  const int w = g.surface().Width(), h = g.surface().Height();
  for (SOvl* item : g.world.menuItemList) {
    item->Left = item->Left * w / 800;
    item->Right = item->Right * w / 800;
    item->Top = item->Top * h / 600;
    item->Bottom = item->Bottom * h / 600;
  }
  // Fills the pilot and mission lists without loading the text page.
  ShowCurrentPilot(g, false);
}

void OpenMenusText(Game& g) {
  ShowBriefing(g);
  SwitchToDiaryView(g);
  // A pilot past the diary's last section opens on the briefing instead.
  if (SelectedMission(g) > 26) {
    SwitchToBriefingView(g);
    ShowBriefing(g);
  } else {
    ShowDiary(g);
  }
}

void DrawMenuBackground(Game& g) {
  DrawSurface& s = g.surface();
  const Image& back = g.gfx.ui.back;
  if (back.loaded && back.patternWidth > 0)
    s.DrawImageScaled(back, 0, 0, s.Width() * 256 / back.patternWidth, 0, blend::kAlpha);
  const Image& logo = g.gfx.ui.orbaneLogo;
  if (logo.loaded) {
    // The logo is drawn at 150/256 of its size at 800 wide.
    const int scale = 150 * s.Width() / 800;
    const int lw = logo.patternWidth * scale / 256, lh = logo.patternHeight * scale / 256;
    s.SetAntialias(true);
    // Adding half the logo's size puts its top-left corner at design point (40, 505).
    s.DrawImageRotatedTinted(logo, 40 * s.Width() / 800 + lw / 2, 505 * s.Height() / 600 + lh / 2, 0, scale, 0x333333,
                             0, blend::kAlpha);
    s.SetAntialias(false);
  }
}

void DrawMenuHelicopter(Game& g) {
  DrawSurface& s = g.surface();
  const PlayerPictures& pic = g.player.pictures;
  if (!pic.body.loaded) return;
  const int w = s.Width(), h = s.Height();
  // A slow pass left to right along a gentle wave, then a long pause off screen.
  const double t = g.menus.HeliPhase;
  const double span = w + 400.0;
  // x moves 2 design pixels per phase unit over a period of 2w+400: at 800 wide it goes from -200
  // to 1800 and spends the stretch past the right edge out of sight.
  const double x = std::fmod(t * 2.0 * w / 800.0, span + w) - 200.0;
  const double wave = std::sin(t / 90.0);
  const double y = h * (0.42 + 0.12 * wave) + h * 0.05 * std::sin(t / 37.0);
  // The derivative of y over the phase; with the constant x speed it gives the heading.
  const double slope = 0.12 * h * std::cos(t / 90.0) / 90.0 + 0.05 * h * std::cos(t / 37.0) / 37.0;
  // Heading in degrees plus a quarter turn, turned into 256 steps and wrapped into 0..255.
  const int angle = static_cast<int>(std::lround((90.0 + std::atan2(slope, 2.0 * w / 800.0) * 180.0 / M_PI) * 256.0 / 360.0)) & 255;
  // The rotor turns 9 or 14 steps per phase unit; a slow rotor gets a second copy turning the
  // other way.
  const int rotor = static_cast<int>(std::lround(t * (pic.SlowRotor ? 9.0 : 14.0))) & 255;
  const int scale = 256 * w / 800;
  const int sx = static_cast<int>(std::lround(x)), sy = static_cast<int>(std::lround(y));
  // Shadows fall 24 design pixels down and right.
  const int o = 24 * w / 800;
  s.SetAntialias(true);
  s.DrawImageRotatedTinted(pic.shadow, sx + o, sy + o, angle, scale, 0xFFFFFF, 0, blend::kDarken);
  s.DrawImageRotatedTinted(pic.rotorShadow, sx + o, sy + o, rotor, scale, 0xFFFFFF, 0, blend::kDarken);
  s.DrawImageRotated(pic.body, sx, sy, angle, scale, 0, blend::kAlpha);
  s.DrawImageRotatedTinted(pic.rotor, sx, sy, rotor, scale, 0x44FFFFFF, 0, blend::kColorAlpha | blend::kAlpha);
  if (pic.SlowRotor)
    s.DrawImageRotatedTinted(pic.rotor, sx, sy, 255 - rotor, scale, 0x44FFFFFF, 0, blend::kColorAlpha | blend::kAlpha);
  s.SetAntialias(false);
}

void DrawMenuItems(Game& g) {
  DrawSurface& s = g.surface();
  const float scale = Scale(g);
  const BitmapFont& font = g.fonts.PowerFont1;
  for (const SOvl* itemPtr : g.world.menuItemList) {
    const SOvl& item = *itemPtr;
    if (!(item.ItemFlags & kVisible)) continue;
    const bool list = item.ItemKind == kItemList;
    Color c;
    // Open lists show 0xBB8888 and other open items 0xFFCCCC; enabled non-list items 0xDDAAAA,
    // everything else 0x996666.
    if (item.ItemFlags & kOpen)
      c = list ? 0xBB8888 : 0xFFCCCC;
    else
      c = (item.ItemFlags & kEnabled) && !list ? 0xDDAAAA : 0x996666;
    // The darker edge colour: 0xDDAAAA gives 0xBB8888.
    const Color d = c - 0x222222;
    const int w = item.Right - item.Left, h = item.Bottom - item.Top;
    switch (item.ItemKind) {
      case kItemCheckBox: {
        // The box is a square of the item's height at its right end.
        const int bx = item.Right - h;
        s.FillRect(bx, item.Top, h, h, 0x88000000u, blend::kAlpha);
        s.FrameRect(bx, item.Top, h, h, 0xFF000000u | d, blend::kOpaque);
        s.FrameRect(bx - 1, item.Top - 1, h, h, 0xFF000000u | c, blend::kOpaque);
        if (item.ItemFlags & kChecked) {
          // Two lines draw a tick.
          s.DrawLine(bx + h / 5, item.Top + h / 2, bx + h * 2 / 5, item.Top + h * 4 / 5, 0xFF000000u | c, blend::kOpaque);
          s.DrawLine(bx + h * 2 / 5, item.Top + h * 4 / 5, bx + h * 4 / 5, item.Top + h / 5, 0xFF000000u | c, blend::kOpaque);
        }
        break;
      }
      case kItemLabel:
        break;
      case kItemPanel:
        Outline(s, item, 0, d, c);
        break;
      default:
        s.FillRect(item.Left, item.Top, w, h, 0x88000000u, blend::kAlpha);
        Outline(s, item, 0, d, c);
        // The button whose action starts a mission gets two more outlines, 3 and 4 pixels out.
        if (item.ItemKind == kItemButton && item.Action == 1) {
          Outline(s, item, 3, d, c);
          Outline(s, item, 4, d, c);
        }
        break;
    }
    std::string caption = PickLanguage(item.Caption, g.settings.Language);
    if (item.ItemKind == kItemKeyBinding) {
      caption = KeyName(item.ItemIndex);
      // A code KeyName cannot name is shown as its number.
      if (caption.empty()) caption = std::to_string(item.ItemIndex);
    }
    // The cursor shows for ticks 501 to 999 of every 1000, so it blinks.
    if (item.ItemKind == kItemTextEntry && (item.ItemFlags & kOpen) && g.shell.FrameTick % 1000 > 500) caption += "_";
    if (!caption.empty()) {
      const int th = TextHeight(font, caption, scale);
      DrawShadowText(s, font, caption, TextX(item, TextWidth(font, caption, scale)),
                     static_cast<float>(item.Top + (h - th) / 2), d, scale);
    }
    // Rows are drawn after the item's own caption.
    if (list && !item.Options.empty()) DrawListRows(g, item, c);
  }
}

bool RunMenuAction(Game& g, SOvl& item) {
  // Returns false only for action 56, which closes the form; CompleteMenuClick then stops walking
  // items and MenusFrame returns before presenting.
  switch (item.Action) {
    case 1:
      StartSelectedMission(g);
      break;
    case 2:
      Confirm(g, 56, 57);
      break;
    case 3:
      g.shell.MenuEntryTick = g.shell.FrameTick;
      g.shell.GameState = kStateMission;
      MissionMusic(g);
      break;
    case 6:
      ToggleCredits(g);
      break;
    case 7:
      // CompleteMenuClick has already toggled the box, so this reads its new state.
      g.controls.JoystickEnabled = (item.ItemFlags & kChecked) ? 1 : 0;
      break;
    case 8:
      if (SwitchToDiaryView(g)) ShowDiary(g);
      break;
    case 9:
      if (SwitchToBriefingView(g)) ShowBriefing(g);
      break;
    case 10:
      Recaption(&item, "Settings / Nastavení|Nastavení / Settings", menu_id::kSettings);
      ShowPage(g, false);
      break;
    case 11:
      Recaption(&item, "Controls|Ovládání", menu_id::kControls);
      ShowPage(g, true);
      // The resolution row is chosen to match the current width and colour depth.
      if (SOvl* modes = FindMenuItem(g.world, menu_id::kResolutionList))
        modes->ItemIndex = static_cast<uint16_t>(ResolutionRowFor(g.surface().Width(),
                                                                  g.settings.ColorDepth, modes->ItemIndex));
      break;
    case 14:
    case 16:
      ScrollUp(TextList(g));
      break;
    case 15:
    case 17:
      ScrollDown(g, TextList(g));
      break;
    case 18:
      // The row counts from 1, pilots from 0; the lists refresh even when saving failed.
      SaveOrReport(g, [&] { SelectPilot(g.pilots, g.paths(), Value(g, menu_id::kPilotList) - 1); });
      ShowCurrentPilot(g, true);
      break;
    case 19:
    case 20:
      if (item.Action == 19) ScrollUp(FindMenuItem(g.world, menu_id::kPilotList));
      else ScrollDown(g, FindMenuItem(g.world, menu_id::kPilotList));
      break;
    case 21:
      SelectMenuHelicopter(g);
      // Missions from 27 on switch a showing diary to the briefing view.
      if (SelectedMission(g) >= 27 && FindMenuItem(g.world, menu_id::kTextDiary)) SwitchToBriefingView(g);
      if (FindMenuItem(g.world, menu_id::kTextBriefing)) ShowBriefing(g);
      break;
    case 22:
      ScrollUp(FindMenuItem(g.world, menu_id::kMissionList));
      break;
    case 23:
      ScrollDown(g, FindMenuItem(g.world, menu_id::kMissionList));
      break;
    case 40:
      ScrollUp(FindMenuItem(g.world, menu_id::kResolutionList));
      break;
    case 41:
      ScrollDown(g, FindMenuItem(g.world, menu_id::kResolutionList));
      break;
    case 42:
      SaveSettingsFromMenus(g);
      break;
    case 43: {
      const size_t before = g.pilots.PilotLines.size();
      SaveOrReport(g, [&] { AddPilot(g.pilots, g.paths(), PickText(kNewPlayer, g.settings.Language)); });
      if (g.pilots.PilotLines.size() == before) break;  // the current pilot's record could not be saved
      ShowCurrentPilot(g, !CreditsShown(g));
      if (SOvl* list = FindMenuItem(g.world, menu_id::kPilotList))
        list->TopIndex = static_cast<uint16_t>(std::max(1, RowCount(*list) - 2));
      // The name field opens so the new pilot can be named at once.
      SetFlag(g, menu_id::kNameField, kOpen, true);
      break;
    }
    case 44:
      SetMusicVolume(g);
      break;
    case 45:
    case 46:
      StepRow(FindMenuItem(g.world, menu_id::kMusicVolume), item.Action == 45 ? -1 : 1);
      SetMusicVolume(g);
      break;
    case 47:
      SetEffects(g);
      break;
    case 48:
    case 49:
      StepRow(FindMenuItem(g.world, menu_id::kEffectsVolume), item.Action == 48 ? -1 : 1);
      SetEffects(g);
      break;
    case 50:
      g.settings.GameSpeed = static_cast<uint8_t>(std::clamp(Value(g, menu_id::kSpeedList), 1, 6));
      break;
    case 51:
      ScrollUp(FindMenuItem(g.world, menu_id::kSpeedList));
      break;
    case 52:
      ScrollDown(g, FindMenuItem(g.world, menu_id::kSpeedList));
      break;
    case 53:
      Confirm(g, 54, 55);
      break;
    case 54:
      CloseMission(g);
      break;
    case 55:
    case 57:
      CloseConfirmation(g);
      break;
    case 56:
      FormClose(g);
      return false;
    case 58:
      // Language flips between 1 and 2 and is saved at once.
      g.settings.Language = g.settings.Language == 2 ? 1 : 2;
      if (!CreditsShown(g)) ReloadTextPage(g);
      SaveSettingsFromMenus(g);
      break;
    case 59:
      // The delete confirmation is offered only with at least two pilots.
      if (g.pilots.PilotLines.size() >= 2) {
        Show(g, menu_id::kDelete, false);
        Show(g, menu_id::kDeleteYes, true);
        Show(g, menu_id::kDeleteNo, true);
      }
      break;
    case 60:
      SaveOrReport(g, [&] {
        // The lists refresh only when DeletePilot reports a deletion; the confirmation closes
        // either way.
        if (DeletePilot(g.pilots, g.paths())) ShowCurrentPilot(g, true);
      });
      CloseDeleteConfirmation(g);
      break;
    case 61:
      CloseDeleteConfirmation(g);
      break;
    case 62:
    case 63: {
      // A click on either bar moves the other to the same row, so both stay in step.
      const int other = item.Action == 62 ? menu_id::kScrollBarRight : menu_id::kScrollBarLeft;
      if (SOvl* bar = FindMenuItem(g.world, other)) bar->ItemIndex = item.ItemIndex;
      if (item.Action == 63)
        if (SOvl* left = FindMenuItem(g.world, menu_id::kScrollBarLeft)) left->ItemIndex = item.ItemIndex;
      FollowScrollBar(g);
      break;
    }
    case 64:
    case 65:
      for (int id : {menu_id::kScrollBarLeft, menu_id::kScrollBarRight})
        if (SOvl* bar = FindMenuItem(g.world, id))
          bar->ItemIndex = static_cast<uint16_t>(std::clamp(bar->ItemIndex + (item.Action == 64 ? -1 : 1), 1, 9));
      FollowScrollBar(g);
      break;
    case 66:
      // Inertia follows the slider row, within 1 to 10.
      g.controls.InertiaSetting = std::clamp(Value(g, menu_id::kInertia), 1, 10);
      break;
    case 67:
    case 68:
      StepRow(FindMenuItem(g.world, menu_id::kInertia), item.Action == 67 ? -1 : 1);
      g.controls.InertiaSetting = std::clamp(Value(g, menu_id::kInertia), 1, 10);
      break;
    default:
      break;
  }
  return true;
}

bool CompleteMenuClick(Game& g) {
  PointerState& p = g.shell.Pointer;
  // A name field left open is stored as closed without Enter.
  if (const SOvl* field = FindMenuItem(g.world, menu_id::kNameField); field && (field->ItemFlags & kOpen))
    StoreName(g, false);
  // Every open mark ends here, including this click's pressed items and any binding still waiting
  // for a key.
  for (SOvl* item : g.world.menuItemList) item->ItemFlags &= ~kOpen;
  // The pointer ring goes back to its starting size for the next click.
  p.r = 20.0f;
  p.clicking = false;

  const int lh = MenuLineHeight(g);
  bool stop = false, keepGoing = true;
  g.world.menuItemList.Walk([&](SOvl* item) {
    if (stop || !keepGoing) return;
    // Every shown item containing the pointer runs its action, so overlapping items all act unless
    // a stop below ends the walk.
    if ((item->ItemFlags & kShown) != kShown || !Contains(*item, p.x, p.y)) return;
    switch (item->ItemKind) {
      case kItemCheckBox:
        item->ItemFlags ^= kChecked;
        break;
      case kItemTextEntry:
      case kItemKeyBinding:
        item->ItemFlags |= kOpen;
        break;
      case kItemList: {
        // Rows are lh apart below a 5-pixel margin: Top 300, lh 20, TopIndex 3 and y 347 give
        // 42/20 = 2, so row 5.
        const int row = (p.y - item->Top - 5) / lh + item->TopIndex;
        if (row >= 1 && row <= RowCount(*item)) item->ItemIndex = static_cast<uint16_t>(row);
        break;
      }
      default:
        break;
    }
    const uint8_t action = item->Action;
    keepGoing = RunMenuAction(g, *item);
    // The confirmation buttons lie over the buttons they replace: one click, one of them.
    if (action == 54 || action == 55 || action == 57 || action == 59 || action == 60 || action == 61) stop = true;
  });
  return keepGoing;
}

void ShowSuspendedMenu(Game& g) {
  // The settings page closes: the display cannot change under a suspended mission.
  if (SOvl* button = FindMenuItem(g.world, menu_id::kControls)) {
    Recaption(button, "Settings / Nastavení|Nastavení / Settings", menu_id::kSettings);
    ShowPage(g, false);
  }
  Show(g, menu_id::kDelete, true);
  // Delete stays in view but takes no clicks.
  Enable(g, menu_id::kDelete, false);
  Show(g, menu_id::kDeleteYes, false);
  Show(g, menu_id::kDeleteNo, false);
  // 42 is the Save settings button.
  for (int id : {menu_id::kLanguage, menu_id::kResolutionList, 42}) Enable(g, id, false);
  if (SOvl* fly = FindMenuItem(g.world, menu_id::kFly)) {
    fly->Caption = Utf8ToCp1250(kContinueCaption);
    fly->Action = 3;
  }
  if (SOvl* exit = FindMenuItem(g.world, menu_id::kExit)) {
    exit->Caption = Utf8ToCp1250(kAbortCaption);
    exit->Action = 53;
    // A hidden Exit means a confirmation was showing; it closes so Abort is seen.
    if (!(exit->ItemFlags & kVisible)) CloseConfirmation(g);
  }
  // The ids that pick or scroll pilots and missions, and 43 that adds a pilot, take no clicks
  // during a mission.
  for (int id = 18; id <= 23; ++id) Enable(g, id, false);
  Enable(g, 43, false);
}

void ShowNormalMenu(Game& g) {
  // The music volume comes back from the saved row.
  SetMusicVolumeRow(g, g.settings.MusicVolumeRow);
  Show(g, menu_id::kDelete, true);
  Enable(g, menu_id::kDelete, true);
  Show(g, menu_id::kDeleteYes, false);
  Show(g, menu_id::kDeleteNo, false);
  for (int id : {menu_id::kLanguage, menu_id::kResolutionList, 42}) Enable(g, id, true);
  if (SOvl* exit = FindMenuItem(g.world, menu_id::kExit)) {
    exit->Caption = Utf8ToCp1250(kExitCaption);
    exit->Action = 2;
  }
  if (SOvl* fly = FindMenuItem(g.world, menu_id::kFly)) {
    fly->Caption = Utf8ToCp1250(kFlyCaption);
    fly->Action = 1;
  }
  CloseConfirmation(g);
  for (int id = 18; id <= 23; ++id) Enable(g, id, true);
  Enable(g, 43, true);
  // The mission may have flown other pictures (a cheat's helicopter): read them again.
  SelectMenuHelicopter(g, true);
}

void MenusKeyPress(Game& g, uint8_t c) {
  // '*' skips the credits whether or not the name field is open.
  if (c == '*') {
    SkipCredits(g);
    return;
  }
  SOvl* field = FindMenuItem(g.world, menu_id::kNameField);
  if (field == nullptr || !(field->ItemFlags & kOpen)) return;
  // 8 is Backspace and 13 Enter.
  if (c == 8) {
    if (!field->Caption.empty()) field->Caption.pop_back();
  } else if (c == 13) {
    StoreName(g, true);
    field->ItemFlags &= ~kOpen;
  } else if (IsPilotNameChar(c)) {
    PlaySound(g.audio, "Klik1");
    const std::string longer = field->Caption + static_cast<char>(c);
    // A character is kept only while the name still fits the field less 10 pixels, the 5-pixel
    // margins TextX leaves.
    if (TextWidth(g.fonts.PowerFont1, longer, Scale(g)) <= field->Right - field->Left - 10) field->Caption = longer;
  }
}

void MenusKeyDown(Game& g, int scanCode) {
  if (scanCode != key::kDelete) return;
  SOvl* field = FindMenuItem(g.world, menu_id::kNameField);
  // Delete removes the first character, since the field has no cursor within the text.
  if (field != nullptr && (field->ItemFlags & kOpen) && !field->Caption.empty()) field->Caption.erase(0, 1);
}

void MenusFrame(Game& g) {
  DrawSurface& s = g.surface();
  ShellState& sh = g.shell;
  PointerState& p = sh.Pointer;
  s.BeginFrame();
  s.ClearScreen(0);
  DrawMenuBackground(g);
  DrawSliderIcons(g);
  // Polling after the background but before the items lets KeyCaptureStep and the click handling
  // see this frame's input.
  g.platform.input->Poll(sh.Input);
  const InputState& in = sh.Input;
  g.menus.HeliPhase += sh.FrameFactor;
  DrawMenuHelicopter(g);
  MovePointerMenus(p, in.mouseDx, in.mouseDy, GameSpeedFactor(g.settings.GameSpeed), sh.FrameFactor, s.Width(),
                   s.Height());
  DrawMenuItems(g);
  KeyCaptureStep(g);
  if (p.clicking) {
    // The ring shrinks 2.5 per frame factor: from 20 at factor 1 it falls below 1 on the eighth
    // frame.
    p.r -= 2.5f * sh.FrameFactor;
    // A closed form ends the frame before the pointer is drawn and the frame presented.
    if (p.r < 1.0f && !CompleteMenuClick(g)) return;
  }
  DrawPointer(s, p, sh.FrameTick);
  s.EndFrame();
  s.PresentFrame();
  CreditsStep(g);

  // Input is ignored for 500 ticks after entering the menus, and whenever the state is no longer
  // menus.
  if (sh.GameState != kStateMenus || sh.FrameTick - sh.MenuEntryTick <= 500) return;
  // Escape counts once per 250 ticks; it first closes any open item, and only with none open
  // closes the mission.
  if (in.keys[key::kEscape] && sh.FrameTick - sh.EscKeyTick > 250) {
    PlaySound(g.audio, "Klik1");
    sh.EscKeyTick = sh.FrameTick;
    bool anyOpen = false;
    for (SOvl* item : g.world.menuItemList) {
      anyOpen = anyOpen || (item->ItemFlags & kOpen);
      item->ItemFlags &= ~kOpen;
    }
    if (!anyOpen) CloseMission(g);
  }
  const bool anyButton = in.mouseButtons[0] || in.mouseButtons[1] || in.mouseButtons[2];
  // IgnoreMouse lifts only once all three buttons are up.
  if (!anyButton) sh.IgnoreMouse = false;
  // A new click starts only when none is under way.
  if (in.mouseButtons[0] && !p.clicking && !sh.IgnoreMouse) {
    PlaySound(g.audio, "Klik1");
    p.clicking = true;
    // Items under the pointer are marked open, so they draw pressed until CompleteMenuClick clears
    // them.
    for (SOvl* item : g.world.menuItemList)
      if ((item->ItemFlags & kShown) == kShown && item->ItemKind != kItemLabel && item->ItemKind != kItemPanel &&
          Contains(*item, p.x, p.y))
        item->ItemFlags |= kOpen;
  }
}

}  // namespace orbane
