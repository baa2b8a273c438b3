/*
 * Turns the text of a map into MapData and puts map errors into words. Run cuts the text into
 * lines, Split cuts a line into key and value words, and Directive passes them to the method for
 * that kind of line; all placements share one method driven by the Kinds table. A refused line
 * adds one error and no element, and parsing goes on with the next line, so one run reports all
 * the bad lines. References to nodes and roads are stored as ids without a lookup, so a road may
 * stand before its nodes.
 */
#include "content/map/map_parser.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace content::map {

std::string MapError::ToString() const {
    std::string out = file;
    if (line > 0) out += fmt::format(":{}", line);
    out += ": ";
    if (!element.empty()) out += element + ": ";
    return out + message;
}

// The last error ends in a newline too; an empty list gives an empty string.
std::string JoinErrors(const std::vector<MapError>& errors) {
    std::string out;
    for (auto& e : errors) out += e.ToString() + "\n";
    return out;
}

namespace {

// The type picks the check that Attribute makes on a value. Text must just not be empty, and
// AttrSpec::max has no effect on Text and Area.
enum class AttrType { Text, Number, Integer, Area };

struct AttrSpec {
    const char* key;
    AttrType type;
    bool required;
    float max = 1000;  // the largest Number or Integer taken
};

// OnRoad kinds take road= with s=, or pos=, and also side=; AtNode kinds take node=. The words of
// the other group are refused as unknown.
enum class Where { OnRoad, AtNode };

// One row of the placement grammar. bothSidesAllowed is tested against a side= written on the
// line; defaultSide is taken as it stands.
struct KindSpec {
    const char* word;
    PlacementKind kind;
    Where where;
    Carriageway defaultSide;
    bool bothSidesAllowed;
    std::vector<AttrSpec> attrs;
};

const std::vector<KindSpec>& Kinds() {
    using enum AttrType;
    // Directive looks up the first word of a line here, and the error messages list their words
    // from here, so a new row is accepted and announced together. Attributes without a limit of
    // their own take the 1000 of AttrSpec; the price of fuel may go up to 1000000.
    static const std::vector<KindSpec> kinds = {
        {"spawn",
         PlacementKind::Spawn,
         Where::OnRoad,
         Carriageway::Forward,
         false,
         {{"lane", Integer, false}}},
        {"stop",
         PlacementKind::Stop,
         Where::OnRoad,
         Carriageway::Forward,
         false,
         {{"name", Text, true}, {"places", Integer, false}}},
        {"terminal",
         PlacementKind::Terminal,
         Where::OnRoad,
         Carriageway::Forward,
         false,
         {{"name", Text, true}, {"map", Text, false}}},
        {"fuel",
         PlacementKind::Fuel,
         Where::OnRoad,
         Carriageway::Forward,
         false,
         {{"name", Text, true}, {"price", Integer, false, 1000000}}},
        {"toll-plaza",
         PlacementKind::TollPlaza,
         Where::OnRoad,
         Carriageway::Both,
         true,
         {{"name", Text, true}}},
        {"lights",
         PlacementKind::Lights,
         Where::AtNode,
         Carriageway::Both,
         true,
         {{"red", Number, false}, {"green", Number, false}, {"offset", Number, false}}},
        {"crossing",
         PlacementKind::Crossing,
         Where::OnRoad,
         Carriageway::Both,
         true,
         {{"rail", Text, true},
          {"angle", Number, false},
          {"speed", Number, false},
          {"cars", Integer, false},
          {"first", Number, false},
          {"every", Number, false}}},
        {"checkpoint",
         PlacementKind::Checkpoint,
         Where::OnRoad,
         Carriageway::Both,
         true,
         {{"map", Text, false}}},
        {"horn",
         PlacementKind::Horn,
         Where::OnRoad,
         Carriageway::Forward,
         false,
         {{"children", Integer, false}}},
        {"connector",
         PlacementKind::Connector,
         Where::OnRoad,
         Carriageway::Both,
         true,
         {{"scene", Text, true}, {"area", Area, true}}},
        {"brake",
         PlacementKind::Brake,
         Where::OnRoad,
         Carriageway::Forward,
         true,
         {{"length", Number, false}, {"speed", Number, false}}},
    };
    return kinds;
}

std::string KindList() {
    std::string out;
    for (auto& k : Kinds()) out += std::string(out.empty() ? "" : ", ") + k.word;
    return out;
}

// hasValue tells "name=", whose value is empty, from the bare word "name". Attributes need a
// value, while ids, coordinates and road kinds must be bare words.
struct Token {
    std::string key;    // before '=' (the whole word when there is none)
    std::string value;  // after '='
    bool hasValue = false;
};

// Keeps a view of the file name and a reference to the caller's list, so both must outlive the
// parser.
class LineParser {
  public:
    LineParser(std::string_view file, std::vector<MapError>& errors) : file_(file), errors_(errors) {}

