// The vehicle tuning data format: "key = value" lines, space-separated lists, "#" comments.

#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/vehicle/bus_tuning.h"

namespace vehicle {

namespace {

// Parses the tuning text into a VehicleTuning, one line at a time. ParseVehicleTuning cuts
// comments and blanks, splits at the first '=', checks the key with KnownKey and hands the value
// to ReadValue, which converts and stores it. Plain floats go through a table that pairs a key
// with a member pointer; driveType, bodySize, gearRatios and torqueCurve have their own branches.
// Parsing stops at the first bad line, and values stored by earlier lines stay in place.
struct FloatKey {
    std::string_view name;
    float VehicleTuning::*field;
};

// Both KnownKey and ReadValue search this table, so a new plain float key needs only an entry
// here. A key with its own format needs a branch in ReadValue and a mention in KnownKey; without
// the latter it is refused as unknown.
constexpr FloatKey kFloatKeys[] = {
    {"massKg", &VehicleTuning::massKg},
    {"bodyBottom", &VehicleTuning::bodyBottom},
    {"centerOfMassHeight", &VehicleTuning::centerOfMassHeight},
    {"centerOfMassForward", &VehicleTuning::centerOfMassForward},
    {"wheelRadius", &VehicleTuning::wheelRadius},
    {"trackWidth", &VehicleTuning::trackWidth},
    {"frontAxle", &VehicleTuning::frontAxle},
    {"rearAxle", &VehicleTuning::rearAxle},
    {"suspensionTravel", &VehicleTuning::suspensionTravel},
    {"suspensionStiffness", &VehicleTuning::suspensionStiffness},
    {"dampingCompression", &VehicleTuning::dampingCompression},
    {"dampingRelaxation", &VehicleTuning::dampingRelaxation},
    {"frictionSlip", &VehicleTuning::frictionSlip},
    {"rollInfluence", &VehicleTuning::rollInfluence},
    {"idleRpm", &VehicleTuning::idleRpm},
    {"maxRpm", &VehicleTuning::maxRpm},
    {"startDuration", &VehicleTuning::startDuration},
    {"reverseRatio", &VehicleTuning::reverseRatio},
    {"finalDrive", &VehicleTuning::finalDrive},
    {"drivelineEfficiency", &VehicleTuning::drivelineEfficiency},
    {"shiftUpRpm", &VehicleTuning::shiftUpRpm},
    {"shiftDownRpm", &VehicleTuning::shiftDownRpm},
    {"shiftTime", &VehicleTuning::shiftTime},
    {"maxBrakeTorque", &VehicleTuning::maxBrakeTorque},
    {"idleBrakeTorque", &VehicleTuning::idleBrakeTorque},
    {"rollingResistance", &VehicleTuning::rollingResistance},
    {"dragCoefficient", &VehicleTuning::dragCoefficient},
    {"maxSteerAngle", &VehicleTuning::maxSteerAngle},
    {"highSpeedSteerAngle", &VehicleTuning::highSpeedSteerAngle},
    {"steerReductionSpeed", &VehicleTuning::steerReductionSpeed},
    {"steerRate", &VehicleTuning::steerRate},
    {"steerReturnRate", &VehicleTuning::steerReturnRate},
    {"keySteerHalfSpeed", &VehicleTuning::keySteerHalfSpeed},
    {"topSpeed", &VehicleTuning::topSpeed},
    {"reverseTopSpeed", &VehicleTuning::reverseTopSpeed},
};

// The result is a view into the same text, so it lives only as long as that text. Stripping '\r'
// lets files with CRLF line ends parse, since lines are split at '\n' alone.
std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r";
    std::size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    std::size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Runs of spaces and tabs count as one separator, and the words are views into s, not copies.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // Trailing blanks leave i and j both at the end, and this test keeps them from adding an
        // empty word.
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

bool ReadFloat(std::string_view s, float& out) {
    // strtof reads the C locale's decimal point, which is the only one installed; copy for the NUL.
    std::string copy(s);
    char* end = nullptr;
    float v = std::strtof(copy.c_str(), &end);
    // The whole word must be a number: "12kg" fails because strtof stops at the 'k'. An empty word
    // needs its own test, as strtof then leaves end at the start, which is also the end of the
    // string. On failure out keeps its old value.
    if (copy.empty() || end != copy.c_str() + copy.size()) return false;
    out = v;
    return true;
}

// A false result leaves t as it was: lists and vectors are read into locals and stored only after
// each element has passed.
bool ReadValue(std::string_view key, std::string_view value, VehicleTuning& t) {
    std::vector<std::string_view> words = Words(value);
    if (words.empty()) return false;
    for (const FloatKey& k : kFloatKeys)
        if (k.name == key) return words.size() == 1 && ReadFloat(words[0], t.*k.field);
    if (key == "driveType") {
        int v = 0;
        auto [p, ec] = std::from_chars(words[0].data(), words[0].data() + words[0].size(), v);
        // The number must fill the word and lie in 0 to 2, so "1.0" is refused because from_chars
        // stops at the point.
        if (words.size() != 1 || ec != std::errc() || p != words[0].data() + words[0].size() || v < 0 ||
            v > 2)
            return false;
        t.driveType = v;
        return true;
    }
    if (key == "bodySize") {
        if (words.size() != 3) return false;
        engine::Vec3 v;
        for (int i = 0; i < 3; ++i)
            if (!ReadFloat(words[static_cast<std::size_t>(i)], v[i])) return false;
        t.bodySize = v;
        return true;
    }
    if (key == "gearRatios") {
        std::vector<float> ratios(words.size());
        // One unreadable ratio, or one of zero or below, rejects the whole list.
        for (std::size_t i = 0; i < words.size(); ++i)
            if (!ReadFloat(words[i], ratios[i]) || ratios[i] <= 0) return false;
        t.gearRatios = std::move(ratios);
        return true;
    }
    if (key == "torqueCurve") {
        std::vector<TorquePoint> curve;
        for (std::string_view w : words) {
            // Each word is "rpm:torque" without blanks. "800:600 1200:900" gives two points, while
            // "800: 600" splits into two words and fails on the empty torque.
            std::size_t colon = w.find(':');
            TorquePoint p{};
            if (colon == std::string_view::npos || !ReadFloat(w.substr(0, colon), p.rpm) ||
                !ReadFloat(w.substr(colon + 1), p.torque))
                return false;
            if (!curve.empty() && p.rpm <= curve.back().rpm) return false;  // rising rpm only
            curve.push_back(p);
        }
        t.torqueCurve = std::move(curve);
        return true;
    }
    return false;
}

bool KnownKey(std::string_view key) {
    for (const FloatKey& k : kFloatKeys)
        if (k.name == key) return true;
    return key == "driveType" || key == "bodySize" || key == "gearRatios" || key == "torqueCurve";
}

}  // namespace

// When a key occurs twice, the later line wins. The error pointer may be null, and its string is
// written only on failure.
bool ParseVehicleTuning(std::string_view text, VehicleTuning& t, std::string* error) {
    int lineNo = 0;
    std::size_t pos = 0;
    // The last line moves pos to size + 1, which ends the loop. Text that ends in a newline yields
    // one more empty line, which is skipped.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;
        std::size_t eq = line.find('=');
        // Without an '=' the whole line stands in as the key, so that the error message can quote
        // it.
        std::string_view key = eq == std::string_view::npos ? line : Trim(line.substr(0, eq));
        auto fail = [&](const char* why) {
            if (error) *error = "line " + std::to_string(lineNo) + ": " + why + " (" + std::string(key) + ")";
            return false;
        };
        if (eq == std::string_view::npos) return fail("no '='");
        if (!KnownKey(key)) return fail("unknown key");
        if (!ReadValue(key, Trim(line.substr(eq + 1)), t)) return fail("bad value");
    }
    return true;
}

// A parse error is logged, not passed on: the caller still gets the values read before the bad
// line, with the other fields as constructed.
VehicleTuning CityBusTuning() {
    VehicleTuning t;
    std::string error;
    if (!ParseVehicleTuning(CityBusTuningText(), t, &error)) engine::log::Error("city_bus.tuning: {}", error);
    return t;
}

}  // namespace vehicle
