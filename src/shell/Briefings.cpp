/*
 * Fills the menu's text list with a mission briefing, the pilot's diary or scrolling credits, read
 * from text files and shown in the chosen language. WrapParagraph turns each file line into rows
 * that fit the list's width. ShowBriefing and ShowDiary reset the list and choose what to read,
 * while ToggleCredits, CreditsStep and SkipCredits drive the credits through the credits button's
 * ItemIndex (0 off, 1 scrolling, 2 at the end). The briefing and diary views share menu items that
 * are swapped by renaming their ids, so the id that can be found tells which view is present.
 */
#include "shell/Briefings.h"

#include <algorithm>
#include <cmath>

#include "missions/MissionTitles.h"
#include "platform/Cp1250.h"
#include "platform/Errors.h"
#include "shell/FrameLoop.h"
#include "shell/Menus.h"

namespace orbane {

const std::string kSeparatorLine(59, '-');

namespace {

constexpr char kBriefingsFile[] = "DATA\\Briefings.dat";
constexpr char kDiaryFile[] = "DATA\\Diary.dat";
constexpr char kClosingFile[] = "DATA\\ft.dat";
constexpr char kCreditsFile[] = "DATA\\Credits.dat";

// Every byte at or below a space counts as blank, control characters included.
std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
  return s;
}

float MenuScale(Game& g) { return static_cast<float>(g.surface().Width()) / 800.0f; }

std::vector<std::string> ReadGameText(Game& g, const char* gamePath) {
  return ReadTextLines(g.paths().Resolve(gamePath));
}

// Past its end a text file reads as empty lines, as the game always treated it.
const std::string& LineAt(const std::vector<std::string>& lines, size_t i) {
  // The empty string is static, so the returned reference stays valid after the call.
  static const std::string kEmpty;
  return i < lines.size() ? lines[i] : kEmpty;
}

void SetItemValue(Game& g, int id, uint16_t value) {
  if (SOvl* item = FindMenuItem(g.world, id)) item->ItemIndex = value;
}

// The start of both views: the helicopter of the selected mission, credits off, an empty list.
SOvl* ResetTextList(Game& g, int listId) {
  SelectMenuHelicopter(g);
  SetItemValue(g, menu_id::kCredits, 0);
  SOvl* list = FindMenuItem(g.world, listId);
  if (list == nullptr) return nullptr;
  list->Extra = 0;
  list->Align = 0;
  list->Options.clear();
  return list;
}

// Moves an item to a new id. Key and Action both take it, so the item is found as the new item and
// acts as it. Returns false when no item has the old id.
bool Rename(Game& g, int from, int to) {
  SOvl* item = FindMenuItem(g.world, from);
  if (item == nullptr) return false;
  item->Key = to;
  item->Action = static_cast<uint8_t>(to);
  return true;
}

}  // namespace

// The guard keeps a zero line height from dividing by zero. A list 160 tall with 16-high lines
// shows 10 rows.
int VisibleRows(const Game& g, const SOvl& list) {
  return (list.Bottom - list.Top) / std::max(1, MenuLineHeight(g));
}