    void Error(int line, std::string element, std::string message) {
        errors_.push_back(MapError{std::string(file_), line, std::move(element), std::move(message)});
    }

    // Splits a line into words; "quoted text" keeps its spaces. False (with an error) on a bad quote.
    bool Split(std::string_view text, int line, std::vector<Token>& out) {
        // The caller reuses one vector for all lines, so the words of the line before must go
        // first.
        out.clear();
        std::size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r')) ++i;
            // A # starts a comment. Inside an unquoted word the loop below stops at it and the
            // outer loop comes back here, so "R2#old" gives the word R2.
            if (i >= text.size() || text[i] == '#') break;
            std::string word;
            bool quoted = false;
            // A quote switches quoting on or off anywhere in a word and is itself dropped, so
            // name="Blok A" is one word with the value Blok A. Between quotes, blanks and # are
            // plain characters.
            while (i < text.size()) {
                const char c = text[i];
                if (c == '"') {
                    quoted = !quoted;
                    ++i;
                    continue;
                }
                if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '#')) break;
                word += c;
                ++i;
            }
            if (quoted) {
                Error(line, "", "a quoted text is not closed");
                return false;
            }
            Token t;
            // The first '=' splits, so a value may contain more of them. The quotes are gone by
            // now, so an '=' between quotes splits too. An empty quoted text leaves a word with an
            // empty key, which Id refuses.
            const auto eq = word.find('=');
            if (eq == std::string::npos) {
                t.key = word;
            } else {
                t.key = word.substr(0, eq);
                t.value = word.substr(eq + 1);
                t.hasValue = true;
            }
            out.push_back(std::move(t));
        }
        return true;
    }

    std::string_view file_;
    std::vector<MapError>& errors_;
};

// Takes the whole text or fails: "12m" stops at the m and is refused. from_chars ignores the
// locale, so the decimal sign is a point on every machine. After a failure out may already be
// changed; the callers drop the line.
bool ParseFloat(std::string_view t, float& out) {
    if (t.empty()) return false;
    // from_chars does not take a leading plus.
    if (t.front() == '+') t.remove_prefix(1);
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // from_chars accepts "inf" and "nan" as numbers; isfinite keeps them out of the map.
    return ec == std::errc() && p == t.data() + t.size() && std::isfinite(out);
}

// Stricter than ParseFloat: "+3" is refused, as are "3.0" and a number that does not fit an int.
bool ParseInt(std::string_view t, int& out) {
    if (t.empty()) return false;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    return ec == std::errc() && p == t.data() + t.size();
}

bool InWorld(float v) {
    return std::fabs(v) <= kWorldExtent;
}

// "x,z" -> a map position within the world.
bool ParsePoint(std::string_view t, Vec2& out) {
    // The first comma splits, so "1,2,3" fails because "2,3" is no number. The z of the map is
    // stored in the y of Vec2.
    const auto comma = t.find(',');
    if (comma == std::string_view::npos) return false;
    return ParseFloat(t.substr(0, comma), out.x) && ParseFloat(t.substr(comma + 1), out.y) &&
           InWorld(out.x) && InWorld(out.y);
}

