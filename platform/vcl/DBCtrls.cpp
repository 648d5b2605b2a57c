/*
 * Implements the data-aware controls: each pairs a standard control with a field binding, shows
 * the field through ShowField and writes it back through StoreField. User changes pass through
 * AcceptChange or AcceptChoice before the base handlers run, and a refused change reloads the
 * field into the control. A lookup combo fills its items from a second dataset, read in place, and
 * maps the chosen item to a key. A date edit works through a fixed mask. A navigator of ten speed
 * buttons moves or edits the dataset and enables each button from the dataset's state.
 */
#include "DBCtrls.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "Buttons.h"
#include "Dialogs.h"
#include "Forms.h"
#include "db/DataSet.h"
#include "rtl/SysUtils.h"
#include "rtl/Variant.h"

namespace vcl {

namespace {

// The first of "a;b;c".
std::string FirstValue(const std::string& values) {
  // Without a ';', npos takes the whole string: "Y;S" gives "Y", "S" gives "S".
  return values.substr(0, values.find(';'));
}

// Matches case-insensitively against each item of "a;b;c". The <= bound also tests the empty item
// after a trailing ';', so "S;" accepts an empty text, and so does an empty list.
bool InValues(const std::string& text, const std::string& values) {
  std::size_t start = 0;
  while (start <= values.size()) {
    const std::size_t end = std::min(values.find(';', start), values.size());
    if (rtl::SameText(text, values.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool TDBFieldBinding::StartEdit() {
  bool ok = false;
  try {
    // entering_ is set only while link_.Edit runs, and is restored on return or exception alike.
    detail::ScopedFlag entering(entering_);
    ok = link_.Edit();
  } catch (...) {
    link_.Reset();  // refused (BeforeEdit, no row): the control shows the field again
    throw;
  }
  return ok;
}

// ---- TDBEdit ----

TDBEdit::TDBEdit(rtl::TComponent* AOwner) : TDBControl(AOwner) {}

void TDBEdit::SetPasswordChar(char16_t c) {
  passwordChar_ = c;
  // Any nonzero character switches to password echo; before the editor exists, ApplyEditor applies
  // it later.
  if (QLineEdit* e = LineEdit()) e->setEchoMode(c ? QLineEdit::Password : QLineEdit::Normal);
}

void TDBEdit::ApplyEditor() {
  if (passwordChar_) SetPasswordChar(passwordChar_);
  TDBControl::ApplyEditor();
}

void TDBEdit::ShowField() {
  bde::TField* f = Field();
  // The mask is reset only when the field's mask differs, so scrolling through rows does not
  // reapply the same mask.
  if (f && f->EditMask() != fieldMask_) {
    fieldMask_ = f->EditMask();
    SetEditMask(fieldMask_);
  }
  if (f && f->DataType() == bde::ftString && f->Size() > 0) SetMaxLength(f->Size());
  // The field's text, or what its OnGetText makes of it; "" without a field.
  SetText(f ? f->Text() : std::string());
}

// A text the field cannot take leaves the column as it was and says so in the user's words.
void TDBEdit::StoreField() {
  bde::TField* f = Field();
  if (!f) return;
  try {
    // A conversion failure on a numeric or date field is raised again with the trimmed typed text
    // quoted; any other field raises the original error.
    f->SetText(Text());
  } catch (const rtl::EConvertError&) {
    const std::string quoted = "“" + rtl::Trim(EditText()) + "”";
    if (dynamic_cast<bde::TNumericField*>(f))
      throw rtl::EConvertError(quoted + " não é um número válido.");
    if (dynamic_cast<bde::TDateTimeField*>(f))
      throw rtl::EConvertError(quoted + " não é uma data válida.");
    throw;
  }
}

void TDBEdit::KeyPress(char16_t& key) {
  // The base step runs first and may already refuse the key; control characters such as backspace
  // always pass.
  TCustomMaskEdit::KeyPress(key);
  if (key < 32 || !dynamic_cast<bde::TNumericField*>(Field())) return;
  // For numeric fields only digits, signs and the locale's decimal separator are accepted;
  // anything else, such as a thousands separator, is refused.
  const bool allowed = (key >= '0' && key <= '9') || key == '+' || key == '-' ||
                       key == static_cast<char16_t>(rtl::FormatSettings().DecimalSeparator);
  if (!allowed) key = 0;
}

std::string TDBEdit::DisplayText() const {
  if (!passwordChar_) return TCustomMaskEdit::DisplayText();
  const QString shown = QString::fromStdString(Text());
  // One password character per UTF-16 unit of the text, so the length shows but the text does not.
  return QString(shown.size(), QChar(passwordChar_)).toStdString();
}

void TDBEdit::Change() {
  if (AcceptChange()) TCustomMaskEdit::Change();
}

void TDBEdit::DoExit() {
  // If the text is refused, PostPending raises here and the base exit step never runs, so the
  // focus stays on the edit.
  PostPending();
  TCustomEdit::DoExit();  // the mask was checked once, by PostPending
}

void TDBEdit::PostPending() {
  // The mask is checked first, so a text that does not fit it never reaches the field.
  ValidateEdit();
  TDBControl::PostPending();
}

bool TDBEdit::WantsKey(Word key, TShiftState shift) const {
  // Esc drops the typed text instead of closing the form, while there is some.
  if (key == VK_ESCAPE && link_.IsModified()) return true;
  return TCustomMaskEdit::WantsKey(key, shift);
}

bool TDBEdit::QtEvent(QObject* watched, QEvent* e) {
  // Pairs with WantsKey: Esc throws away the typed text by reloading the field, then selects it
  // all and consumes the key.
  if (e->type() == QEvent::KeyPress && link_.IsModified() &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
    link_.Reset();
    SelectAll();
    return true;
  }
  return TCustomMaskEdit::QtEvent(watched, e);
}

// ---- TDBMemo ----

TDBMemo::TDBMemo(rtl::TComponent* AOwner) : TDBControl(AOwner) {}

void TDBMemo::ShowField() {
  SetText(Field() ? Field()->AsString() : std::string());
}

void TDBMemo::StoreField() {
  if (bde::TField* f = Field()) f->SetAsString(Text());
}

void TDBMemo::Change() {
  if (AcceptChange()) TCustomMemo::Change();
}

// ---- TDBCheckBox ----

TDBCheckBox::TDBCheckBox(rtl::TComponent* AOwner) : TDBControl(AOwner) {}

void TDBCheckBox::StoreField() {
  bde::TField* f = Field();
  // A grayed box stores null; a box without a field does nothing.
  if (!f || State() == cbGrayed) {
    if (f) f->Clear();
    return;
  }
  // Boolean fields take the checked state itself; other fields take the first item of ValueChecked
  // or ValueUnchecked.
  if (f->DataType() == bde::ftBoolean)
    f->SetAsBoolean(Checked());
  else
    f->SetText(FirstValue(Checked() ? valueChecked_ : valueUnchecked_));
}

void TDBCheckBox::SetValueChecked(std::string v) {
  valueChecked_ = std::move(v);
  // Reloads so the box shows the field under the new value list at once.
  LoadField();
}

void TDBCheckBox::SetValueUnchecked(std::string v) {
  valueUnchecked_ = std::move(v);
  LoadField();
}

void TDBCheckBox::ShowField() {
  bde::TField* f = Field();
  TCheckBoxState s = cbUnchecked;
  // Null is grayed only when AllowGrayed. A text matching neither list is grayed when allowed,
  // else unchecked.
  if (f && f->IsNull()) {
    s = AllowGrayed() ? cbGrayed : cbUnchecked;
  } else if (f && f->DataType() == bde::ftBoolean) {
    s = f->AsBoolean() ? cbChecked : cbUnchecked;
  } else if (f) {
    const std::string t = f->Text();
    if (InValues(t, valueChecked_))
      s = cbChecked;
    else if (!InValues(t, valueUnchecked_) && AllowGrayed())
      s = cbGrayed;
  }
  // Quietly, so showing a row never runs the click handlers.
  SetCheckedQuietly(s);
}

void TDBCheckBox::Click() {
  // Read before AcceptChoice, because starting the edit reloads the row and would overwrite the
  // user's choice; OnClick runs only when the choice is accepted.
  const TCheckBoxState wanted = State();
  // The edit reloaded the row; the user's choice stands.
  if (AcceptChoice([&] { SetCheckedQuietly(wanted); })) TCheckBox::Click();
}

// ---- TDBComboBox ----

TDBComboBox::TDBComboBox(rtl::TComponent* AOwner) : TDBControl(AOwner) {}

void TDBComboBox::ShowField() {
  SetText(Field() ? Field()->Text() : std::string());
}

void TDBComboBox::StoreField() {
  if (bde::TField* f = Field()) f->SetText(Text());
}

void TDBComboBox::Change() {
  if (AcceptChange()) TComboBox::Change();
}

// ---- TDBImage ----

TDBImage::TDBImage(rtl::TComponent* AOwner) : TDBControl(AOwner) {
  // Chains onto any handler already set, so that handler still runs before the field is updated.
  auto previous = Picture().OnChange;
  Picture().OnChange = [this, previous] {
    if (previous) previous();
    PictureChanged();
  };
}

void TDBImage::ShowField() {
  auto* blob = dynamic_cast<bde::TBlobField*>(Field());
  // A non-blob field, a null value or unreadable bytes all show as an empty picture.
  if (!blob || blob->IsNull()) {
    Picture().Clear();
    return;
  }
  try {
    Picture().LoadFromBytes(blob->AsBytes());
  } catch (const rtl::Exception&) {
    Picture().Clear();  // not a picture: shown empty rather than failing the scroll
  }
}

void TDBImage::PictureChanged() {
  auto* blob = dynamic_cast<bde::TBlobField*>(Field());
  // loading_ marks a picture change made by the control itself rather than by the user.
  if (loading_ || !blob) return;
  // When the row cannot enter edit, the picture goes back to the field's value before the error is
  // raised.
  if (!StartEdit()) {
    LoadField();
    throw rtl::Exception("A imagem não pode ser alterada agora.");
  }
  detail::ScopedFlag loading(loading_);  // the field's change reloads nothing new
  if (Picture().Empty())
    blob->Clear();
  else
    blob->SetAsBytes(Picture().SaveToBytes());
}

// ---- TDBLookupComboBox ----

class TDBLookupComboBox::ListLink : public bde::TDataLink {
 public:
  explicit ListLink(TDBLookupComboBox& owner) : owner_(owner) {}

 protected:
  // Only activation and new data rebuild the list; scrolling and record edits in the list dataset
  // are ignored, since the list is read in place.
  void ActiveChanged() override { Reload(); }
  void DataSetChanged() override { Reload(); }
  void DataSetScrolled(int) override {}
  void RecordChanged(bde::TField*) override {}

 private:
  void Reload() { owner_.LoadList(); }
  TDBLookupComboBox& owner_;
};

TDBLookupComboBox::TDBLookupComboBox(rtl::TComponent* AOwner)
    : TDBControl(AOwner), listLink_(std::make_unique<ListLink>(*this)) {
  // A drop-down list, so only listed entries can be chosen and each has a key.
  SetStyle(csDropDownList);
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

bde::TDataSource* TDBLookupComboBox::ListSource() const {
  return listLink_->DataSource();
}

void TDBLookupComboBox::SetListSource(bde::TDataSource* s) {
  listLink_->SetDataSource(s);
  LoadList();
}

void TDBLookupComboBox::SetKeyField(std::string f) {
  keyField_ = std::move(f);
  LoadList();
}

void TDBLookupComboBox::SetListField(std::string f) {
  listField_ = std::move(f);
  LoadList();
}

std::string TDBLookupComboBox::KeyValue() const {
  const int i = ItemIndex();
  // keys_ runs parallel to the items; no selection gives an empty key.
  return i >= 0 && i < static_cast<int>(keys_.size()) ? keys_[i] : std::string();
}

void TDBLookupComboBox::StoreField() {
  // With no selection the field is set to an empty text.
  if (bde::TField* f = Field()) f->SetText(KeyValue());
}

void TDBLookupComboBox::LoadList() {
  // Both lists start empty, so an inactive source or an unset field name gives an empty list.
  keys_.clear();
  std::vector<std::string> shown;
  bde::TDataSet* ds = listLink_->DataSet();
  if (listLink_->Active() && ds && !keyField_.empty() && !listField_.empty()) {
    bde::TField* key = ds->FieldByName(keyField_);
    bde::TField* list = ds->FieldByName(listField_);
    // Read in place: the list's cursor, its scroll handlers and a row edited there stay put.
    const int n = ds->RecordCount();
    keys_.reserve(static_cast<std::size_t>(n));
    shown.reserve(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
      keys_.push_back(key->TextOf(ds->RowValue(r, key->Index())));
      shown.push_back(list->DisplayTextOf(ds->RowValue(r, list->Index())));
    }
  }
  {
    // Replacing the items is marked as the control's own change; LoadField then selects the item
    // for the field's current key.
    detail::ScopedFlag loading(loading_);
    Items().Clear();
    for (std::string& s : shown) Items().Add(std::move(s));
  }
  LoadField();
}

void TDBLookupComboBox::ShowField() {
  // Exact, case-sensitive match of the key text; an empty key selects nothing, even if some row
  // has an empty key.
  const std::string key = Field() ? Field()->Text() : std::string();
  int index = -1;
  for (std::size_t i = 0; i < keys_.size() && !key.empty(); ++i)
    if (keys_[i] == key) {
      index = static_cast<int>(i);
      break;
    }
  SetItemIndex(index);
}

void TDBLookupComboBox::Change() {
  // Read before AcceptChange, which may reload the field; the callback puts the user's choice back
  // quietly.
  const int wanted = ItemIndex();
  const bool go = AcceptChange([&] {
    detail::ScopedFlag loading(loading_);
    SetItemIndex(wanted);
  });
  if (go) TComboBox::Change();
}

// ---- TDBDateEdit ----

TDBDateEdit::TDBDateEdit(rtl::TComponent* AOwner) : TDBEdit(AOwner) {
  // The mask keeps a date's shape while typing; Date reads the text back.
  SetEditMask("!99/99/9999;1;_");
}

rtl::TDateTime TDBDateEdit::Date() const {
  const std::string t = Text();
  // A text of only separators, spaces or blanks means no date and gives 0; any other text goes to
  // StrToDate, which may raise.
  const bool empty = t.find_first_not_of("/ _") == std::string::npos;
  return empty ? rtl::TDateTime(0) : rtl::StrToDate(t);
}

void TDBDateEdit::SetDate(rtl::TDateTime d) {
  // Zero clears the text, the reverse of Date's empty case.
  SetText(d == 0 ? std::string() : rtl::DateToStr(d));
}

// ---- TDBNavigator ----

class TDBNavigator::Link : public bde::TDataLink {
 public:
  explicit Link(TDBNavigator& owner) : owner_(owner) {}

 protected:
  void ActiveChanged() override { owner_.UpdateButtons(); }
  void EditingChanged() override { owner_.UpdateButtons(); }
  void DataSetChanged() override { owner_.UpdateButtons(); }
  void DataSetScrolled(int) override { owner_.UpdateButtons(); }

 private:
  TDBNavigator& owner_;
};

namespace {
// These three arrays are indexed by TNavigateBtn from nbFirst to nbRefresh and must keep that
// order.
const char* const kNavHints[] = {"Primeiro", "Anterior", "Próximo", "Último",   "Incluir",
                                 "Excluir",  "Alterar",  "Gravar",  "Cancelar", "Atualizar"};
const char* const kNavCaptions[] = {"|<", "<", ">", ">|", "+", "-", "^", "ok", "x", "@"};
// Each button is named after its kind, so a script reaches it as "<navigator>.nbInsert".
const char* const kNavNames[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                                 "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
constexpr int kNavButtonWidth = 25;
}  // namespace

TDBNavigator::TDBNavigator(rtl::TComponent* AOwner)
    : TWinControl(AOwner), link_(std::make_unique<Link>(*this)) {
  // buttons_ is filled one button at a time, and Arrange and UpdateButtons skip their work until
  // the last one exists.
  for (int b = nbFirst; b <= nbRefresh; ++b) {
    auto* button = new TSpeedButton(this);
    button->SetName(kNavNames[b]);
    button->SetCaption(kNavCaptions[b]);
    button->SetHint(kNavHints[b]);
    button->SetShowHint(true);
    button->SetFlat(true);
    button->SetParent(this);
    button->OnClick = [this, b](rtl::TObject*) { BtnClick(static_cast<TNavigateBtn>(b)); };
    buttons_[b] = button;
  }
  SetBounds(0, 0, 240, 25);
  // Without a data source every button starts disabled.
  UpdateButtons();
}

TDBNavigator::~TDBNavigator() = default;

void TDBNavigator::CreateWidget() {
  SetWidget(new QWidget);
}

bde::TDataSource* TDBNavigator::DataSource() const {
  return link_->DataSource();
}

void TDBNavigator::SetDataSource(bde::TDataSource* s) {
  link_->SetDataSource(s);
  UpdateButtons();
}

void TDBNavigator::SetVisibleButtons(TButtonSet b) {
  // Bits outside nbAllButtons are dropped.
  visible_ = b & nbAllButtons;
  Arrange();
}

void TDBNavigator::SetBounds(int l, int t, int w, int h) {
  TWinControl::SetBounds(l, t, w, h);
  Arrange();
}

// Shown buttons are packed from the left, 25 pixels wide and full height; hidden ones take no
// space (First, Next and Post sit at x 0, 25 and 50).
void TDBNavigator::Arrange() {
  int x = 0;
  for (int b = nbFirst; b <= nbRefresh; ++b) {
    TSpeedButton* button = buttons_[b];
    if (!button) return;  // still being built
    const bool shown = (visible_ & NavButton(static_cast<TNavigateBtn>(b))) != 0;
    button->SetVisible(shown);
    if (!shown) continue;
    button->SetBounds(x, 0, kNavButtonWidth, Height());
    x += kNavButtonWidth;
  }
}

void TDBNavigator::UpdateButtons() {
  // nbRefresh is made last, so this is true only once every button exists.
  if (!buttons_[nbRefresh]) return;
  bde::TDataSet* ds = link_->DataSet();
  const bool active = link_->Active() && ds;
  const bool editing = active && link_->Editing();
  const bool browse = active && !editing;
  const bool hasRows = active && !ds->IsEmpty();
  const bool canModify = active && ds->CanModify();
  // Moving is possible only while browsing a non-empty dataset; First and Prior go off at the
  // start, Next and Last at the end.
  buttons_[nbFirst]->SetEnabled(browse && hasRows && !ds->Bof());
  buttons_[nbPrior]->SetEnabled(browse && hasRows && !ds->Bof());
  buttons_[nbNext]->SetEnabled(browse && hasRows && !ds->Eof());
  buttons_[nbLast]->SetEnabled(browse && hasRows && !ds->Eof());
  // As the platform had them: a row being edited is posted by Insert and dropped by Delete.
  buttons_[nbInsert]->SetEnabled(canModify);
  buttons_[nbDelete]->SetEnabled(canModify && hasRows);
  buttons_[nbEdit]->SetEnabled(browse && canModify && hasRows);
  buttons_[nbPost]->SetEnabled(editing);
  buttons_[nbCancel]->SetEnabled(editing);
  buttons_[nbRefresh]->SetEnabled(browse);
}

void TDBNavigator::BtnClick(TNavigateBtn b) {
  bde::TDataSet* ds = link_->DataSet();
  if (!ds || !link_->Active()) return;
  // An exception in BeforeAction stops the action and OnNavClick.
  if (BeforeAction) BeforeAction(this, b);
  switch (b) {
    case nbFirst:
      ds->First();
      break;
    case nbPrior:
      ds->Prior();
      break;
    case nbNext:
      ds->Next();
      break;
    case nbLast:
      ds->Last();
      break;
    case nbInsert:
      ds->Insert();
      break;
    case nbDelete:
      // Asks for confirmation only when ConfirmDelete is set; Cancel leaves the row.
      if (!ConfirmDelete || MessageDlg("Excluir o registro?", mtConfirmation, mbOKCancel) == mrOk)
        ds->Delete();
      break;
    case nbEdit:
      ds->Edit();
      break;
    case nbPost:
      ds->Post();
      break;
    case nbCancel:
      ds->Cancel();
      break;
    case nbRefresh:
      // Refresh reopens the dataset.
      ds->Close();
      ds->Open();
      break;
  }
  // Runs only after the action returned without raising.
  if (OnNavClick) OnNavClick(this, b);
}

}  // namespace vcl
