#include "frame/library/classes.h"

#include <algorithm>

#include "runtime/dialogs.h"

namespace frame {

void stack::empty() {
  vector_.assign(paso, Value());
  tope = 0;
  capacidad = paso;
}

void stack::push(const Value& value) {
  if (tope == capacidad) {
    capacidad += paso;
    vector_.resize(capacidad);
  }
  vector_[tope++] = value;
}

Value stack::pop() {
  if (tope == 0) throw LibraryError("stack.pop: la pila está vacía");
  Value v = vector_[--tope];
  if (capacidad > paso && capacidad - tope >= paso) {
    capacidad -= paso;
    vector_.resize(capacidad);
  }
  return v;
}

void collection::empty() {
  vector_.assign(paso, {});
  tope = 0;
  capacidad = paso;
}

void collection::add(const Value& key, const Value& value) {
  if (tope == capacidad) {
    capacidad += paso;
    vector_.resize(capacidad);
  }
  vector_[tope++] = {key, value};
}

int collection::find(const Value& key) const {
  for (int i = 0; i < tope; ++i) {
    const Value& k = vector_[i].first;
    if (key.isText() && k.isText()) {
      if (k.text().compare(0, key.text().size(), key.text()) == 0) return i + 1;
    } else if (k == key) {
      return i + 1;
    }
  }
  return 0;
}

Value collection::item(int n) const {
  if (n < 1 || n > capacidad) throw LibraryError("collection.item: índice fuera de rango");
  return vector_[n - 1].second;
}

imagelist::imagelist() { images_.push_back({"none", "", platform::fallbackIcon()}); }

const imagelist::Entry* imagelist::entry(const std::string& key) const {
  for (const auto& e : images_)
    if (e.key == key) return &e;
  return nullptr;
}

void imagelist::loadimage(const std::string& key, const std::string& file) {
  if (auto img = platform::loadImage(file)) images_.push_back({key, "", img});
}

void imagelist::overlay(const std::string& background, const std::string& foreground,
                        const std::string& key) {
  if (entry(key)) return;
  const Entry* b = entry(background);
  const Entry* f = entry(foreground);
  if (!b || !f) return;
  if (auto img = platform::overlayImages(b->image, f->image)) images_.push_back({key, "tmp", img});
}

platform::ImageRef imagelist::getimage(const std::string& key) {
  if (const Entry* e = entry(key)) return e->image;
  if (auto dot = key.find('.'); dot != std::string::npos) {
    std::string a = key.substr(0, dot), b = key.substr(dot + 1);
    if (entry(a) && entry(b)) {
      overlay(a, b, key);
      if (const Entry* e = entry(key)) return e->image;
    }
  }
  return entry("none")->image;
}

bool imagelist::existsimage(const std::string& key) const { return entry(key) != nullptr; }

std::shared_ptr<imagelist>& sharedImageList() {
  static std::shared_ptr<imagelist> list;
  return list;
}

treeview::treeview() {
  report = [](const std::string& text) { runtime::message(text); };
}

template <class F>
auto treeview::guarded(const char* method, F f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::exception& e) {
    if (report) report(std::string("norv.treeview.") + method + " -> " + e.what());
    return decltype(f())();
  }
}

treeview::Node treeview::node(int n) {
  return guarded("node", [&] { return ref(n); });
}

treeview::Node& treeview::ref(int n) {
  if (n < 1 || n > count()) raise("nodo inexistente");
  return nodes_[n - 1];
}

std::vector<int> treeview::childrenOf(int n) const {
  std::vector<int> out;
  for (int i = 1; i <= count(); ++i)
    if (nodes_[i - 1].parent == n) out.push_back(i);
  return out;
}

void treeview::clear() {
  nodes_.clear();
  selected = 0;
  replications = 0;
}

int treeview::addNode(int parent, const std::string& text, const std::string& icon,
                      const Value& extra, bool bold) {
  if (parent < 0 || parent > count()) raise("nodo padre inexistente");
  nodes_.push_back({text, icon, extra, bold, false, false, parent});
  return count();
}

int treeview::add(int parent, const Value&, const std::string& text, const std::string& icon,
                  const Value& extra, bool bold) {
  return guarded("add", [&] {
    std::string key = icon;
    auto& list = sharedImageList();
    if (list && !key.empty() && !list->existsimage(key)) {
      // The control refuses a key the image list lacks: once more with a substitute.
      std::string substitute = "none";
      if (auto dot = key.find('.'); dot != std::string::npos) {
        std::string a = key.substr(0, dot), b = key.substr(dot + 1);
        if (list->existsimage(a) && list->existsimage(b)) {
          list->overlay(a, b, key);
          if (list->existsimage(key)) substitute = key;
        }
      }
      key = substitute;
    }
    return addNode(parent, text, key, extra, bold);
  });
}