// A distance along a road.
bool ParseDistance(std::string_view t, float& out) {
    return ParseFloat(t, out) && out >= 0 && out <= kMaxRoadLength;
}

// Empty parts are kept, so n separators give n + 1 parts: "2/" gives "2" and "", and the number
// parsers refuse the empty one. The parts are views into t, so its text must outlive them.
std::vector<std::string_view> SplitOn(std::string_view t, char sep) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (;;) {
        const auto p = t.find(sep, start);
        out.push_back(t.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start));
        if (p == std::string_view::npos) break;
        start = p + 1;
    }
    return out;
}

bool ParseSide(std::string_view t, Carriageway& out) {
    if (t == "+")
        out = Carriageway::Forward;
    else if (t == "-")
        out = Carriageway::Backward;
    else if (t == "both")
        out = Carriageway::Both;
    else
        return false;
    return true;
}

// The words come from KindName, so the spelling is not repeated here. A new RoadKind must join
// this list, and ApplyRoadDefaults, before a map can use it.
bool ParseRoadKind(std::string_view t, RoadKind& out) {
    for (RoadKind k : {RoadKind::Street, RoadKind::Avenue, RoadKind::Toll, RoadKind::Intercity})
        if (t == KindName(k)) {
            out = k;
            return true;
        }
    return false;
}

bool ParseStyle(std::string_view t, Style& out) {
    for (Style s : {Style::Shophouse, Style::Office, Style::House, Style::Market, Style::Mosque})
        if (t == StyleName(s)) {
            out = s;
            return true;
        }
    return false;
}

// The width and lane defaults of each kind of road.
void ApplyRoadDefaults(Road& r) {
    switch (r.kind) {
        case RoadKind::Street:
            r.lanesForward = r.lanesBackward = 1;
            r.laneWidth = 3.25f;
            r.median = 0;
            break;
        case RoadKind::Avenue:
            r.lanesForward = r.lanesBackward = 2;
            r.laneWidth = 3.5f;
            r.median = 1.2f;
            break;
        case RoadKind::Toll:
            r.lanesForward = r.lanesBackward = 2;
            r.laneWidth = 3.6f;
            r.median = 2.0f;
            break;
        case RoadKind::Intercity:
            r.lanesForward = r.lanesBackward = 1;
            r.laneWidth = 3.5f;
            r.median = 0;
            break;
    }
}

// Good for one text: Run moves the map out at its end, and the ids and the bend point count are
// not reset.
class MapParser {
  public:
    MapParser(std::string_view file, std::vector<MapError>& errors) : lp_(file, errors) {
        map_.file = std::string(file);
    }

    MapData Run(std::string_view text) {
        int line = 0;
        std::size_t start = 0;
        std::vector<Token> words;
        while (start <= text.size()) {
            // The last line may end with the text instead of a newline. An empty text still counts
            // as one empty line.
            auto end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            // Counted before the split, so blank lines, comments and refused lines count too and
            // the numbers in messages match an editor, starting at 1.
            ++line;
            if (lp_.Split(text.substr(start, end - start), line, words) && !words.empty())
                Directive(words, line);
            start = end + 1;
        }
        if (map_.name.empty()) lp_.Error(0, "", "no 'map <name>' line");
        // map_ is a member, so a plain return would copy the whole map.
        return std::move(map_);
    }