// Words are split at single spaces and packed greedily. The first row starts with a two-space
// indent, and a word that would push a row past the list's width less 10 starts a new row. A blank
// paragraph becomes one row holding a space, so empty lines keep their height.
void WrapParagraph(Game& g, std::string_view text, int listId) {
  SOvl* list = FindMenuItem(g.world, listId);
  if (list == nullptr) return;
  if (TrimBlanks(text).empty()) {
    list->Options.emplace_back(" ");
    return;
  }
  const BitmapFont& font = g.fonts.PowerFont1;
  const float scale = MenuScale(g);
  const int limit = list->Right - list->Left - 10;
  // The font has no kerning: a row's width is the sum of its characters' advances, kept unscaled
  // and scaled as a whole just as TextWidth does, so that a row is measured once, not per word.
  const auto advance = [&](std::string_view t) { return TextWidth(font, t, 1.0f); };
  const auto scaled = [&](int sum) { return static_cast<int>(std::lround(static_cast<float>(sum) * scale)); };
  bool first = true;
  int rowAdvance = 0;
  size_t start = 0;
  // Runs over every space-separated piece, including empty ones from doubled or trailing spaces,
  // and stops after the piece that has no space after it.
  while (start <= text.size()) {
    const size_t blank = text.find(' ', start);
    const std::string_view word = text.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    if (first) {
      list->Options.push_back("  " + std::string(word));
      rowAdvance = advance(list->Options.back());
      first = false;
    } else {
      const int joined = rowAdvance + advance(" ") + advance(word);
      // Example: with scale 1.5 and a limit of 300, a row takes another word only while its
      // unscaled sum, including the space and the word, stays at 200 or less.
      if (scaled(joined) <= limit) {
        list->Options.back().append(" ").append(word);
        rowAdvance = joined;
      } else {
        // A word wider than the limit still gets its own row, because words are never broken.
        list->Options.emplace_back(word);
        rowAdvance = advance(word);
      }
    }
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
}

SOvl* TextList(Game& g) {
  if (SOvl* list = FindMenuItem(g.world, menu_id::kTextBriefing)) return list;
  return FindMenuItem(g.world, menu_id::kTextDiary);
}

// The briefing file holds one block per mission: a heading, its lines, then an empty line. Blocks
// before the selected mission are skipped, then its heading and an empty row are added and its
// lines are wrapped up to and including the next empty line.
void ShowBriefing(Game& g) {
  SOvl* list = ResetTextList(g, menu_id::kTextBriefing);
  if (list == nullptr) return;
  const int selected = SelectedMission(g);
  const uint8_t language = g.settings.Language;
  try {
    const std::vector<std::string> lines = ReadGameText(g, kBriefingsFile);
    // Without a mission there is no block to look for (the search would never end).
    if (selected >= 1) {
      size_t at = 0;
      // For mission 3 this skips two blocks. Past the file's end LineAt gives empty lines, so a
      // short file ends the search instead of reading past the vector.
      for (int block = 1; block < selected; ++block) {
        ++at;  // the block's heading
        while (at < lines.size() && !TrimBlanks(lines[at]).empty()) ++at;
        ++at;  // the empty line after it
      }
      list->Options.push_back(PickLanguage(LineAt(lines, at), language));
      list->Options.emplace_back("");
      for (++at;; ++at) {
        const std::string& line = LineAt(lines, at);
        WrapParagraph(g, PickLanguage(line, language), menu_id::kTextBriefing);
        // The empty line that ends the block is wrapped too, which leaves a blank row at the
        // bottom.
        if (TrimBlanks(line).empty()) break;
      }
    }
  } catch (const GameError& e) {
    ReportMenuError(g, e.what());
    return;
  }
  list->TopIndex = 1;
  SetItemValue(g, menu_id::kScrollBarLeft, 1);
  SetItemValue(g, menu_id::kScrollBarRight, 1);
}

// Reads the diary up to the section the pilot's progress has reached, limited to
// kMaxDiarySections. It then adds a separator and scrolls so that the newest section begins near
// the top.
void ShowDiary(Game& g) {
  SOvl* list = ResetTextList(g, menu_id::kTextDiary);
  if (list == nullptr) return;
  const int progress = CurrentProgress(g.pilots);
  const int sections = std::min(progress, kMaxDiarySections);
  const uint8_t language = g.settings.Language;
  size_t mark = 1;
  try {
    const std::vector<std::string> lines = ReadGameText(g, kDiaryFile);
    int section = 1;
    for (size_t at = 0; sections > 0; ++at) {
      const std::string& line = LineAt(lines, at);
      WrapParagraph(g, PickLanguage(line, language), menu_id::kTextDiary);
      // mark ends as the row count at the close of the section before the current one. With
      // progress 1 it stays at 1.
      if (section < progress) mark = list->Options.size();
      if (TrimBlanks(line).empty()) {
        if (section >= sections) break;
        ++section;
      }
    }
  } catch (const GameError& e) {
    ReportMenuError(g, e.what());
    return;
  }
  WrapParagraph(g, kSeparatorLine, menu_id::kTextDiary);
  const int rows = static_cast<int>(list->Options.size());
  // Clamped so the last page stays full and the top is never below 1: 40 rows, 20 visible and mark
  // 30 give min(30, 21) = 21.
  list->TopIndex = static_cast<uint16_t>(std::max(std::min(static_cast<int>(mark), rows - VisibleRows(g, *list) + 1), 1));
  SetItemValue(g, menu_id::kScrollBarLeft, 9);
  SetItemValue(g, menu_id::kScrollBarRight, 9);
}

// The diary view is recognised by its list id being present; otherwise the briefing is shown.
void ReloadTextPage(Game& g) {
  if (FindMenuItem(g.world, menu_id::kTextDiary) != nullptr)
    ShowDiary(g);
  else
    ShowBriefing(g);
}

void AppendClosingText(Game& g, int listId) {
  for (const std::string& line : ReadGameText(g, kClosingFile))
    WrapParagraph(g, PickLanguage(line, g.settings.Language), listId);
  WrapParagraph(g, "", listId);
  WrapParagraph(g, kSeparatorLine, listId);
}

// Pressing the button while credits run or have ended returns to the page, whose reset sets the
// button back to 0. Otherwise the credits lines are listed, followed by the closing text. On a
// read error the button and alignment are restored and the error is reported.
void ToggleCredits(Game& g) {
  SOvl* button = FindMenuItem(g.world, menu_id::kCredits);
  SOvl* list = TextList(g);
  if (button == nullptr || list == nullptr) return;
  if (button->ItemIndex != 0) {
    ReloadTextPage(g);
    return;
  }
  g.menus.CreditsTick = g.shell.FrameTick;
  button->ItemIndex = 1;
  list->Options.clear();
  list->Extra = 0;
  list->Align = 2;
  try {
    const std::vector<std::string> credits = ReadGameText(g, kCreditsFile);
    for (const std::string& line : credits) list->Options.push_back(PickLanguage(line, g.settings.Language));
    // The credits' own line count tells CreditsStep and SkipCredits where the closing text begins.
    g.menus.CreditsLineCount = static_cast<int>(credits.size());
    list->TopIndex = 1;
    AppendClosingText(g, list->Key);
  } catch (const GameError& e) {
    button->ItemIndex = 0;
    list->Align = 0;
    ReportMenuError(g, e.what());
  }
}

// Scrolls the credits one row per period, slower once the top row has moved past the credits into
// the closing text. Extra is set to the part of a line height passed: a line height of 16 with 375
// of 750 elapsed gives 8. At the last full page the button goes to 2 and scrolling stops.
void CreditsStep(Game& g) {
  SOvl* button = FindMenuItem(g.world, menu_id::kCredits);
  SOvl* list = TextList(g);
  if (button == nullptr || list == nullptr || button->ItemIndex != 1) return;
  const uint32_t period = list->TopIndex <= g.menus.CreditsLineCount ? 750 : 1750;
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps.
  const uint32_t elapsed = g.shell.FrameTick - g.menus.CreditsTick;
  const int lastTop = static_cast<int>(list->Options.size()) - VisibleRows(g, *list) + 1;
  if (list->TopIndex >= lastTop) {
    button->ItemIndex = 2;
    list->Extra = 0;
    return;
  }
  if (elapsed > period) {
    g.menus.CreditsTick = g.shell.FrameTick;
    ++list->TopIndex;
    list->Extra = 0;
    return;
  }
  list->Extra = static_cast<uint8_t>(std::min<uint32_t>(255, static_cast<uint32_t>(MenuLineHeight(g)) * elapsed / period));
}

// Jumps the top row to the last credits line, after which the closing text scrolls at the slower
// pace.
void SkipCredits(Game& g) {
  SOvl* button = FindMenuItem(g.world, menu_id::kCredits);
  SOvl* list = TextList(g);
  if (button == nullptr || list == nullptr || button->ItemIndex == 0) return;
  list->TopIndex = static_cast<uint16_t>(std::max(1, g.menus.CreditsLineCount));
  list->Extra = 0;
}

// Turns the diary view into the briefing view by moving its items to the briefing ids, and
// relabels the button to offer the diary. Ids 16 and 17 move to 14 and 15 along with the list.
// Returns false when the diary view is not present.
bool SwitchToBriefingView(Game& g) {
  if (FindMenuItem(g.world, menu_id::kTextDiary) == nullptr) return false;
  if (SOvl* button = FindMenuItem(g.world, menu_id::kBriefing)) button->Caption = Utf8ToCp1250("DIARY|DENÍK");
  Rename(g, menu_id::kBriefing, menu_id::kDiary);
  Rename(g, menu_id::kTextDiary, menu_id::kTextBriefing);
  Rename(g, 16, 14);
  Rename(g, 17, 15);
  return true;
}

// The reverse of SwitchToBriefingView: the briefing ids move back to the diary ids, and the button
// offers the briefing.
bool SwitchToDiaryView(Game& g) {
  if (FindMenuItem(g.world, menu_id::kTextBriefing) == nullptr) return false;
  if (SOvl* button = FindMenuItem(g.world, menu_id::kDiary)) button->Caption = Utf8ToCp1250("BRIEFING|ZADÁNÍ MISE");
  Rename(g, menu_id::kDiary, menu_id::kBriefing);
  Rename(g, menu_id::kTextBriefing, menu_id::kTextDiary);
  Rename(g, 14, 16);
  Rename(g, 15, 17);
  return true;
}

void FillMissionList(Game& g) {
  SOvl* list = FindMenuItem(g.world, menu_id::kMissionList);
  if (list == nullptr) return;
  list->Options.clear();
  // A progress character beyond the campaign still opens only the campaign's missions.
  const int count = std::min(CurrentProgress(g.pilots), kCampaignMissions);
  for (int k = 1; k <= count; ++k) list->Options.push_back(Utf8ToCp1250(MissionTitle(k)));
  list->ItemIndex = static_cast<uint16_t>(count);
  // Starts the list six rows above the newest mission, or at the top when there are fewer.
  list->TopIndex = static_cast<uint16_t>(std::max(1, count - 6));
  // With more than 26 missions open and the diary view present, the view switches to the briefing
  // of the selected mission.
  if (count > 26 && FindMenuItem(g.world, menu_id::kTextDiary) && FindMenuItem(g.world, menu_id::kBriefing)) {
    SwitchToBriefingView(g);
    ShowBriefing(g);
  }
  SelectMenuHelicopter(g);
}

}  // namespace orbane
