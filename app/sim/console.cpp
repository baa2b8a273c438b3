#include "app/sim/console.h"

#include <charconv>
#include <istream>
#include <map>
#include <ostream>

namespace sim {

namespace {
struct Command {
    std::string usage, help;
    CommandFn fn;
};
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
}  // namespace

bool RegisterCommand(std::string name, std::string usage, std::string help, CommandFn fn) {
    Commands()[std::move(name)] = Command{std::move(usage), std::move(help), std::move(fn)};
    return true;
}

std::vector<std::string> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::size_t j = i;
        if (line[i] == '"') {
            j = line.find('"', i + 1);
            j = j == std::string_view::npos ? line.size() : j + 1;
        } else if (line[i] == '(') {
            j = line.find(')', i + 1);
            j = j == std::string_view::npos ? line.size() : j + 1;
        } else {
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
        }
        words.emplace_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

engine::Value ParseValue(std::string_view t) {
    t = Trim(t);
    if (t == "true") return true;
    if (t == "false") return false;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return std::string(t.substr(1, t.size() - 2));
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        float v[3];
        std::string_view rest = t.substr(1, t.size() - 2);
        for (int k = 0; k < 3; ++k) {
            rest = Trim(rest);
            auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v[k]);
            if (ec != std::errc()) return std::string(t);
            rest.remove_prefix(static_cast<std::size_t>(p - rest.data()));
            rest = Trim(rest);
            if (k < 2) {
                if (rest.empty() || rest.front() != ',') return std::string(t);
                rest.remove_prefix(1);
            }
        }
        if (!Trim(rest).empty()) return std::string(t);
        return engine::Vec3(v[0], v[1], v[2]);
    }
    int i = 0;
    if (auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), i);
        ec == std::errc() && p == t.data() + t.size())
        return i;
    float f = 0;
    if (auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), f);
        ec == std::errc() && p == t.data() + t.size())
        return f;
    return std::string(t);
}

Console::Console(engine::World& world, std::ostream& out) : ctx_{world, out} {}

bool Console::Execute(std::string_view line, std::string& error) {
    line = Trim(line);
    if (line.empty() || line.front() == '#') return true;
    auto words = SplitWords(line);
    const std::string name = words.front();
    words.erase(words.begin());
    auto& commands = Commands();
    if (name == "help") {
        for (auto& [n, c] : commands) ctx_.out << c.usage << "  -- " << c.help << "\n";
        ctx_.out << "help  -- lists the commands\n";
        return true;
    }
    auto it = commands.find(name);
    if (it == commands.end()) {
        error = "unknown command '" + name + "' (try 'help')";
        return false;
    }
    return it->second.fn(ctx_, words, error);
}

int Console::Run(std::istream& in, std::ostream& err, bool stopOnError) {
    int errors = 0;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string error;
        const auto trimmed = Trim(line);
        if (!trimmed.empty() && trimmed.front() != '#') ctx_.out << "> " << trimmed << "\n";
        if (!Execute(line, error)) {
            ++errors;
            err << "error: line " << number << ": " << error << "\n";
            ctx_.out.flush();
            if (stopOnError) break;
        }
    }
    ctx_.out.flush();
    return errors;
}

}  // namespace sim