  private:
    void Directive(const std::vector<Token>& w, int line) {
        const std::string& head = w[0].key;
        if (w[0].hasValue) {
            lp_.Error(line, "", fmt::format("a line starts with a kind, not '{}={}'", head, w[0].value));
        } else if (head == "map") {
            if (w.size() != 2 || w[1].hasValue) return lp_.Error(line, "", "expected: map <name>");
            if (!map_.name.empty()) return lp_.Error(line, "", "a second 'map' line");
            map_.name = w[1].key;
        } else if (head == "seed") {
            // Read as an int, so the largest seed is 2147483647. A later seed line replaces an
            // earlier one, while a second map line is an error.
            int s = 0;
            if (w.size() != 2 || !ParseInt(w[1].key, s) || s < 0)
                return lp_.Error(line, "", "expected: seed <whole number>");
            map_.seed = static_cast<std::uint64_t>(s);
        } else if (head == "node") {
            NodeLine(w, line);
        } else if (head == "road") {
            RoadLine(w, line);
        } else if (head == "scenery") {
            SceneryLine(w, line);
        } else {
            for (auto& k : Kinds())
                if (head == k.word) return PlacementLine(k, w, line);
            lp_.Error(line, "",
                      fmt::format("unknown kind '{}' (expected map, seed, node, road, scenery, {})", head,
                                  KindList()));
        }
    }

    // Nodes, roads, scenery and placements share one set of ids, so a stop cannot take the id of a
    // road. The id is recorded before the rest of the line is checked and stays taken even if the
    // line is then refused.
    bool Id(const std::vector<Token>& w, std::size_t i, int line, const char* what, std::string& id) {
        if (w.size() <= i || w[i].hasValue || w[i].key.empty()) {
            lp_.Error(line, "", fmt::format("{} without an id", what));
            return false;
        }
        id = w[i].key;
        for (auto& seen : ids_)
            if (seen.first == id) {
                lp_.Error(line, fmt::format("{} {}", what, id),
                          fmt::format("the id '{}' is already used on line {}", id, seen.second));
                return false;
            }
        ids_.emplace_back(id, line);
        return true;
    }

    void NodeLine(const std::vector<Token>& w, int line) {
        Node n;
        n.line = line;
        if (!Id(w, 1, line, "node", n.id)) return;
        const std::string el = "node " + n.id;
        // The size test must come first: it keeps w[2] and w[3] within the vector. The second
        // number, z, goes into pos.y.
        if (w.size() < 4 || w[2].hasValue || w[3].hasValue || !ParseFloat(w[2].key, n.pos.x) ||
            !ParseFloat(w[3].key, n.pos.y))
            return lp_.Error(line, el, "expected: node <id> <x> <z> [border=<map>]");
        if (!InWorld(n.pos.x) || !InWorld(n.pos.y))
            return lp_.Error(line, el,
                             fmt::format("x and z must lie within -{0:.0f} and {0:.0f} m, got {1} {2}",
                                         kWorldExtent, w[2].key, w[3].key));
        for (std::size_t i = 4; i < w.size(); ++i) {
            if (w[i].key == "border" && w[i].hasValue && !w[i].value.empty())
                n.border = w[i].value;
            else
                return lp_.Error(line, el, fmt::format("unknown attribute '{}'", w[i].key));
        }
        // Tested before the node is added, so exactly kMaxMapElements nodes fit and the next one
        // is refused.
        if (map_.nodes.size() >= kMaxMapElements)
            return lp_.Error(line, el, fmt::format("a map holds at most {} nodes", kMaxMapElements));
        map_.nodes.push_back(std::move(n));
    }

