/*
 * Checks where the workstation name comes from and how it is fitted to a length. An override
 * replaces the network name; the key has exactly ten characters, while the name is only ever
 * shortened. The override is global, so the fixture removes it after each test.
 */
#include "frame/services/workstation.h"

#include <gtest/gtest.h>

namespace {

class WorkstationName : public ::testing::Test {
 protected:
  void TearDown() override { frame::setWorkstationNameOverride(std::nullopt); }
};

TEST_F(WorkstationName, KeyIsPaddedOrCutToTenCharacters) {
  struct Case {
    const char* name;
    const char* key;
  };
  const Case cases[] = {
      {"TESTWKST", "TESTWKST  "},
      {"CAJA3-PLANTA-ALTA", "CAJA3-PLAN"},
      {"EXACTO1234", "EXACTO1234"},
      {"PUESTOÑANDÚ-1", "PUESTOÑAND"},  // cut by characters, not bytes
      {"", "          "},
  };
  for (const Case& c : cases) {
    frame::setWorkstationNameOverride(c.name);
    EXPECT_EQ(frame::workstationKey(), c.key) << c.name;
  }
}

TEST_F(WorkstationName, NameIsCutButNeverPadded) {
  frame::setWorkstationNameOverride("CAJA3-PLANTA-ALTA");
  EXPECT_EQ(frame::workstationName(5), "CAJA3");
  EXPECT_EQ(frame::workstationName(), "CAJA3-PLANTA-ALTA");
  frame::setWorkstationNameOverride("ÑANDÚ");
  // Four characters are kept, which are five bytes in UTF-8.
  EXPECT_EQ(frame::workstationName(4), "ÑAND");
}

TEST_F(WorkstationName, WithoutOverrideIsTheNetworkName) {
  // Sets a name first, so that removing it has something to undo.
  frame::setWorkstationNameOverride("OTRO");
  frame::setWorkstationNameOverride(std::nullopt);
  EXPECT_NE(frame::workstationName(), "OTRO");
  EXPECT_FALSE(frame::workstationName().empty());
}

}  // namespace