int treeview::replicate(int source, int target, std::string_view whole, const Value&) {
  return guarded("replicate", [&] {
    ++replications;
    ref(source);
    ref(target);
    pila1_.empty();
    pila2_.empty();
    // The branch is taken before any copy is added, so copying a branch into itself
    // copies what was there and ends.
    struct Copy {
      int original;
      std::vector<int> kids;
    };
    std::vector<Copy> branch;
    for (std::vector<int> todo{source}; !todo.empty();) {
      int n = todo.back();
      todo.pop_back();
      branch.push_back({n, childrenOf(n)});
      todo.insert(todo.end(), branch.back().kids.rbegin(), branch.back().kids.rend());
    }
    auto kidsOf = [&](int n) -> const std::vector<int>& {
      for (const auto& c : branch)
        if (c.original == n) return c.kids;
      raise("rama inconsistente");
      return branch.front().kids;
    };
    pila1_.push(source);
    int result = target;
    if (whole == "S") {
      const Node& s = ref(source);
      result = addNode(target, s.text, s.icon, s.extra, false);
      pila2_.push(result);
    } else {
      pila2_.push(target);
    }
    while (!pila1_.isempty()) {
      int from = static_cast<int>(pila1_.pop().number().truncated());
      int to = static_cast<int>(pila2_.pop().number().truncated());
      for (int child : kidsOf(from)) {
        const Node c = ref(child);
        int copy = addNode(to, c.text, c.icon, c.extra, false);
        pila1_.push(child);
        pila2_.push(copy);
      }
    }
    return result;
  });
}

void treeview::expand(int n) { guarded("expand", [&] { ref(n).expanded = true; }); }
void treeview::collapse(int n) { guarded("collapse", [&] { ref(n).expanded = false; }); }
void treeview::goto_(int n) {
  guarded("goto", [&] {
    ref(n);
    visibleNode = n;
  });
}
Value treeview::extra(int n) {
  if (n == 0) return std::string();
  return guarded("extra", [&] { return ref(n).extra; });
}
void treeview::setextra(int n, const Value& v) { guarded("setextra", [&] { ref(n).extra = v; }); }
void treeview::setnodetext(int n, const std::string& t) {
  guarded("setnodetext", [&] { ref(n).text = t; });
}
std::string treeview::getnodetext(int n) {
  return guarded("getnodetext", [&] { return ref(n).text; });
}
int treeview::nparent(int n) { return guarded("nparent", [&] { return ref(n).parent; }); }
int treeview::children(int n) {
  return guarded("children", [&] {
    ref(n);
    return static_cast<int>(childrenOf(n).size());
  });
}
int treeview::firstchild(int n) {
  return guarded("firstchild", [&] {
    ref(n);
    auto kids = childrenOf(n);
    return kids.empty() ? 0 : kids.front();
  });
}
bool treeview::ischecked(int n) { return guarded("ischecked", [&] { return ref(n).checked; }); }
std::string treeview::getnodeimage(int n) {
  return guarded("getnodeimage", [&] { return ref(n).icon; });
}
bool treeview::isbold(int n) { return guarded("isbold", [&] { return ref(n).bold; }); }
bool treeview::isexpanded(int n) { return guarded("isexpanded", [&] { return ref(n).expanded; }); }

void treeview::remove(int n) {
  guarded("remove", [&] {
    ref(n);
    std::vector<int> gone;
    for (std::vector<int> todo{n}; !todo.empty();) {
      int k = todo.back();
      todo.pop_back();
      gone.push_back(k);
      auto kids = childrenOf(k);
      todo.insert(todo.end(), kids.begin(), kids.end());
    }
    std::sort(gone.begin(), gone.end());
    auto renumber = [&](int k) {
      return k - static_cast<int>(std::lower_bound(gone.begin(), gone.end(), k) - gone.begin());
    };
    std::vector<Node> kept;
    for (int i = 1; i <= count(); ++i) {
      if (std::binary_search(gone.begin(), gone.end(), i)) continue;
      Node x = nodes_[i - 1];
      x.parent = x.parent ? renumber(x.parent) : 0;
      kept.push_back(std::move(x));
    }
    nodes_ = std::move(kept);
    auto fix = [&](int& k) {
      k = std::binary_search(gone.begin(), gone.end(), k) ? 0 : (k ? renumber(k) : 0);
    };
    fix(selected), fix(lastclick), fix(expanded);
  });
}

void treeview::check(int n, bool state, bool down, bool up) {
  guarded("check", [&] {
    ref(n).checked = state;
    if (down)
      for (int child : childrenOf(n)) check(child, state, true, false);
    if (up && !state)
      for (int p = ref(n).parent; p != 0; p = ref(p).parent) ref(p).checked = false;
  });
}

void treeview::mousePress(int nodeUnderPointer, int button) {
  lastclick = nodeUnderPointer;
  lastbutton = button;
}

void treeview::keyPress() { lastbutton = 1; }

void treeview::nodeClicked(int n) {
  selected = n;
  if (lastbutton == 2) {
    if (noderightclick) noderightclick();
  } else if (nodeclick) {
    nodeclick();
  }
}

void treeview::nodeDoubleClicked(int) {
  if (nodedblclick) nodedblclick();
}

void treeview::nodeExpanding(int n) {
  expanded = n;
  guarded("expand", [&] { ref(n).expanded = true; });
  if (open) open();
}

void treeview::nodeCollapsed(int n) {
  guarded("collapse", [&] { ref(n).expanded = false; });
  selected = n;
  if (nodeclick) nodeclick();
}

void treeview::userChecked(int n, bool state) {
  lastclick = n;
  if (autocheck == 1)
    check(n, state, true, true);
  else
    guarded("check", [&] { ref(n).checked = state; });
  if (nodecheck) nodecheck();
}

std::string treeview::dragData() const {
  if (lastclick < 1 || lastclick > count()) return {};
  return nodes_[lastclick - 1].extra.isText() ? nodes_[lastclick - 1].extra.text()
                                              : nodes_[lastclick - 1].extra.display();
}

void treeview::dropped(int nodeUnderPointer, const std::string& data) {
  dropnode = nodeUnderPointer;
  dropdata = data;
  scrolling = false;
  if (drop) drop();
}

}  // namespace frame