    void RoadLine(const std::vector<Token>& w, int line) {
        Road r;
        r.line = line;
        if (!Id(w, 1, line, "road", r.id)) return;
        const std::string el = "road " + r.id;
        if (w.size() < 5 || w[2].hasValue || w[3].hasValue || w[4].hasValue)
            return lp_.Error(line, el, "expected: road <id> <from node> <to node> <kind> [attributes]");
        r.from = w[2].key;
        r.to = w[3].key;
        if (!ParseRoadKind(w[4].key, r.kind))
            return lp_.Error(
                line, el,
                fmt::format("unknown road kind '{}' (expected street, avenue, toll, intercity)", w[4].key));
        ApplyRoadDefaults(r);
        for (std::size_t i = 5; i < w.size(); ++i) {
            const Token& t = w[i];
            if (!t.hasValue) return lp_.Error(line, el, fmt::format("'{}' has no value", t.key));
            if (t.key == "lanes") {
                // "2/1" gives two lanes forward and one backward, "0/2" a road that runs just
                // backward. "0/0" is refused, as no lane would be left.
                const auto parts = SplitOn(t.value, '/');
                if (parts.size() != 2 || !ParseInt(parts[0], r.lanesForward) ||
                    !ParseInt(parts[1], r.lanesBackward) || r.lanesForward < 0 || r.lanesBackward < 0 ||
                    r.lanesForward > 4 || r.lanesBackward > 4 || r.lanesForward + r.lanesBackward == 0)
                    return lp_.Error(
                        line, el,
                        fmt::format("lanes must be <forward>/<backward>, 0 to 4 each, got '{}'", t.value));
            } else if (t.key == "lane-width") {
                if (!ParseFloat(t.value, r.laneWidth) || r.laneWidth < 2.5f || r.laneWidth > 5.0f)
                    return lp_.Error(line, el,
                                     fmt::format("lane-width must be 2.5 to 5 m, got '{}'", t.value));
            } else if (t.key == "median") {
                if (!ParseFloat(t.value, r.median) || r.median < 0 || r.median > 20)
                    return lp_.Error(line, el, fmt::format("median must be 0 to 20 m, got '{}'", t.value));
            } else if (t.key == "name") {
                r.name = t.value;
            } else if (t.key == "via") {
                const auto parts = SplitOn(t.value, ';');
                // "10,20;30,40" is two points, kept in the order written. The count is tested
                // before any point is parsed.
                if (parts.size() > kMaxViaPoints)
                    return lp_.Error(
                        line, el,
                        fmt::format("via has {} points, at most {} are taken", parts.size(), kMaxViaPoints));
                for (auto part : parts) {
                    Vec2 p;
                    if (!ParsePoint(part, p))
                        return lp_.Error(line, el,
                                         fmt::format("via must be x,z;x,z;... within -{0:.0f} and {0:.0f} m, "
                                                     "got '{1}'",
                                                     kWorldExtent, part));
                    r.via.push_back(p);
                }
            } else {
                return lp_.Error(line, el, fmt::format("unknown attribute '{}'", t.key));
            }
        }
        if (map_.roads.size() >= kMaxMapElements)
            return lp_.Error(line, el, fmt::format("a map holds at most {} roads", kMaxMapElements));
        // Counted over all roads, because many roads that each keep to kMaxViaPoints can still add
        // up to too much.
        bendPoints_ += r.via.size();
        if (bendPoints_ > kMaxMapBendPoints)
            return lp_.Error(line, el,
                             fmt::format("a map holds at most {} bend points in all", kMaxMapBendPoints));
        map_.roads.push_back(std::move(r));
    }

