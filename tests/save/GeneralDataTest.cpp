/*
 * Checks that the selected trailer is kept under a key built from the selected vehicle's name, so
 * switching vehicles switches trailers and switching back restores the earlier choice.
 */
#include "save/GeneralData.h"

#include "support/TestRuntime.h"

namespace {

class GeneralDataTest : public RuntimeTest {};

TEST_F(GeneralDataTest, EachVehicleRemembersItsOwnTrailer) {
    GeneralData general;
    general.SetSelectedVehicle("mimas");
    general.SetSelectedTrailer("trailer_dump_hitch_single");
    EXPECT_EQ(store().GetString("gm_vehicle_mimas_trailer"), "trailer_dump_hitch_single");

    general.SetSelectedVehicle("titan");  // never used
    EXPECT_EQ(general.SelectedTrailer(), "none");
    // Reading gave the default "none" without storing it.
    EXPECT_FALSE(store().HasKey("gm_vehicle_titan_trailer"));

    general.SetSelectedTrailer("trailer_timber_hitch_single");
    general.SetSelectedVehicle("mimas");
    EXPECT_EQ(general.SelectedTrailer(), "trailer_dump_hitch_single");
    EXPECT_EQ(store().GetString("gm_vehicle_titan_trailer"), "trailer_timber_hitch_single");
}

}  // namespace
