// The language dispatcher and the per-form translators of the screens.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rtl/Classes.h"
#include "vcl/Dialogs.h"

namespace lang {

class TsiLang;

// Numbers the languages from 1 ("Portuguese", "Spanish", "English"); changing the active
// language re-applies every translator bound to it.
class TsiLangDispatcher : public rtl::TComponent {
  RTL_CLASS(TsiLangDispatcher, rtl::TComponent)
 public:
  explicit TsiLangDispatcher(rtl::TComponent* AOwner);
  ~TsiLangDispatcher() override;

  const std::vector<std::string>& LangNames() const { return names_; }
  void SetLangNames(std::vector<std::string> names) { names_ = std::move(names); }
  int LanguageCount() const { return static_cast<int>(names_.size()); }
  int ActiveLanguage() const { return active_; }
  // A number below 1 counts as 1; a language without texts shows Portuguese.
  void SetActiveLanguage(int language);

 protected:
  void Notification(rtl::TComponent* c, rtl::TOperation op) override;

 private:
  friend class TsiLang;
  std::vector<std::string> names_{"Portuguese", "Spanish", "English"};
  int active_ = 1;
  std::vector<TsiLang*> translators_;
};

// Translates the components of its owner (a form) by name and property. Each row holds the
// texts by language, Portuguese first; an empty cell keeps the Portuguese text.
class TsiLang : public rtl::TComponent {
  RTL_CLASS(TsiLang, rtl::TComponent)
 public:
  explicit TsiLang(rtl::TComponent* AOwner);
  ~TsiLang() override;

  TsiLangDispatcher* LangDispatcher() const { return dispatcher_; }
  // Binds to the dispatcher and takes its language at once.
  void SetLangDispatcher(TsiLangDispatcher* d);
  int ActiveLanguage() const { return active_; }
  void SetActiveLanguage(int language);

  // Property is "Caption", "Hint" or "Text".
  void AddTranslation(std::string component, std::vector<std::string> texts,
                      std::string property = "Caption");
  void AddString(std::string name, std::vector<std::string> texts);
  // A named string in the active language; "" when the name is unknown.
  std::string GetText(const std::string& name) const;
  // The message boxes' captions and buttons in one language; empty fields keep Portuguese.
  void SetMsgDlgTexts(int language, const vcl::TMsgDlgTexts& texts);

  // Puts the active language's texts on the components.
  void Apply();

 protected:
  void Notification(rtl::TComponent* c, rtl::TOperation op) override;

 private:
  struct Row {
    std::string component;
    std::string property;
    std::vector<std::string> texts;
  };
  const std::string& Pick(const std::vector<std::string>& texts) const;
  void ApplyRow(const Row& r) const;
  void ApplyMsgDlgTexts() const;
  TsiLangDispatcher* dispatcher_ = nullptr;
  int active_ = 1;
  std::vector<Row> rows_;
  std::vector<std::pair<std::string, std::vector<std::string>>> strings_;
  std::vector<std::optional<vcl::TMsgDlgTexts>> msgTexts_;  // by language - 1
};

}  // namespace lang
