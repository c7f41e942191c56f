#pragma once
// The texts of the menus' lower text area: the briefing of the selected mission, the pilot's diary,
// the credits with the closing text, and the mission list they follow.
#include <string>
#include <string_view>
#include <vector>

#include "entities/Records.h"

namespace orbane {

class Game;

constexpr int kMaxDiarySections = 27;
// The line that closes the diary and the closing text: 59 hyphens.
extern const std::string kSeparatorLine;

// Word-wraps one paragraph (Windows-1250, language already picked) onto the rows of list listId,
// at the list's width less 10 pixels with the main font at the menus' scale. An empty paragraph
// gives one row holding a single blank; a word wider than the list stays whole on its own row.
void WrapParagraph(Game& game, std::string_view text, int listId);

// The text list shown now (id 12 in the briefing view, 13 in the diary view), or null.
SOvl* TextList(Game& game);
// The briefing of the selected mission, or the current pilot's diary, into the text list. A file
// that cannot be read leaves one message naming it in the list instead.
void ShowBriefing(Game& game);
void ShowDiary(Game& game);
// Whichever of the two the text area shows now.
void ReloadTextPage(Game& game);
// DATA\ft.dat wrapped onto the list, then an empty paragraph and the separator line. Throws
// GameError naming the file when it cannot be read.
void AppendClosingText(Game& game, int listId);

// The credits button: starts the credits, or brings back the diary or briefing while they show.
void ToggleCredits(Game& game);
// Once a frame after presenting: scrolls running credits.
void CreditsStep(Game& game);
// The "*" key: jumps over the credits to the closing text.
void SkipCredits(Game& game);

// The current pilot's missions into the mission list, the newest selected; past 26 missions the
// view switches from the diary to the briefing. Then the helicopter of the selected mission.
void FillMissionList(Game& game);
// The menus' action 9 without reading: button 8 becomes 9, list 13 becomes 12, arrows 16 and 17
// become 14 and 15 (and the reverse for the diary). False when the view is that one already.
bool SwitchToBriefingView(Game& game);
bool SwitchToDiaryView(Game& game);

// A list's visible rows at the menus' line height.
int VisibleRows(const Game& game, const SOvl& list);

}  // namespace orbane
