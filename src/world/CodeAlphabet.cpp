/*
 * Converts between characters of the code alphabet and their 1-based numbers, and turns a
 * mission's entry in the entity file list into its entity file numbers and file names.
 */
#include "world/CodeAlphabet.h"

namespace orbane {

const std::array<std::string_view, 37> kEntityFileList = {
    "",                                                     //
    "agz", "bgz", "cg",   "dgA", "egA", "fgA",              // 1-6
    "h",   "i",   "kjQ",  "ljQ", "mo",  "n",                // 7-12
    "po",  "q",   "r",    "s",   "t",   "juvQ",             // 13-18
    "wK",  "x",   "FujQ", "B",   "EH",  "yC",               // 19-24
    "DC",  "Iuj", "Ro",   "Ggz", "L",   "RC",               // 25-30
    "J",   "OH",  "M",    "P",   "N",   "juQ",              // 31-36
};

int CodeOf(char c) {
  const size_t pos = kCodeAlphabet.find(c);
  // find gives the 0-based index, so 'a' at index 0 yields 1, and npos yields 0.
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

char CodeChar(int k) {
  if (k < 1 || k > static_cast<int>(kCodeAlphabet.size())) return '\0';
  return kCodeAlphabet[static_cast<size_t>(k - 1)];
}

std::vector<int> EntityFileNumbers(int mission) {
  std::vector<int> numbers;
  if (mission < 1 || mission > 36) return numbers;
  // A character outside the alphabet yields 0 rather than being skipped.
  for (char c : kEntityFileList[static_cast<size_t>(mission)]) numbers.push_back(CodeOf(c));
  return numbers;
}

std::string EntityFileName(int k) { return "MISSIONS\\Mission" + std::to_string(k) + ".ent"; }

}  // namespace orbane
