#include "platform/json/JsonFile.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

using nlohmann::json;

namespace {

// Where the parser is, as the callback reports containers opening and closing: the path of the
// innermost object, and the field names it has seen so far.
class DuplicateFinder {
public:
    bool OnEvent(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start: frames_.emplace_back().array = false; break;
            case json::parse_event_t::array_start: frames_.emplace_back().array = true; break;
            case json::parse_event_t::key: {
                Frame& top = frames_.back();
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second && !found_) {
                    found_ = true;
                    path_ = Path();
                    field_ = top.key;
                }
                break;
            }
            case json::parse_event_t::value: Advance(); break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                frames_.pop_back();
                Advance();
                break;
        }
        return true;  // keep every value
    }
    bool Found() const { return found_; }
    std::string Message(std::string_view root) const {
        return (path_.empty() ? std::string(root) : path_) + ": field \"" + field_ + "\": given twice in one object";
    }

private:
    struct Frame {
        bool array = false;
        size_t index = 0;  // arrays: the element being read
        std::string key;   // objects: the field being read
        std::set<std::string> keys;
    };
    // A finished value moves its array on to the next element.
    void Advance() {
        if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    }
    // The innermost object's place: every enclosing container names the step into the next.
    std::string Path() const {
        std::string path;
        for (size_t i = 0; i + 1 < frames_.size(); ++i) {
            if (frames_[i].array) {
                path += "[" + std::to_string(frames_[i].index) + "]";
            } else {
                if (!path.empty()) path += '.';
                path += frames_[i].key;
            }
        }
        return path;
    }

    std::vector<Frame> frames_;
    bool found_ = false;
    std::string path_, field_;
};

// Byte offsets are of little help to an author: name the line and column.
std::string SyntaxError(std::string_view text, const json::parse_error& e) {
    size_t line = 1, column = 1;
    const size_t end = std::min<size_t>(e.byte > 0 ? e.byte - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    // The library's text repeats the position after its own prefix; keep only the reason.
    std::string reason = e.what();
    if (auto at = reason.find("column "); at != std::string::npos)
        if (auto colon = reason.find(": ", at); colon != std::string::npos) reason = reason.substr(colon + 2);
    return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reason;
}

// A number no double can hold (2e999) is no parse_error: the library throws out_of_range, naming
// the number but not where it stands. It is placed at the first place its text appears.
std::string NumberError(std::string_view text, const json::out_of_range& e) {
    const std::string reason = e.what();
    std::string number;
    if (auto open = reason.find('\''); open != std::string::npos)
        if (auto close = reason.find('\'', open + 1); close != std::string::npos)
            number = reason.substr(open + 1, close - open - 1);
    size_t line = 1, column = 1;
    const size_t end = number.empty() ? std::string_view::npos : text.find(number);
    for (size_t i = 0; end != std::string_view::npos && i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    std::string shown = number.size() > 40 ? number.substr(0, 40) + "..." : number;
    return "malformed JSON at line " + std::to_string(line) + ", column " + std::to_string(column) +
           ": the number " + shown + " is too large";
}

}  // namespace

bool JsonFile::Parse(std::string_view text, std::string_view root, json* out, std::string* error) {
    DuplicateFinder finder;
    json doc;
    try {
        doc = json::parse(
            text.begin(), text.end(),
            [&finder](int, json::parse_event_t event, json& parsed) { return finder.OnEvent(event, parsed); });
    } catch (const json::parse_error& e) {
        if (error) *error = SyntaxError(text, e);
        return false;
    } catch (const json::out_of_range& e) {
        if (error) *error = NumberError(text, e);
        return false;
    }
    if (finder.Found()) {
        if (error) *error = finder.Message(root);
        return false;
    }
    if (out) *out = std::move(doc);
    return true;
}

bool JsonFile::Read(const std::string& path, std::string_view root, json* out, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot be opened";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        if (error) *error = path + ": cannot be read";
        return false;
    }
    std::string message;
    if (!Parse(text.str(), root, out, &message)) {
        if (error) *error = path + ": " + message;
        return false;
    }
    return true;
}
