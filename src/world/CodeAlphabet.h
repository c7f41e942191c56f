#pragma once
// The game's code alphabet: the k-th character stands for the number k in pilot progress, in the
// per-mission entity file lists and in the time and kind codes of radio talk lines.
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace orbane {

// Lower-case letters (1..26), capitals (27..52), digits (53..62), then 23 punctuation characters
// that are harmless in text files and file names (no bar, slashes, quotes, wildcards or space).
constexpr std::string_view kCodeAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!#$%&()+,-.:;=@[]^_`{}~";
static_assert(kCodeAlphabet.size() == 85);

// The 1-based position of c in the alphabet, 0 when it is not there.
int CodeOf(char c);
// The character for k in 1..85; '\0' outside.
char CodeChar(int k);

// Entry m (1..36) names the entity files mission m reads, one character per file, in order.
// Entry 0 is empty.
extern const std::array<std::string_view, 37> kEntityFileList;
// The entity file numbers of mission m in load order; empty for a number outside 1..36.
std::vector<int> EntityFileNumbers(int mission);
// "MISSIONS\Mission" + k + ".ent".
std::string EntityFileName(int k);

}  // namespace orbane
