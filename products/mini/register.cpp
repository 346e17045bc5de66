#include "products/mini/mini.h"
#include "products/services/arguments.h"
#include "runtime/call.h"

namespace products {
namespace {

std::int64_t whole(const runtime::Args& a, std::size_t i) { return i < a.size() ? wholeNumber(a.get(i)) : 0; }

}  // namespace

void registerMiniModules() {
  // (bar code, owner: out; the product asking, which another holder always wins over)
  runtime::registerProcedure("pexistelote", [](const runtime::Args& a) {
    if (a.size() < 2) return;
    putNumber(a, 1, pexistelote(textOf(a, 0), whole(a, 2)));
  });
  // (alternate code, product, other: out)
  runtime::registerProcedure("ppexisalter", [](const runtime::Args& a) {
    if (a.size() < 3) return;
    putNumber(a, 2, ppexisalter(textOf(a, 0), whole(a, 1)));
  });
  // (product, alternate code: in and out)
  runtime::registerProcedure("parchivar", [](const runtime::Args& a) {
    if (a.size() < 2) return;
    std::string code = textOf(a, 1);
    parchivar(whole(a, 0), code);
    a.put(1, code);
  });
  // (product, bar code)
  runtime::registerProcedure("pborrarbar", [](const runtime::Args& a) {
    if (a.size() < 2) return;
    (void)pborrarbar(whole(a, 0), textOf(a, 1));
  });
  // (product, supplier name: out)
  runtime::registerProcedure("pgetprovnom", [](const runtime::Args& a) {
    if (a.size() < 2) return;
    std::string name;
    pgetprovnom(whole(a, 0), name);
    a.put(1, name);
  });
  registerTprodmini();
}

}  // namespace products
