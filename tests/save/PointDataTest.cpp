/*
 * Checks how the action and resource enums pass to and from their stored names, and that a point's
 * location is the general data's current position. Names are written in lower case and read
 * ignoring case. Stored text that is no member name gives a default and a logged error.
 */
#include "save/PointData.h"

#include <string>
#include <utility>
#include <vector>

#include "save/GeneralData.h"
#include "support/TestRuntime.h"

namespace {

class PointDataTest : public RuntimeTest {};

TEST_F(PointDataTest, ActionIsStoredLowerCaseAndReadIgnoringCase) {
    PointData point;
    point.SetAction(LocationAction::Import);
    EXPECT_EQ(store().GetString("gm_point_local_action"), "import");
    EXPECT_EQ(point.Action(), LocationAction::Import);
    store().SetString("gm_point_local_action", "IMPORT");
    EXPECT_EQ(point.Action(), LocationAction::Import);

    point.SetResource(ResourceType::Iron);
    EXPECT_EQ(store().GetString("gm_point_local_resource"), "iron");
    store().SetString("gm_point_local_resource", "PLANKS");
    EXPECT_EQ(point.Resource(), ResourceType::Planks);
}

TEST_F(PointDataTest, AnUnparsableStoredNameGivesTheDefaultAndLogsAnError) {
    std::vector<std::pair<LogSeverity, std::string>> lines;
    // Keeps copies, since a string_view need not stay valid after the callback returns.
    EngineLog::SetCapture([&](LogSeverity s, std::string_view l) { lines.emplace_back(s, std::string(l)); });
    PointData point;
    store().SetString("gm_point_local_action", "drive");
    store().SetString("gm_point_local_resource", "2");  // a number is not a name
    EXPECT_EQ(point.Action(), LocationAction::Purchase);
    EXPECT_EQ(point.Resource(), ResourceType::Logs);
    // One error per read, in the order of the reads: action first, then resource.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].first, LogSeverity::Error);
    EXPECT_EQ(
        lines[0].second,
        "[PointData/Action]: Stored value \"drive\" of gm_point_local_action is not a member name; using "
        "Purchase");
    EXPECT_EQ(lines[1].first, LogSeverity::Error);
    // rfind from position 0 returns 0 only if the line starts with this text.
    EXPECT_EQ(lines[1].second.rfind("[PointData/Resource]: Stored value \"2\" of gm_point_local_resource", 0),
              0u)
        << lines[1].second;
    // The damaged value is left as it is: only the setters write these keys.
    EXPECT_EQ(store().GetString("gm_point_local_action"), "drive");
}

TEST_F(PointDataTest, LocationIsTheCurrentPosition) {
    PointData point;
    EXPECT_EQ(point.Location(), "garage");
    // A separate object writes the position, so the point has to find it through the store.
    GeneralData{}.SetCurrentPosition("sawmill");
    EXPECT_EQ(point.Location(), "sawmill");
}

}  // namespace
