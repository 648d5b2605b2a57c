// The DevExpress-shaped style repository: named styles, each a colour and a font, and named
// style sheets that group them for a kind of view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Graphics.h"
#include "rtl/Classes.h"

namespace vcl {

class TcxStyle : public rtl::TComponent {
  RTL_CLASS(TcxStyle, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  TColor Color = clWindow;
  TColor TextColor = clWindowText;
  TFont Font;
};

struct TcxGridStyleSheet {
  std::string Name, Caption;
  bool Banded = false;  // for banded table views
};

class TcxStyleRepository : public rtl::TComponent {
  RTL_CLASS(TcxStyleRepository, rtl::TComponent)
 public:
  using rtl::TComponent::TComponent;
  // The style is owned by the repository; a name already taken raises.
  TcxStyle* CreateStyle(const std::string& name);
  int StyleCount() const { return static_cast<int>(styles_.size()); }
  TcxStyle* Styles(int i) const { return styles_.at(static_cast<std::size_t>(i)); }
  TcxStyle* FindStyle(const std::string& name) const;  // nullptr when absent
  TcxGridStyleSheet& AddStyleSheet(std::string name, std::string caption, bool banded);
  int StyleSheetCount() const { return static_cast<int>(sheets_.size()); }
  const TcxGridStyleSheet& StyleSheets(int i) const {
    return sheets_.at(static_cast<std::size_t>(i));
  }

 private:
  std::vector<TcxStyle*> styles_;
  std::vector<TcxGridStyleSheet> sheets_;
};

}  // namespace vcl
