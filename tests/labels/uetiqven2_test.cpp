#include "labels/uetiqven2.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/services/workstation.h"
#include "labels/register.h"
#include "runtime/call.h"
#include "tests/support/scripted.h"

namespace {

class LabelScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    labels::registerLabelScreens();
    frame::setWorkstationNameOverride("CAJA01");
    runtime::setMainProgram("uetiqven2");
    runtime::setEventLoopRunning(true);
  }
  void TearDown() override {
    frame::setWorkstationNameOverride(std::nullopt);
    runtime::setMainProgram("");
    runtime::setEventLoopRunning(false);
  }
  testsupport::ScriptedDialogs dialogs_;
  testsupport::ScriptedHost host_;
};

TEST_F(LabelScreen, StartPreparesThePanelAndClosingEndsTheProgram) {
  host_.expect("uetiqven2", [](runtime::Screen& s) {
    auto& screen = static_cast<labels::Uetiqven2&>(s);
    EXPECT_EQ(screen.caption(), "Etiquetas para Ventas");
    EXPECT_EQ(screen.helpTopic(), 264187);
    EXPECT_EQ(screen.workstation.trimmed(), "CAJA01");
    EXPECT_FALSE(screen.panelVisible());

    struct Shown {
      const char* id;
      bool visible;
      const char* tooltip;
    };
    const Shown buttons[] = {
        {"Confirmar", false, ""},
        {"Salir", true, "Vuelve al Dialogo Anterior"},
        {"Ayuda", true, "Ayuda sobre este Dialogo"},
        {"Pantalla", false, "Desplegar por Pantalla"},
        {"Impresora", true, "Emitir por Impresora"},
        {"Archivo", false, "Exportar a Archivo"},
        {"Excel", false, "Enviar a Excel"},
        {"Elegir", true, "Seleccionar"},
    };
    for (const auto& b : buttons) {
      SCOPED_TRACE(b.id);
      auto* button = screen.button(b.id);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->visible, b.visible);
      EXPECT_EQ(button->tooltip, b.tooltip);
    }

    std::vector<std::string> acciones;
    for (const auto& bar : screen.menuBar().pads.at(0).bars) acciones.push_back(bar.caption);
    EXPECT_EQ(acciones, (std::vector<std::string>{"Confirmar", "Cerrar", "Renovar",
                                                  "Panel Id On/Off", "Pantalla", "Impresora",
                                                  "Archivo", "Excel", "Elegir"}));
    // F2 shows the program-name panel; F4 is the screen's own.
    EXPECT_TRUE(screen.key(runtime::Key::F2));
    EXPECT_TRUE(screen.panelVisible());
    EXPECT_TRUE(screen.key(runtime::Key::F4));

    EXPECT_TRUE(runtime::eventLoopRunning());
    screen.key(runtime::Key::Esc);
    EXPECT_TRUE(screen.isClosed());
    EXPECT_FALSE(runtime::eventLoopRunning());
  });
  EXPECT_TRUE(runtime::call("uetiqven2"));
  EXPECT_EQ(host_.shown, std::vector<std::string>{"uetiqven2"});
  EXPECT_TRUE(dialogs_.messages.empty());
}

}  // namespace
