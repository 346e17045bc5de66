/*
 * Exercises a growing stack, a keyed collection, a progress window, a tree of nodes and an image
 * list through their public members. The tree tests share a fixture that fills the shared image
 * list before a node is added, because nodes name their icons by key. User actions are simulated
 * by calling the tree's event methods in order, while callbacks count or record what came out.
 * Item and node numbers start at 1; 0 stands for the root or for not found.
 */
#include "frame/library/classes.h"

#include <gtest/gtest.h>

#include "tests/frame/library/libtest.h"

namespace frame {
namespace {

TEST(ClassLibrary, StackGrowsAndShrinksByItsStep) {
  stack s;
  for (int i = 1; i <= 25; ++i) s.push(i);
  // Capacity moves in tens, so 25 items take three blocks.
  EXPECT_EQ(s.capacidad, 30);
  // A block is given back when the count drops to a multiple of ten: 21 items still hold 30 slots,
  // 20 items hold 20. The last block stays, so an emptied stack keeps 10.
  struct Step {
    int down_to, capacity;
  } steps[] = {{21, 30}, {20, 20}, {10, 10}, {0, 10}};
  for (const auto& st : steps) {
    while (s.tope > st.down_to) s.pop();
    EXPECT_EQ(s.capacidad, st.capacity) << st.down_to;
  }
  EXPECT_TRUE(s.isempty());
}

TEST(ClassLibrary, CollectionFindsByKeyPrefix) {
  collection c;
  c.add("ABC", 1);
  c.add("AB", 2);
  c.add(db::Date(2026, 1, 1), 3);
  // A search text matches the start of a stored key and the earliest item wins, so "AB" stops at
  // "ABC" in position 1 and not at the exact key in position 2. The empty text is a prefix of the
  // first key.
  EXPECT_EQ(c.find("AB"), 1);
  EXPECT_EQ(c.find("ABD"), 0);
  EXPECT_EQ(c.find(""), 1);
  EXPECT_EQ(c.find(db::Date(2026, 1, 1)), 3);
  EXPECT_EQ(c.item(2), Value(2));
  EXPECT_EQ(c.item(9), Value(false)) << "read as stored, past the count";
  // Three items occupy one block of ten slots: slot 9 can be read though unused, slot 11 lies
  // outside the block and throws.
  EXPECT_THROW(c.item(11), LibraryError);
  // Three items plus ten make 13, which needs a second block.
  for (int i = 0; i < 10; ++i) c.add(i, i);
  EXPECT_EQ(c.capacidad, 20);
}

TEST(ClassLibrary, ProgressWindow) {
  barra_de_progreso b;
  EXPECT_EQ(b.caption(), "Form1");
  int changes = 0;
  b.observer = [&] { ++changes; };
  // Zero is raised to 1 and the observer still hears of it, which makes this the first of the
  // three changes counted below.
  b.set_progress(0);
  EXPECT_EQ(b.value(), 1);
  b.set_max(40);
  b.set_title("Importando");
  EXPECT_EQ(changes, 3);
}

// Gives each test its own tree and two loadable icons, "folder" and "lock". The image list is
// shared state, so TearDown drops it and no icon made by one test is seen by the next.
class TreeView : public ::testing::Test {
 protected:
  void SetUp() override {
    sharedImageList() = std::make_shared<imagelist>();
    std::string png = platform::toPng(platform::fallbackIcon());
    sharedImageList()->loadimage("folder", dir.write("f.png", png));
    sharedImageList()->loadimage("lock", dir.write("l.png", png));
    tree.report = [this](const std::string& m) { reports.push_back(m); };
  }
  void TearDown() override { sharedImageList().reset(); }
  libtest::TempDir dir;
  treeview tree;
  std::vector<std::string> reports;
};

TEST_F(TreeView, MissingIconsFallBack) {
  int a = tree.add(0, Value(), "a", "folder.lock", "x", true);
  EXPECT_EQ(tree.getnodeimage(a), "folder.lock");
  ASSERT_TRUE(sharedImageList()->existsimage("folder.lock"));
  // The composite was built from its two halves when the node asked for it; it is appended last
  // and tagged as temporary.
  EXPECT_EQ(sharedImageList()->images().back().tag, "tmp");
  EXPECT_EQ(tree.getnodeimage(tree.add(0, Value(), "b", "nothing")), "none");
  EXPECT_EQ(tree.getnodeimage(tree.add(0, Value(), "c", "folder.nothing")), "none");
  EXPECT_TRUE(tree.isbold(a));
  EXPECT_EQ(tree.extra(a), Value("x"));
  EXPECT_EQ(tree.extra(0), Value(""));
  EXPECT_EQ(tree.nparent(a), 0);
  EXPECT_EQ(tree.node(a).text, "a");
  EXPECT_TRUE(reports.empty());
  // Falling back to "none" and asking for the extra data of node 0 report nothing, but the text of
  // a node that does not exist does.
  tree.getnodetext(99);
  EXPECT_EQ(reports, std::vector<std::string>{"norv.treeview.getnodetext -> nodo inexistente"});
}

TEST_F(TreeView, ChecksGoDownAndUncheckUp) {
  int top = tree.add(0, Value(), "top", "");
  int mid = tree.add(top, Value(), "mid", "");
  int leaf = tree.add(mid, Value(), "leaf", "");
  int other = tree.add(mid, Value(), "other", "");
  // The three flags are the new state, whether it goes down to the descendants, and whether it
  // goes up to the ancestors.
  tree.check(top, true, true, false);
  EXPECT_TRUE(tree.ischecked(leaf) && tree.ischecked(other));
  tree.check(leaf, false, false, true);
  EXPECT_FALSE(tree.ischecked(mid));
  EXPECT_FALSE(tree.ischecked(top));
  EXPECT_TRUE(tree.ischecked(other));
  tree.check(leaf, true, false, true);
  EXPECT_FALSE(tree.ischecked(mid)) << "checking never checks the ancestors";

  tree.autocheck = 1;
  int checks = 0;
  tree.nodecheck = [&] { ++checks; };
  tree.userChecked(mid, true);
  EXPECT_TRUE(tree.ischecked(leaf));
  EXPECT_EQ(tree.lastclick, mid);
  EXPECT_EQ(checks, 1);
}

TEST_F(TreeView, ReplicatesBranches) {
  int src = tree.add(0, Value(), "src", "folder", 1, true);
  int kid = tree.add(src, Value(), "kid", "", 2);
  tree.add(kid, Value(), "grandkid", "", 3);
  int target = tree.add(0, Value(), "target", "");
  int copy = tree.replicate(src, target, "S");
  EXPECT_EQ(tree.nparent(copy), target);
  EXPECT_EQ(tree.getnodetext(copy), "src");
  EXPECT_FALSE(tree.isbold(copy));
  EXPECT_EQ(tree.children(copy), 1);
  EXPECT_EQ(tree.getnodetext(tree.firstchild(tree.firstchild(copy))), "grandkid");

  // "S" copies the branch with its top node and returns the copy; "N" copies what hangs below the
  // source straight into the target, and so returns the target.
  int children = tree.replicate(src, target, "N");
  EXPECT_EQ(children, target);
  EXPECT_EQ(tree.children(target), 2) << "the copy of src and a copy of kid";
  EXPECT_EQ(tree.replications, 2);

  // Into its own branch: what was there is copied, and it ends.
  int before = tree.count();
  tree.replicate(src, kid, "S");
  // The destination lies inside the source, so nodes created on the way must not be copied again:
  // src, kid and grandkid give exactly three.
  EXPECT_EQ(tree.count(), before + 3);

  tree.remove(src);
  // Removing a branch renumbers the nodes after it, parent links included. Node numbers kept from
  // before, such as target, are stale from here on.
  EXPECT_EQ(tree.getnodetext(1), "target");
  EXPECT_EQ(tree.nparent(tree.firstchild(1)), 1);
}

TEST_F(TreeView, ClicksAndDragAndDrop) {
  int a = tree.add(0, Value(), "a", "", "payload");
  std::vector<std::string> events;
  tree.nodeclick = [&] { events.push_back("click"); };
  tree.noderightclick = [&] { events.push_back("right"); };
  tree.open = [&] { events.push_back("open"); };
  tree.drop = [&] { events.push_back("drop"); };
  // The press with button 2 comes before the first nodeClicked and keyPress before the second, so
  // the two clicks leave one "right" and one "click" in the events.
  tree.mousePress(a, 2);
  tree.nodeClicked(a);
  tree.keyPress();
  tree.nodeClicked(a);
  tree.nodeExpanding(a);
  EXPECT_EQ(tree.expanded, a);
  EXPECT_EQ(tree.selected, a);
  EXPECT_EQ(tree.dragData(), "payload");
  EXPECT_EQ(tree.dragOver(0), a);
  tree.scrolling = true;
  tree.dropped(0, "x");
  EXPECT_EQ(tree.dropnode, 0);
  EXPECT_EQ(tree.dropdata, "x");
  // A drop ends the scrolling that was switched on before it.
  EXPECT_EQ(tree.scrollTick(), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"right", "click", "open", "drop"}));
}

TEST(ImageList, CompositesAndFallback) {
  libtest::TempDir dir;
  imagelist list;
  EXPECT_TRUE(list.existsimage("none"));
  list.loadimage("bad", dir.write("bad.png", "not a picture"));
  EXPECT_FALSE(list.existsimage("bad"));
  std::string png = platform::toPng(platform::fallbackIcon());
  list.loadimage("a", dir.write("a.png", png));
  list.loadimage("b", dir.write("b.png", png));
  EXPECT_EQ(list.getimage("x.y"), list.getimage("none"));
  EXPECT_FALSE(list.existsimage("x.y"));
  // Asking for a dotted key builds the composite when both halves are loaded, and from then on the
  // key exists. With unknown halves the caller gets the "none" image and nothing is stored.
  EXPECT_NE(list.getimage("a.b"), list.getimage("none"));
  EXPECT_TRUE(list.existsimage("a.b"));
  std::size_t n = list.images().size();
  list.overlay("a", "b", "a.b");
  EXPECT_EQ(list.images().size(), n) << "an existing key is not made again";
}

}  // namespace
}  // namespace frame
