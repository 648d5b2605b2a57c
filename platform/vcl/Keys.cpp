/*
 * Translates between the platform's key codes and the forms other code uses. A table pairs each
 * named key with its display text and its Qt key, and letters and digits are handled by their
 * ASCII codes. A shortcut packs a key into the low byte, with its modifiers as the high bits.
 * Key-press characters, Qt key codes and Qt modifiers are mapped to and from ours.
 */
#include "Keys.h"

#include <Qt>
#include <array>
#include <string_view>

#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// One row links a key code, its display name and its Qt key. Parsing and printing shortcuts and
// both Qt conversions all search the same rows.
struct KeyName {
  Word key;
  const char* name;
  int qt;
};

// The keys the menus and screens name; letters and digits are handled apart.
constexpr std::array<KeyName, 23> kKeys{{
    {VK_BACK, "BkSp", Qt::Key_Backspace},
    {VK_TAB, "Tab", Qt::Key_Tab},
    {VK_RETURN, "Enter", Qt::Key_Return},
    {VK_ESCAPE, "Esc", Qt::Key_Escape},
    {VK_SPACE, "Space", Qt::Key_Space},
    {VK_PRIOR, "PgUp", Qt::Key_PageUp},
    {VK_NEXT, "PgDn", Qt::Key_PageDown},
    {VK_END, "End", Qt::Key_End},
    {VK_HOME, "Home", Qt::Key_Home},
    {VK_LEFT, "Left", Qt::Key_Left},
    {VK_UP, "Up", Qt::Key_Up},
    {VK_RIGHT, "Right", Qt::Key_Right},
    {VK_DOWN, "Down", Qt::Key_Down},
    {VK_INSERT, "Ins", Qt::Key_Insert},
    {VK_DELETE, "Del", Qt::Key_Delete},
    {VK_F1, "F1", Qt::Key_F1},
    {VK_F2, "F2", Qt::Key_F2},
    {VK_F3, "F3", Qt::Key_F3},
    {VK_F4, "F4", Qt::Key_F4},
    {VK_F5, "F5", Qt::Key_F5},
    {117, "F6", Qt::Key_F6},
    {118, "F7", Qt::Key_F7},
    {VK_F12, "F12", Qt::Key_F12},
}};

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
  // Only the low byte keeps the key, since the modifier bits sit above it: Ctrl+F is 'F' (0x46) |
  // 0x4000 = 0x4046.
  TShortCut sc = key & 0xFF;
  if (shift & ssShift) sc |= scShift;
  if (shift & ssCtrl) sc |= scCtrl;
  if (shift & ssAlt) sc |= scAlt;
  return sc;
}

TShortCut TextToShortCut(const std::string& text) {
  std::string_view rest(text);
  TShortCut mods = 0;
  for (;;) {
    const auto plus = rest.find('+');
    // A '+' at the very end is not a separator, so "Ctrl+" is left whole and ends as scNone.
    if (plus == std::string_view::npos || plus + 1 == rest.size()) break;
    const std::string mod = rtl::UpperCase(rest.substr(0, plus));
    if (mod == "CTRL")
      mods |= scCtrl;
    else if (mod == "ALT")
      mods |= scAlt;
    else if (mod == "SHIFT")
      mods |= scShift;
    else
      return scNone;
    rest.remove_prefix(plus + 1);
  }
  for (const auto& k : kKeys)
    if (rtl::SameText(rest, k.name)) return mods | k.key;
  // These long names are accepted on input, but ShortCutToText prints the table's short names.
  if (rtl::SameText(rest, "Return")) return mods | VK_RETURN;
  if (rtl::SameText(rest, "Escape")) return mods | VK_ESCAPE;
  if (rtl::SameText(rest, "Insert")) return mods | VK_INSERT;
  if (rtl::SameText(rest, "Delete")) return mods | VK_DELETE;
  if (rest.size() == 1) {
    const char c = rest[0];
    // A single lowercase letter is raised, so "ctrl+f" gives the same 0x4046 as "Ctrl+F".
    if (c >= 'a' && c <= 'z') return mods | static_cast<Word>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return mods | static_cast<Word>(c);
  }
  // An empty text or an unnamed key, "Ctrl++" for one, gives scNone.
  return scNone;
}

std::string ShortCutToText(TShortCut sc) {
  if (sc == scNone) return {};
  std::string out;
  // The modifiers are always printed in the order Ctrl, Alt, Shift, whatever order the text gave
  // them in.
  if (sc & scCtrl) out += "Ctrl+";
  if (sc & scAlt) out += "Alt+";
  if (sc & scShift) out += "Shift+";
  const Word key = sc & 0xFF;
  for (const auto& k : kKeys)
    if (k.key == key) return out + k.name;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return out + static_cast<char>(key);
  // A key with no name that is not a letter or digit is printed as '#' and its number, such as
  // "Ctrl+#186". TextToShortCut does not read that form back.
  return out + "#" + std::to_string(key);
}

char16_t KeyToChar(Word key, TShiftState shift) {
  // A Ctrl or Alt combination gives no character.
  if (shift & (ssCtrl | ssAlt)) return 0;
  if (key == VK_RETURN || key == VK_ESCAPE || key == VK_BACK || key == VK_TAB || key == VK_SPACE)
    return static_cast<char16_t>(key);
  if (key >= 'A' && key <= 'Z')
    return static_cast<char16_t>((shift & ssShift) ? key : key - 'A' + 'a');
  if (key >= '0' && key <= '9') return static_cast<char16_t>(key);
  return 0;
}

Word KeyFromQt(int qtKey) {
  // The keypad Enter and Qt's Backtab (Shift+Tab) fold into Return and Tab. Only one direction
  // maps them, so KeyToQt returns Key_Return and Key_Tab.
  if (qtKey == Qt::Key_Enter) return VK_RETURN;
  if (qtKey == Qt::Key_Backtab) return VK_TAB;
  for (const auto& k : kKeys)
    if (k.qt == qtKey) return k.key;
  if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
    return static_cast<Word>(qtKey);  // Qt numbers letters and digits as the platform did
  return 0;
}

int KeyToQt(Word key) {
  for (const auto& k : kKeys)
    if (k.key == key) return k.qt;
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) return key;
  return Qt::Key_unknown;
}

TShiftState ShiftFromQt(int m) {
  TShiftState s = 0;
  // Any other Qt modifier, such as Meta, is dropped.
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (m & Qt::AltModifier) s |= ssAlt;
  return s;
}

int ShiftToQt(TShiftState s) {
  int m = Qt::NoModifier;
  if (s & ssShift) m |= Qt::ShiftModifier;
  if (s & ssCtrl) m |= Qt::ControlModifier;
  if (s & ssAlt) m |= Qt::AltModifier;
  return m;
}

}  // namespace vcl
