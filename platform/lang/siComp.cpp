#include "siComp.h"

#include <algorithm>

#include "vcl/Controls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"

namespace lang {

TsiLangDispatcher::TsiLangDispatcher(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

// The translators hear of it through the free notification and forget us.
TsiLangDispatcher::~TsiLangDispatcher() = default;

void TsiLangDispatcher::SetActiveLanguage(int language) {
  active_ = std::max(1, language);
  for (TsiLang* t : translators_) t->SetActiveLanguage(active_);
}

void TsiLangDispatcher::Notification(rtl::TComponent* c, rtl::TOperation op) {
  rtl::TComponent::Notification(c, op);
  if (op == rtl::TOperation::opRemove)
    translators_.erase(std::remove(translators_.begin(), translators_.end(), c),
                       translators_.end());
}

TsiLang::TsiLang(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

TsiLang::~TsiLang() {
  SetLangDispatcher(nullptr);
}

void TsiLang::SetLangDispatcher(TsiLangDispatcher* d) {
  if (d == dispatcher_) return;
  if (dispatcher_) {
    auto& list = dispatcher_->translators_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    dispatcher_->RemoveFreeNotification(this);
  }
  dispatcher_ = d;
  if (!d) return;
  d->translators_.push_back(this);
  d->FreeNotification(this);
  SetActiveLanguage(d->ActiveLanguage());
}

void TsiLang::Notification(rtl::TComponent* c, rtl::TOperation op) {
  rtl::TComponent::Notification(c, op);
  if (op == rtl::TOperation::opRemove && c == dispatcher_) dispatcher_ = nullptr;
}

void TsiLang::SetActiveLanguage(int language) {
  active_ = std::max(1, language);
  Apply();
}

void TsiLang::AddTranslation(std::string component, std::vector<std::string> texts,
                             std::string property) {
  rows_.push_back({std::move(component), std::move(property), std::move(texts)});
  ApplyRow(rows_.back());
}

void TsiLang::AddString(std::string name, std::vector<std::string> texts) {
  strings_.emplace_back(std::move(name), std::move(texts));
}

const std::string& TsiLang::Pick(const std::vector<std::string>& texts) const {
  static const std::string none;
  const std::size_t i = static_cast<std::size_t>(active_ - 1);
  if (i < texts.size() && !texts[i].empty()) return texts[i];
  return texts.empty() ? none : texts.front();
}

std::string TsiLang::GetText(const std::string& name) const {
  for (const auto& [n, texts] : strings_)
    if (rtl::SameText(n, name)) return Pick(texts);
  return {};
}

void TsiLang::SetMsgDlgTexts(int language, const vcl::TMsgDlgTexts& texts) {
  if (language < 1) return;
  if (msgTexts_.size() < static_cast<std::size_t>(language)) msgTexts_.resize(language);
  msgTexts_[language - 1] = texts;
  ApplyMsgDlgTexts();
}

void TsiLang::Apply() {
  for (const Row& r : rows_) ApplyRow(r);
  ApplyMsgDlgTexts();
}

void TsiLang::ApplyRow(const Row& r) const {
  // A row may name a component that a derived form removed: nothing to translate then.
  rtl::TComponent* c = Owner() ? Owner()->FindComponent(r.component) : nullptr;
  if (!c) return;
  const std::string& text = Pick(r.texts);
  if (text.empty()) return;
  if (auto* item = dynamic_cast<vcl::TMenuItem*>(c)) {
    if (rtl::SameText(r.property, "Caption")) item->SetCaption(text);
    if (rtl::SameText(r.property, "Hint")) item->SetHint(text);
    return;
  }
  if (auto* ctl = dynamic_cast<vcl::TControl*>(c)) {
    if (rtl::SameText(r.property, "Caption")) ctl->SetCaption(text);
    if (rtl::SameText(r.property, "Hint")) ctl->SetHint(text);
    if (auto* edit = dynamic_cast<vcl::TCustomEdit*>(c); edit && rtl::SameText(r.property, "Text"))
      edit->SetText(text);
  }
}

void TsiLang::ApplyMsgDlgTexts() const {
  if (msgTexts_.empty()) return;
  vcl::TMsgDlgTexts out;  // the Portuguese texts
  if (msgTexts_[0]) out = *msgTexts_[0];
  const std::size_t i = static_cast<std::size_t>(active_ - 1);
  if (i > 0 && i < msgTexts_.size() && msgTexts_[i]) {
    const vcl::TMsgDlgTexts& t = *msgTexts_[i];
    auto take = [](std::string& into, const std::string& from) {
      if (!from.empty()) into = from;
    };
    take(out.Warning, t.Warning);
    take(out.Error, t.Error);
    take(out.Information, t.Information);
    take(out.Confirmation, t.Confirmation);
    take(out.Yes, t.Yes);
    take(out.No, t.No);
    take(out.OK, t.OK);
    take(out.Cancel, t.Cancel);
    take(out.Abort, t.Abort);
    take(out.Retry, t.Retry);
    take(out.Ignore, t.Ignore);
  }
  vcl::MsgDlgTexts() = out;
}

}  // namespace lang