    void SceneryLine(const std::vector<Token>& w, int line) {
        SceneryZone z;
        z.line = line;
        if (!Id(w, 1, line, "scenery", z.id)) return;
        const std::string el = "scenery " + z.id;
        for (std::size_t i = 2; i < w.size(); ++i) {
            const Token& t = w[i];
            if (!t.hasValue) return lp_.Error(line, el, fmt::format("'{}' has no value", t.key));
            if (t.key == "road") {
                z.road = t.value;
            } else if (t.key == "from" || t.key == "to") {
                float v = 0;
                if (!ParseDistance(t.value, v))
                    return lp_.Error(line, el,
                                     fmt::format("{} must be a distance of 0 to {:.0f} m, got '{}'", t.key,
                                                 kMaxRoadLength, t.value));
                (t.key == "from" ? z.from : z.to) = v;
            } else if (t.key == "style") {
                for (auto part : SplitOn(t.value, ',')) {
                    Style s;
                    if (!ParseStyle(part, s))
                        return lp_.Error(
                            line, el,
                            fmt::format("unknown style '{}' (expected shophouse, office, house, market, "
                                        "mosque)",
                                        part));
                    z.styles.push_back(s);
                }
            } else if (t.key == "density" || t.key == "trees" || t.key == "lamps") {
                float v = 0;
                // The upper limit is 1 for density, 5 for trees and 500 for lamps. Lamps also have
                // a gap at the bottom: 0 and 25 pass, 5 is refused.
                const float hi = t.key == "density" ? 1.0f : t.key == "trees" ? 5.0f : 500.0f;
                if (!ParseFloat(t.value, v) || v < 0 || v > hi || (t.key == "lamps" && v > 0 && v < 10))
                    return lp_.Error(line, el, fmt::format("{} out of range, got '{}'", t.key, t.value));
                (t.key == "density" ? z.density : t.key == "trees" ? z.trees : z.lampSpacing) = v;
            } else if (t.key == "side") {
                if (!ParseSide(t.value, z.side))
                    return lp_.Error(line, el, fmt::format("side must be +, - or both, got '{}'", t.value));
            } else {
                return lp_.Error(line, el, fmt::format("unknown attribute '{}'", t.key));
            }
        }
        if (z.road.empty()) return lp_.Error(line, el, "no road=<road>");
        if (z.styles.empty()) return lp_.Error(line, el, "no style=<style>");
        // Tested after the loop, since from and to may come in either order. ParseDistance yields
        // nothing below 0, so a negative 'to' means that none was given and there is no order to
        // check. from=100 to=100 is refused as an empty stretch.
        if (z.to >= 0 && z.to <= z.from) return lp_.Error(line, el, "'to' must lie beyond 'from'");
        if (map_.scenery.size() >= kMaxMapElements)
            return lp_.Error(line, el, fmt::format("a map holds at most {} scenery zones", kMaxMapElements));
        map_.scenery.push_back(std::move(z));
    }

    void PlacementLine(const KindSpec& spec, const std::vector<Token>& w, int line) {
        Placement p;
        p.kind = spec.kind;
        p.line = line;
        p.side = spec.defaultSide;
        if (!Id(w, 1, line, spec.word, p.id)) return;
        const std::string el = fmt::format("{} {}", spec.word, p.id);
        // s=0 is a valid place, the start of the road, so p.s alone cannot tell whether s was
        // given.
        bool hasS = false;
        for (std::size_t i = 2; i < w.size(); ++i) {
            const Token& t = w[i];
            if (!t.hasValue) return lp_.Error(line, el, fmt::format("'{}' has no value", t.key));
            if (t.key == "road" && spec.where == Where::OnRoad) {
                p.road = t.value;
            } else if (t.key == "s" && spec.where == Where::OnRoad) {
                if (!ParseDistance(t.value, p.s))
                    return lp_.Error(line, el,
                                     fmt::format("s must be a distance of 0 to {:.0f} m, got '{}'",
                                                 kMaxRoadLength, t.value));
                hasS = true;
            } else if (t.key == "pos" && spec.where == Where::OnRoad) {
                Vec2 v;
                if (!ParsePoint(t.value, v))
                    return lp_.Error(line, el,
                                     fmt::format("pos must be x,z within -{0:.0f} and {0:.0f} m, got '{1}'",
                                                 kWorldExtent, t.value));
                p.pos = v;
            } else if (t.key == "node" && spec.where == Where::AtNode) {
                p.node = t.value;
            } else if (t.key == "side" && spec.where == Where::OnRoad) {
                if (!ParseSide(t.value, p.side) || (p.side == Carriageway::Both && !spec.bothSidesAllowed))
                    return lp_.Error(line, el,
                                     fmt::format("side must be {}, got '{}'",
                                                 spec.bothSidesAllowed ? "+, - or both" : "+ or -", t.value));
            } else if (!Attribute(spec, p, t, el, line)) {
                // Attribute has already reported the error; another one here would double it.
                return;
            }
        }
        if (spec.where == Where::AtNode && p.node.empty()) return lp_.Error(line, el, "no node=<node>");
        if (spec.where == Where::OnRoad) {
            // A place is given in exactly one way: "road=R2 s=120" or "pos=40,15". pos together
            // with either road or s fails here, and without pos a road lacking s, or an s lacking
            // a road, fails in the next test.
            if (p.pos && (hasS || !p.road.empty()))
                return lp_.Error(line, el, "give either road= and s=, or pos=, not both");
            if (!p.pos && (p.road.empty() || !hasS))
                return lp_.Error(line, el, "no road=<road> s=<metres> (or pos=x,z)");
        }
        // The attributes may come in any order, so a missing one shows after the whole line is
        // read. The first one missing in the order of the table is reported.
        for (auto& a : spec.attrs)
            if (a.required && !p.Has(a.key)) return lp_.Error(line, el, fmt::format("no {}=", a.key));
        if (map_.placements.size() >= kMaxMapPlacements)
            return lp_.Error(line, el, fmt::format("a map holds at most {} placements", kMaxMapPlacements));
        map_.placements.push_back(std::move(p));
    }

