// The tuning data format and the built-in city bus file.

#include <gtest/gtest.h>

#include "platform/vehicle/bus_tuning.h"

namespace {

TEST(TuningFile, BuiltInCityBusReadsCompletely) {
    vehicle::VehicleTuning t;
    // An impossible mass and an empty gear list make sure that the values checked below come from
    // the text and not from the defaults.
    t.massKg = -1;
    t.gearRatios.clear();
    std::string error;
    ASSERT_TRUE(vehicle::ParseVehicleTuning(vehicle::CityBusTuningText(), t, &error)) << error;
    EXPECT_EQ(t.massKg, 13000);
    EXPECT_EQ(t.bodySize, engine::Vec3(2.5f, 2.9f, 12.0f));
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(t.gearRatios.size(), 5u);
    EXPECT_FLOAT_EQ(t.gearRatios[0], 4.8f);
    ASSERT_EQ(t.torqueCurve.size(), 6u);
    EXPECT_EQ(t.torqueCurve[2].rpm, 1400);
    EXPECT_EQ(t.torqueCurve[2].torque, 920);
    EXPECT_EQ(t.driveType, 0);
    EXPECT_EQ(t.reverseTopSpeed, 12);
    EXPECT_EQ(vehicle::CityBusTuning().maxBrakeTorque, t.maxBrakeTorque);
}

TEST(TuningFile, FaultsNameTheirLineAndKeepEarlierValues) {
    struct Case {
        const char* text;
        const char* error;  // null: reads
        float massKg;       // afterwards
    };
    const Case cases[] = {
        {"massKg = 9000   # kg\n\n# comment only\n", nullptr, 9000},
        {"massKg = 9000\nmassKg = 8000", nullptr, 8000},
        {"massKg = 9000\nmass = 8000\n", "line 2: unknown key (mass)", 9000},
        {"massKg = 9000\nmassKg = heavy\n", "line 2: bad value (massKg)", 9000},
        {"massKg = 9000 10\n", "line 1: bad value (massKg)", 1},
        {"massKg 9000\n", "line 1: no '=' (massKg 9000)", 1},
        {"torqueCurve = 600:500 500:600\n", "line 1: bad value (torqueCurve)", 1},
        {"gearRatios = 3 0 1\n", "line 1: bad value (gearRatios)", 1},
        {"driveType = 3\n", "line 1: bad value (driveType)", 1},
        {"bodySize = 1 2\n", "line 1: bad value (bodySize)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vehicle::VehicleTuning t;
        // A mass of 1 appears in no row's text, so finding it afterwards proves that nothing was
        // written.
        t.massKg = 1;
        std::string error;
        EXPECT_EQ(vehicle::ParseVehicleTuning(c.text, t, &error), c.error == nullptr);
        EXPECT_EQ(error, c.error ? c.error : "");
        EXPECT_EQ(t.massKg, c.massKg);
    }
}

}  // namespace
