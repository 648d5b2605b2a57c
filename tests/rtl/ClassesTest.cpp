/*
 * Tests rtl::TComponent ownership, naming and notifications: owners free their components, names
 * are unique within an owner, free notifications are mutual, and components can move between
 * owners. Probe appends a line to a shared log when it is destroyed and when it hears that its
 * watched component was removed, so each test can compare the exact order of events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rtl/Classes.h"

namespace {

using rtl::TComponent;
using rtl::TOperation;

// A component that records what it is told and when it dies.
class Probe : public TComponent {
  RTL_CLASS(Probe, TComponent)
 public:
  // The log is held by pointer and must outlive every Probe that writes to it.
  Probe(TComponent* owner, std::string tag, std::vector<std::string>* log)
      : TComponent(owner), tag_(std::move(tag)), log_(log) {}
  ~Probe() override { log_->push_back("free " + tag_); }
  // Only the pointer is kept: a component being freed is no longer a Probe when we are told.
  void Watch(Probe* c) {
    watched = c;
    watchedTag_ = c->tag_;
  }
  TComponent* watched = nullptr;

 protected:
  // Only a removal of the watched component clears and logs; every notification is still passed to
  // the base class so its own handling runs.
  void Notification(TComponent* c, TOperation op) override {
    if (op == TOperation::opRemove && c == watched) {
      watched = nullptr;
      log_->push_back(tag_ + " lost " + watchedTag_);
    }
    TComponent::Notification(c, op);
  }

 private:
  std::string tag_;
  std::string watchedTag_;
  std::vector<std::string>* log_;
};

// InheritsFrom walks the class chain by exact name, so the lowercase "probe" does not match.
TEST(TObject, ClassIdentityOfOurOwn) {
  std::vector<std::string> log;
  Probe p(nullptr, "p", &log);
  EXPECT_STREQ(p.ClassName(), "Probe");
  EXPECT_TRUE(p.InheritsFrom("TComponent"));
  EXPECT_TRUE(p.InheritsFrom("TObject"));
  EXPECT_FALSE(p.InheritsFrom("TStringList"));
  EXPECT_FALSE(p.InheritsFrom("probe"));
}

// The log order shows that a Probe's destructor body runs before the base destructor frees its
// components. Those are freed last-created first, and b frees b1 before a is reached. The count is
// 3 because b1 belongs to b, not to owner.
TEST(TComponent, OwnerFreesItsComponentsLastCreatedFirst) {
  std::vector<std::string> log;
  {
    Probe owner(nullptr, "owner", &log);
    new Probe(&owner, "a", &log);
    auto* b = new Probe(&owner, "b", &log);
    new Probe(b, "b1", &log);
    new Probe(&owner, "c", &log);
    EXPECT_EQ(owner.ComponentCount(), 3);
    EXPECT_EQ(owner.Components(1), b);
    EXPECT_EQ(b->Owner(), &owner);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free owner", "free c", "free b", "free b1", "free a"}));
}

// sibling shares a's owner and hears of the removal through it; other has no shared owner and
// hears only because of FreeNotification. "free a" comes first because Probe's destructor body
// runs before the base destructor sends notifications, and other is told before sibling.
TEST(TComponent, FreedComponentLeavesItsOwnerAndTellsItsWatchers) {
  std::vector<std::string> log;
  Probe owner(nullptr, "owner", &log);
  Probe other(nullptr, "other", &log);  // another form: needs a free notification
  auto* a = new Probe(&owner, "a", &log);
  auto* sibling = new Probe(&owner, "sibling", &log);
  sibling->Watch(a);
  other.Watch(a);
  other.FreeNotification(a);
  a->SetName("Edit1");
  delete a;
  EXPECT_EQ(owner.ComponentCount(), 1);
  EXPECT_EQ(owner.FindComponent("Edit1"), nullptr);
  EXPECT_EQ(other.watched, nullptr);
  EXPECT_EQ(sibling->watched, nullptr);  // told through the owner
  EXPECT_EQ(log, (std::vector<std::string>{"free a", "other lost a", "sibling lost a"}));
}

// A free notification links both components. When x dies, y is told once even though it was
// registered twice, and y drops x from its list, so deleting y afterwards notifies nobody. In the
// second part the link is withdrawn before q dies, so p logs nothing.
TEST(TComponent, FreeNotificationWorksBothWaysAndCanBeWithdrawn) {
  std::vector<std::string> log;
  auto* x = new Probe(nullptr, "x", &log);
  auto* y = new Probe(nullptr, "y", &log);
  x->Watch(y);
  y->Watch(x);
  x->FreeNotification(y);
  x->FreeNotification(y);  // once is enough
  delete x;                // y is told, and forgets x: deleting y tells nobody
  delete y;
  EXPECT_EQ(log, (std::vector<std::string>{"free x", "y lost x", "free y"}));

  log.clear();
  Probe p(nullptr, "p", &log);
  {
    Probe q(nullptr, "q", &log);
    p.Watch(&q);
    p.FreeNotification(&q);
    p.RemoveFreeNotification(&q);
  }
  EXPECT_EQ(log, (std::vector<std::string>{"free q"}));
}

// Lookup and uniqueness ignore case. Names that start with a digit, contain a space, a hyphen or
// non-ASCII letters are rejected, and a rejected SetName leaves the old name in place.
TEST(TComponent, NamesAreIdentifiersUniqueInTheOwner) {
  TComponent owner(nullptr);
  auto* a = new TComponent(&owner);
  auto* b = new TComponent(&owner);
  a->SetName("Q_Empresa");
  EXPECT_EQ(owner.FindComponent("q_empresa"), a);
  EXPECT_THROW(b->SetName("Q_EMPRESA"), rtl::EComponentError);
  for (const char* bad : {"1abc", "a b", "ação", "a-b"})
    EXPECT_THROW(b->SetName(bad), rtl::EComponentError) << bad;
  EXPECT_EQ(b->Name(), "");
  // A component's own name does not count as a clash, so changing only its case is allowed.
  a->SetName("q_empresa");  // its own name in another case
  b->SetName("Q_Empresa2");
  a->SetName("");  // empty names are allowed, any number of them
  b->SetName("");
  EXPECT_EQ(owner.FindComponent("q_empresa"), nullptr);
  b->SetName("DS");
  TComponent other(nullptr);
  auto* c = new TComponent(&other);
  c->SetName("DS");
  // Inserting a component whose name clashes throws, and the component stays with its previous
  // owner.
  EXPECT_THROW(owner.InsertComponent(c), rtl::EComponentError);
  EXPECT_EQ(c->Owner(), &other);
}

// InsertComponent takes c away from its old owner. After RemoveComponent, c has no owner, so the
// test must delete it itself, which also frees child.
TEST(TComponent, MovingAndGivingUpOwnership) {
  TComponent first(nullptr);
  TComponent second(nullptr);
  auto* c = new TComponent(&first);
  c->SetName("Moved");
  second.InsertComponent(c);
  EXPECT_EQ(first.ComponentCount(), 0);
  EXPECT_EQ(second.FindComponent("moved"), c);
  second.RemoveComponent(c);
  EXPECT_EQ(c->Owner(), nullptr);
  EXPECT_EQ(second.ComponentCount(), 0);
  EXPECT_THROW(c->InsertComponent(c), rtl::EComponentError);
  auto* child = new TComponent(c);
  EXPECT_THROW(child->InsertComponent(c), rtl::EComponentError);  // no ownership cycle
  delete c;
}

}  // namespace
