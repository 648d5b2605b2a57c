// A form as recorded for comparison: the script's outline (controls, captions, states, menus),
// then every control's geometry, tab order, hint, colour and font, one line each, indented by
// nesting. Two forms with the same record look and behave alike to a user.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "vcl/Controls.h"
#include "vcl/DBCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Script.h"

namespace vorna::test {

inline void LayoutOf(const vcl::TControl& c, int depth, std::ostringstream& out) {
  out << std::string(depth * 2, ' ') << c.ClassName() << ' ' << c.Name() << " [" << c.Left() << ','
      << c.Top();
  // A label sized to its caption measures by the machine's fonts: only where it starts counts.
  const auto* label = dynamic_cast<const vcl::TLabel*>(&c);
  if (label && label->AutoSize())
    out << ",auto";
  else
    out << ',' << c.Width() << ',' << c.Height();
  out << "] align=" << c.Align();
  if (const auto* b = dynamic_cast<const vcl::TDBFieldBinding*>(&c))
    out << " field=" << (b->DataSource() ? b->DataSource()->Name() : "-") << '.' << b->DataField();
  const auto* w = dynamic_cast<const vcl::TWinControl*>(&c);
  if (w && !dynamic_cast<const vcl::TForm*>(w))
    out << " tab=" << w->TabOrder() << (w->TabStop() ? " stop" : "");
  if (!c.Hint().empty() || c.ShowHint())
    out << " hint=\"" << c.Hint() << '"' << (c.ShowHint() ? "+" : "");
  if (c.PopupMenu()) out << " popup=" << c.PopupMenu()->Name();
  out << " color=" << c.Color() << (c.ParentColor() ? "p" : "");
  const vcl::TFont& f = c.Font();
  out << " font=" << f.Name() << '/' << f.Size() << '/' << f.Style() << '/' << f.Color()
      << (c.ParentFont() ? "p" : "") << '\n';
  if (w)
    for (int i = 0; i < w->ControlCount(); ++i) LayoutOf(*w->Controls(i), depth + 1, out);
}

inline std::string FormRecord(const vcl::Script& script, vcl::TForm& form) {
  std::ostringstream out;
  out << script.Outline(form) << "--\n";
  LayoutOf(form, 0, out);
  return out.str();
}

// The recorded text of `path`, "" when there is none yet.
inline std::string ReadRecord(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace vorna::test
