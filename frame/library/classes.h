#pragma once
// The class library: progress window, stack, keyed collection, tree view and image list.
// They are models without a visual part; the Qt layer draws them and reports the user's
// clicks and keys through the tree view's entry points.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frame/library/value.h"
#include "platform/image.h"

namespace frame {

class barra_de_progreso : public Object {
 public:
  void set_progress(int value) { value_ = value == 0 ? 1 : value, changed(); }
  void set_max(int maximum) { max_ = maximum, changed(); }
  void set_title(std::string_view text) { caption_ = text, changed(); }
  void Show() { visible_ = true, changed(); }
  void Hide() { visible_ = false, changed(); }

  int value() const { return value_; }
  int maximum() const { return max_; }
  const std::string& caption() const { return caption_; }
  bool visible() const { return visible_; }
  // The window that mirrors it.
  std::function<void()> observer;

 private:
  void changed() {
    if (observer) observer();
  }
  std::string caption_ = "Form1";
  int value_ = 0, max_ = 100;
  bool visible_ = false;
};

class stack : public Object {
 public:
  void Init() { empty(); }
  void empty();
  bool isempty() const { return tope == 0; }
  void push(const Value& value);
  // Raises an error on an empty stack; callers test isempty first.
  Value pop();

  int tope = 0;
  int paso = 10;
  int capacidad = 10;

 private:
  std::vector<Value> vector_ = std::vector<Value>(10);
};

class collection : public Object {
 public:
  void Init() { empty(); }
  void empty();
  void add(const Value& key, const Value& value);
  // First pair whose key matches: equal numbers and dates, a stored text that begins
  // with the searched one (an empty text matches the first pair). 0 when none.
  int find(const Value& key) const;
  // The value of pair n as stored; a number past the allocated rows raises an error.
  Value item(int n) const;

  int tope = 0;
  int paso = 10;
  int capacidad = 10;

 private:
  std::vector<std::pair<Value, Value>> vector_ = std::vector<std::pair<Value, Value>>(10);
};

// Icons named by text keys; "a.b" names icon b drawn over icon a; "none" is the fallback.
class imagelist : public Object {
 public:
  imagelist();
  void loadimage(const std::string& key, const std::string& file);
  void overlay(const std::string& background, const std::string& foreground,
               const std::string& key);
  platform::ImageRef getimage(const std::string& key);
  bool existsimage(const std::string& key) const;

  struct Entry {
    std::string key, tag;
    platform::ImageRef image;
  };
  const std::vector<Entry>& images() const { return images_; }

 private:
  const Entry* entry(const std::string& key) const;
  std::vector<Entry> images_;
};

// The process-wide image list made at start-up (or by iniciarIconos); null before.
std::shared_ptr<imagelist>& sharedImageList();

class treeview : public Object {
 public:
  treeview();

  void clear();
  int add(int parent, const Value& key, const std::string& text, const std::string& icon,
          const Value& extra = Value(), bool bold = false);
  int replicate(int source, int target, std::string_view whole, const Value& spare = Value());
  void expand(int node);
  void collapse(int node);
  void goto_(int node);
  struct Node {
    std::string text, icon;
    Value extra;
    bool bold = false, checked = false, expanded = false;
    int parent = 0;
  };
  // A copy of the node (an empty one, reported, for a number that is not a node).
  Node node(int n);
  void loadobj(const Value& = Value()) {}
  void initlevel(const Value& = Value()) {}
  Value extra(int node);
  void setextra(int node, const Value& value);
  void setnodetext(int node, const std::string& text);
  std::string getnodetext(int node);
  int nparent(int node);
  int children(int node);
  int firstchild(int node);
  void remove(int node);
  void setdragdrop(bool source, bool target) { dndsource = source, dnddest = target; }
  bool ischecked(int node);
  void check(int node, bool state, bool down, bool up);
  std::string getnodeimage(int node);
  bool isbold(int node);
  bool isexpanded(int node);
  int count() const { return static_cast<int>(nodes_.size()); }
  int listcount() const { return count(); }
  int lastclicked() const { return lastclick; }
  bool checkboxes() const { return checkboxes_; }
  void setCheckboxes(int on) { checkboxes_ = on == 1; }

  // Entry points for the view.
  void mousePress(int nodeUnderPointer, int button);
  void keyPress();
  void nodeClicked(int node);
  void nodeDoubleClicked(int node);
  void nodeExpanding(int node);
  void nodeCollapsed(int node);
  void userChecked(int node, bool state);
  std::string dragData() const;
  // While dragging: the node to highlight.
  int dragOver(int nodeUnderPointer) const { return nodeUnderPointer ? nodeUnderPointer : selected; }
  void dropped(int nodeUnderPointer, const std::string& data);
  void dragEnded() { scrolling = false; }
  // One tick of the drag scroll timer: -1 line up, +1 line down, 0 when stopped.
  int scrollTick() const { return scrolling ? (scrolldir == -1 ? -1 : 1) : 0; }

  int selected = 0;
  int lastclick = 0;
  int lastbutton = 1;
  int expanded = 0;
  int replications = 0;
  bool dndsource = false, dnddest = false;
  int dropnode = 0;
  std::string dropdata;
  int autocheck = 0;
  int scrolldir = 1;
  bool scrolling = false;
  int visibleNode = 0;  // the node goto_ scrolled into view

  std::function<void()> nodeclick, noderightclick, nodedblclick, nodecheck, open, drop;
  // Failures inside the tree: "norv.treeview.<method> -> <message>".
  std::function<void(const std::string&)> report;

 private:
  template <class F>
  auto guarded(const char* method, F f) -> decltype(f());
  Node& ref(int n);
  std::vector<int> childrenOf(int n) const;
  int addNode(int parent, const std::string& text, const std::string& icon, const Value& extra,
              bool bold);
  static void raise(const char* what) { throw LibraryError(what); }
  std::vector<Node> nodes_;
  bool checkboxes_ = false;
  class stack pila1_, pila2_;
};

}  // namespace frame
