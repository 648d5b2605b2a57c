// Column maps against golden files written from the tables of the maps' definition, never from
// the code: one line per item, "map position "item" "column" "key" type", texts in quotes so
// that "" and " " differ. Lines starting with # are comments.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "UDeDadosParaJSON.h"

namespace vorna::test {

// The type names by ordinal, as the test knows them (not the plug-in's own table).
inline std::string TypeName(frame::TJSONTipoCampo t) {
  static const char* const kNames[] = {"tpString", "tpNumeric",  "tpInteger", "tpBoolean",
                                       "tpDate",   "tpDateTime", "tpMoney"};
  const int i = static_cast<int>(t);
  return i >= 0 && i < 7 ? kNames[i] : "ordinal " + std::to_string(i);
}

inline std::string Quoted(const std::string& s) {
  return '"' + s + '"';
}

// The maps as golden lines; a map that does not exist gives one line saying so.
inline std::vector<std::string> MapLines(std::span<const frame::TDefinicaoMapa> maps) {
  std::vector<std::string> out;
  for (const frame::TDefinicaoMapa& m : maps) {
    const rtl::TStringList* list = *m.Mapa;
    const std::string name(m.Nome);
    if (!list) {
      out.push_back(name + " does not exist");
      continue;
    }
    for (int i = 0; i < list->Count(); ++i) {
      const auto* e = dynamic_cast<const frame::TDeDadosParaJSON*>(list->Objects(i));
      if (!e) {
        out.push_back(name + " " + std::to_string(i + 1) + " has no entry");
        continue;
      }
      out.push_back(name + " " + std::to_string(i + 1) + " " + Quoted(list->Strings(i)) + " " +
                    Quoted(e->NomeColunaDataSet()) + " " + Quoted(e->NomeColunaAPI()) + " " +
                    TypeName(e->TipoDoCampoJSON()));
    }
  }
  return out;
}

inline std::vector<std::string> GoldenLines(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in) << "cannot read " << path;
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') out.push_back(line);
  return out;
}

// Line by line, so that a failure names the item that differs.
inline void ExpectMapsAsGolden(std::span<const frame::TDefinicaoMapa> maps,
                               const std::string& path) {
  const std::vector<std::string> got = MapLines(maps), want = GoldenLines(path);
  for (std::size_t i = 0; i < std::max(got.size(), want.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "(no item)", i < want.size() ? want[i] : "(no line)")
        << "line " << i + 1 << " of " << path;
}

}  // namespace vorna::test