    // Sees just the words that PlacementLine did not take itself, and matches them against the row
    // of the kind. False means that the error is already in the list and the line must be dropped.
    bool Attribute(const KindSpec& spec, Placement& p, const Token& t, const std::string& el, int line) {
        for (auto& a : spec.attrs) {
            if (t.key != a.key) continue;
            float f = 0;
            int n = 0;
            bool ok = true;
            const char* expect = "";
            switch (a.type) {
                case AttrType::Text:
                    ok = !t.value.empty();
                    expect = "a text";
                    break;
                case AttrType::Number:
                    ok = ParseFloat(t.value, f) && f >= 0 && f <= a.max;
                    expect = "a number of 0 to {}";
                    break;
                case AttrType::Integer:
                    // The comparison is made in float, which holds whole numbers up to 16777216
                    // exactly, so a price of 1000001 is refused against the limit of 1000000.
                    ok = ParseInt(t.value, n) && n >= 0 && static_cast<float>(n) <= a.max;
                    expect = "a whole number of 0 to {}";
                    break;
                case AttrType::Area: {
                    const auto parts = SplitOn(t.value, ',');
                    std::array<float, 4> v{};
                    ok = parts.size() == 4;
                    // ok is part of the loop condition, so parts is not read when it has other
                    // than four entries, and the loop ends at the first bad number. "0,0,50,30"
                    // passes; "50,0,0,30" fails the corner test that follows.
                    for (std::size_t i = 0; ok && i < 4; ++i)
                        ok = ParseFloat(parts[i], v[i]) && InWorld(v[i]);
                    ok = ok && v[0] < v[2] && v[1] < v[3];
                    expect = "x1,z1,x2,z2 with x1 < x2 and z1 < z2, within the world";
                    break;
                }
            }
            if (!ok) {
                // The inner format puts the limit into the expected text, the outer one builds the
                // message: cars=2000 gives "cars must be a whole number of 0 to 1000, got '2000'".
                // expect is chosen at run time, hence fmt::runtime; texts without {} ignore the
                // limit.
                lp_.Error(line, el,
                          fmt::format("{} must be {}, got '{}'", a.key,
                                      fmt::format(fmt::runtime(expect), a.max), t.value));
                return false;
            }
            // The value is kept as the text written, now known to fit its type and range. A key
            // given twice keeps the later value.
            p.attrs[a.key] = t.value;
            return true;
        }
        // Lists what this kind takes; for lights that is "node, red, green, offset".
        std::string known = "road, s, side, pos";
        if (spec.where == Where::AtNode) known = "node";
        for (auto& a : spec.attrs) known += std::string(", ") + a.key;
        lp_.Error(line, el, fmt::format("unknown attribute '{}' (expected {})", t.key, known));
        return false;
    }

    LineParser lp_;
    MapData map_;
    // The bend points of the roads so far, for the limit over the whole map in RoadLine.
    std::size_t bendPoints_ = 0;
    // Each id with the line that took it, so that a duplicate can name the first use.
    std::vector<std::pair<std::string, int>> ids_;
};

}  // namespace

MapData ParseMap(std::string_view text, std::string_view file, std::vector<MapError>& errors) {
    return MapParser(file, errors).Run(text);
}

}  // namespace content::map
