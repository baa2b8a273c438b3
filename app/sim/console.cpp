/*
 * Keeps the table of console commands and turns lines of text into calls on it. Run reads each
 * line, echoes it without its comment and gives it to Execute, which calls Dispatch and shortens
 * an overlong message. Dispatch splits the line into words, finds the command and passes it the
 * remaining words with the shared ctx_. The table is filled through RegisterCommand, and handlers
 * read their words with ParseValue and Unquoted.
 */
#include "app/sim/console.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <map>
#include <ostream>

namespace sim {

namespace {
struct Command {
    std::string usage, help;
    CommandFn fn;
};
// A function-local static is built on first use, so registrations from static initialisers in
// other files find it ready in whatever order they run. The map's ordering also sorts the help.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}
// A decimal number that is NaN, infinite or too large for a float ("nan", "-inf", "1e39").
bool IsNonFiniteNumber(std::string_view t) {
    t = Trim(t);
    double v = 0;
    // Read as a double first, so "1e39" still parses and the cast to float then shows it as
    // infinite.
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || p != t.data() + t.size()) return false;
    return ec == std::errc::result_out_of_range ||
           (ec == std::errc() && !std::isfinite(static_cast<float>(v)));
}

// The word of a line that is or holds a non-finite number, or empty.
std::string_view NonFiniteWord(const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        std::string_view t = w;
        // A vector is checked part by part, since "(1,nan,3)" as a whole is not a number. The
        // whole word is returned, as a view into `words`.
        if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
            std::string_view rest = t.substr(1, t.size() - 2);
            for (std::size_t comma; !rest.empty(); rest.remove_prefix(comma + 1)) {
                comma = rest.find(',');
                if (IsNonFiniteNumber(rest.substr(0, comma))) return w;
                if (comma == std::string_view::npos) break;
            }
        } else if (IsNonFiniteNumber(t)) {
            return w;
        }
    }
    return {};
}

}  // namespace

// Takes characters straight from the stream buffer and stops at kMaxLine, so an endless line
// cannot fill the memory. A last line without a newline still counts; eofbit, set by hand, makes
// the next call return End.
Console::LineRead Console::ReadLine(std::istream& in, std::string& line, bool skipRest) {
    line.clear();
    std::streambuf* buf = in.rdbuf();
    if (!buf || !in.good()) return LineRead::End;
    using Traits = std::char_traits<char>;
    for (;;) {
        const int c = buf->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) {
            in.setstate(std::ios::eofbit);
            return line.empty() ? LineRead::End : LineRead::Line;
        }
        if (c == '\n') return LineRead::Line;
        if (line.size() >= kMaxLine) {
            // The rest of it is dropped unread when the run stops here (an endless stream has no end).
            if (skipRest) {
                for (int d = c; !Traits::eq_int_type(d, Traits::eof()) && d != '\n'; d = buf->sbumpc()) {
                }
            }
            return LineRead::TooLong;
        }
        line.push_back(static_cast<char>(c));
    }
}

// Registering a name again replaces the earlier command.
bool RegisterCommand(std::string name, std::string usage, std::string help, CommandFn fn) {
    Commands()[std::move(name)] = Command{std::move(usage), std::move(help), std::move(fn)};
    return true;
}

// Quotes and brackets stay on the word, for ParseValue and Unquoted to interpret. They group only
// at the start of a word, so "a"b becomes two words, and a missing end takes the rest of the line.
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

std::string_view Unquoted(std::string_view word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') return word.substr(1, word.size() - 2);
    return word;
}

// The order of attempts decides the type: "5" is an int, "5.0" a float, and 99999999999, too large
// for an int, a float as well. Malformed input such as "(1, 2)" comes back as text, not as an
// error.
engine::Value ParseValue(std::string_view t) {
    t = Trim(t);
    if (t == "true") return true;
    if (t == "false") return false;
    if (t.size() >= 2 && t.front() == '"' && t.back() == '"') return std::string(Unquoted(t));
    if (t.size() >= 2 && t.front() == '(' && t.back() == ')') {
        float v[3];
        std::string_view rest = t.substr(1, t.size() - 2);
        for (int k = 0; k < 3; ++k) {
            rest = Trim(rest);
            auto [p, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), v[k]);
            if (ec != std::errc() || !std::isfinite(v[k])) return std::string(t);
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
        ec == std::errc() && p == t.data() + t.size() && std::isfinite(f))
        return f;
    return std::string(t);
}

Console::Console(engine::World& world, std::ostream& out) : ctx_{world, out, 1.0f / 60.0f, {}} {}

Console::~Console() {
    // The body runs before ctx_ is destroyed, so the trace is switched off while its context still
    // exists.
    SetTrace(ctx_, false, {});
}

bool Console::Execute(std::string_view line, std::string& error) {
    const bool ok = Dispatch(line, error);
    // A message names what it could not use, which may be a whole (huge) argument.
    if (error.size() > kMaxMessage) {
        // Steps back while the first byte to be dropped continues a character. The suffix then
        // adds 9 bytes, so the result can slightly exceed kMaxMessage.
        std::size_t cut = kMaxMessage;
        while (cut > 0 && (static_cast<unsigned char>(error[cut]) & 0xc0) == 0x80) --cut;  // whole UTF-8
        error.resize(cut);
        error += "... (cut)";
    }
    return ok;
}

// The line without a comment that follows the command ("step 10  # ten frames"); a # inside
// "quoted text" is text.
static std::string_view WithoutComment(std::string_view line) {
    // A # starts a comment only at the beginning or after a blank, so "Gate#2" stays whole.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"')
            quoted = !quoted;
        else if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

bool Console::Dispatch(std::string_view line, std::string& error) {
    line = Trim(WithoutComment(line));
    if (line.empty() || line.front() == '#') return true;
    // The trimmed line is not empty here, so there is at least one word and front() is valid.
    auto words = SplitWords(line);
    const std::string name = words.front();
    words.erase(words.begin());
    auto& commands = Commands();
    // Handled ahead of the table, so a command registered as "help" would never be called.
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
    // No command takes NaN or infinity: they would pass every range check.
    if (name != "echo") {
        if (auto word = NonFiniteWord(words); !word.empty()) {
            error = "'" + std::string(word) + "' is not a finite number";
            return false;
        }
    }
    return it->second.fn(ctx_, words, error);
}

// Returns the number of failed lines, which is at most 1 with stopOnError. Blank and comment lines
// count in the line numbers.
int Console::Run(std::istream& in, std::ostream& err, bool stopOnError) {
    int errors = 0;
    std::string line;
    int number = 0;
    // An overlong line is read to its end only if the run goes on, so that the next read starts on
    // a new line.
    for (LineRead read; (read = ReadLine(in, line, !stopOnError)) != LineRead::End;) {
        ++number;
        std::string error;
        const auto trimmed = Trim(line);
        bool ok = false;
        if (read == LineRead::TooLong) {
            error = fmt::format("the line is longer than {} characters", kMaxLine);
        } else {
            const auto command = Trim(WithoutComment(trimmed));
            if (!command.empty()) ctx_.out << "> " << command << "\n";
            ok = Execute(line, error);
        }
        if (!ok) {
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
