// "Seleccionar Imputación": filters for the imputation lists, and the code chosen in them.
#include "finance/accounts.h"
#include "runtime/call.h"
#include "screens/dialog/dialog.h"
#include "finance/register.h"

namespace finance {
namespace {

class Wselimpu : public screens::ConfirmingDialog {
 public:
  Wselimpu() : ConfirmingDialog("wselimpu", "Seleccionar Imputación", "WSelImpu", 1363) {
    addTitleField();
    addField("Nomrubro", db::text(30)).label("Descripción   : :").capitals();
    addField("Codimput", db::decimal(7, 3)).label("Imputación  >=").mask("9999.999");
    addField("Codrubro", db::integer(9)).label("Rubro          >=").mask(kAccountMask);
    addProgramPanel();
    onEvent("START", [this] {
      loadTitle();
      field("titulo").load(title);
      startDialog("Confirmar el Item Seleccionado", "Vuelve al Dialogo Anterior",
                  "Ayuda sobre este Dialogo");
      setFocus(&field("Nomrubro"));  // the caller's code is neither shown nor used
    });
    onEvent("ENTER", [this] { enter(); });
  }

 private:
  void enter() {
    std::int64_t account = field("Codrubro").integer();
    db::Decimal code = field("Codimput").decimal().rescaled(3);
    std::string name = field("Nomrubro").str();
    // The account wins over the code; with neither, every account by name.
    const char* list = account > 0 ? "wrplan" : code > db::Decimal(0) ? "wiplan" : "wrplan";
    if (runtime::pick(list, {&account, &code, &name}) == runtime::Pick::Chosen) markChosen();
    if (paramCount() > 0) param(0) = code;
    close();
  }
};

}  // namespace

void registerWselimpu() {
  runtime::registerScreen("wselimpu", [] { return std::make_unique<Wselimpu>(); });
}

}  // namespace finance
