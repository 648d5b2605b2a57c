// Virtual-key codes, shift states and menu shortcuts as the platform numbered them.
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

using Word = std::uint16_t;

inline constexpr Word VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_ESCAPE = 27, VK_SPACE = 32,
                      VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37,
                      VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                      VK_F1 = 112, VK_F2 = 113, VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_F12 = 123;

// A set of ssShift, ssAlt, ssCtrl bits.
using TShiftState = unsigned;
inline constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4;

// A shortcut packs the key with scShift, scCtrl, scAlt, as menus stored it.
using TShortCut = Word;
inline constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000, scNone = 0;
TShortCut ShortCut(Word key, TShiftState shift);
// "Ctrl+Del", "Alt+Enter", "Esc", "Ins", "F3", "Ctrl+F", ... ; an unknown text gives scNone.
TShortCut TextToShortCut(const std::string& text);
std::string ShortCutToText(TShortCut sc);

// The character a key gives in a key-press event (0 for keys that give none).
char16_t KeyToChar(Word key, TShiftState shift);

// Qt key codes and modifiers to and from ours.
Word KeyFromQt(int qtKey);
int KeyToQt(Word key);
TShiftState ShiftFromQt(int qtModifiers);
int ShiftToQt(TShiftState shift);

}  // namespace vcl
