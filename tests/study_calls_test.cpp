#include <gtest/gtest.h>

#include "support/study_fixture.h"

namespace eqtest {
namespace {

using StudyCallsTest = StudyTest;

TEST_F(StudyCallsTest, PickWithoutLevelsWritesHeaderOnly) {
  host_.setString(4, ",");
  runExport();
  EXPECT_EQ(exportedFile(), kHeaderRow);
  ASSERT_FALSE(host_.log().empty());
  EXPECT_EQ(host_.log().front().text, "export:in");
  EXPECT_EQ(host_.log().back().text, "export:out");
}

}  // namespace
}  // namespace eqtest
