// The pictures of the buttons: one table from what a button does to an icon of the desktop's
// theme, loaded by name through Qt, with a picture of Qt's own style behind each, so a machine
// without the theme still shows a picture on every button.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <string>

namespace vcl {

enum class TButtonRole {
  New,
  Edit,
  Delete,
  Save,
  Close,
  Ok,
  Cancel,
  Find,
  Filter,
  Print,
  Apply,
  Add,
  Remove,
  CheckAll,
  UncheckAll,
  Invert,
  Pick,
  Table,
};
inline constexpr int kButtonRoleCount = static_cast<int>(TButtonRole::Table) + 1;

// The theme's name of the role's icon ("document-save").
const char* IconName(TButtonRole role);
// The role's icon: the theme's, else the style's, else one drawn here; never a null icon.
QIcon ButtonIcon(TButtonRole role);
// The icon as a square picture of `side` pixels, as a button's glyph takes it.
QPixmap ButtonGlyph(TButtonRole role, int side = 16);

// Where Qt looks for icon themes, and the theme taken when the platform names none. Run once,
// before the first icon is asked for; later calls change nothing.
void SetUpIconTheme();

}  // namespace vcl
