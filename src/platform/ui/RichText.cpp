/*
 * Turns label markup into a flat list of runs in one pass from left to right. Parser appends plain
 * characters to the last text run while its style still matches, and offers whatever stands
 * between '<' and the next '>' to Tag, which changes the current style or pushes a run of its own.
 * When Tag returns false the '<' becomes ordinary text, so a tag has to be checked in full before
 * it touches the style, the stacks or the runs.
 */
#include "platform/ui/RichText.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

namespace {

struct Style {
    bool bold = false;
    bool italic = false;
    std::optional<Color> color;
    float sizeScale = 1.0f;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        return s.substr(1, s.size() - 2);
    return s;
}

bool ParseInt(std::string_view s, int* out) {
    s = Trim(s);
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), *out);
    // from_chars stops at the first character it cannot use, so the end check is what rejects
    // "3a".
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float* out) {
    // strtof needs a terminated string, which a view into the middle of the label text is not.
    std::string copy(Trim(s));
    if (copy.empty()) return false;
    char* end = nullptr;
    *out = std::strtof(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
}

// Attributes of a tag body after its name: `=value` first, then ` key=value` pairs. Values may
// be quoted.
struct Attributes {
    std::optional<std::string> value;  // the part after "name="
    std::vector<std::pair<std::string, std::string>> pairs;
    // False after an unclosed quote or a key without '='; Tag then refuses the whole tag.
    bool ok = true;
};

Attributes SplitAttributes(std::string_view rest) {
    Attributes a;
    size_t i = 0;
    // Reads a value at i and leaves i just behind it. A quoted value may contain spaces and loses
    // its quotes; a bare one runs to the next whitespace. False means that the closing quote is
    // missing.
    auto readValue = [&](std::string* out) {
        if (i < rest.size() && (rest[i] == '"' || rest[i] == '\'')) {
            const char q = rest[i++];
            const size_t end = rest.find(q, i);
            if (end == std::string_view::npos) return false;
            *out = std::string(rest.substr(i, end - i));
            i = end + 1;
            return true;
        }
        const size_t start = i;
        while (i < rest.size() && !std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
        *out = std::string(rest.substr(start, i - start));
        return true;
    };
    // Only an '=' directly after the tag name gives the tag's own value. In "color =red" it starts
    // a pair with an empty key instead, which Tag and Sprite both refuse.
    if (i < rest.size() && rest[i] == '=') {
        ++i;
        std::string v;
        if (!readValue(&v)) {
            a.ok = false;
            return a;
        }
        a.value = v;
    }
    // For <sprite="coin" index=0> the value is already "coin" here, and this loop adds the pair
    // ("index", "0").
    while (i < rest.size()) {
        if (std::isspace(static_cast<unsigned char>(rest[i]))) {
            ++i;
            continue;
        }
        const size_t start = i;
        while (i < rest.size() && rest[i] != '=' && !std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
        std::string key = Lower(rest.substr(start, i - start));
        if (i >= rest.size() || rest[i] != '=') {
            a.ok = false;
            return a;
        }
        ++i;
        std::string v;
        if (!readValue(&v)) {
            a.ok = false;
            return a;
        }
        a.pairs.emplace_back(std::move(key), std::move(v));
    }
    return a;
}

class Parser {
public:
    // The fallback keeps the divisor for absolute sizes above zero.
    Parser(std::string_view text, float fontSize) : text_(text), fontSize_(fontSize > 0 ? fontSize : 36.0f) {}

    std::vector<TextRun> Run() {
        size_t i = 0;
        while (i < text_.size()) {
            const char c = text_[i];
            if (c == '\n') {
                LineBreak();
                ++i;
            } else if (c == '\r') {
                // Dropping '\r' makes "\r\n" a single line break.
                ++i;
            } else if (c == '<') {
                const size_t close = text_.find('>', i + 1);
                if (close != std::string_view::npos && Tag(text_.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                } else {
                    // Only the '<' is consumed, so scanning resumes right behind it and a real tag
                    // can still follow: "<<b>" shows one '<' and then turns bold.
                    Append(c);
                    ++i;
                }
            } else {
                // Text is copied byte by byte; this keeps UTF-8 intact, since bytes of a
                // multi-byte character never equal '<', '\r' or '\n'.
                Append(c);
                ++i;
            }
        }
        // Moves the result out of the member, so a Parser is good for one Run.
        return std::move(runs_);
    }

private:
    const Style& style() const { return style_; }

    void Append(char c) {
        // The style is compared with the last run rather than tracked through tags, so "a<b></b>b"
        // stays one run. A sprite or line break always forces a new one.
        if (runs_.empty() || runs_.back().kind != TextRun::Kind::Text || !SameStyle(runs_.back())) {
            TextRun r;
            r.kind = TextRun::Kind::Text;
            ApplyStyle(r);
            runs_.push_back(std::move(r));
        }
        runs_.back().text.push_back(c);
    }
    bool SameStyle(const TextRun& r) const {
        return r.bold == style_.bold && r.italic == style_.italic && r.color == style_.color &&
               r.sizeScale == style_.sizeScale;
    }
    void ApplyStyle(TextRun& r) const {
        r.bold = style_.bold;
        r.italic = style_.italic;
        r.color = style_.color;
        r.sizeScale = style_.sizeScale;
    }
    void LineBreak() {
        TextRun r;
        r.kind = TextRun::Kind::LineBreak;
        runs_.push_back(std::move(r));
    }

    // Applies a tag body (between "<" and ">"); false if it is not a tag we know, so the caller
    // shows it as text.
    bool Tag(std::string_view body) {
        if (body.empty()) return false;
        const bool closing = body.front() == '/';
        if (closing) body.remove_prefix(1);
        size_t nameEnd = 0;
        while (nameEnd < body.size() && body[nameEnd] != '=' &&
               !std::isspace(static_cast<unsigned char>(body[nameEnd])))
            ++nameEnd;
        const std::string name = Lower(body.substr(0, nameEnd));
        const std::string_view rest = body.substr(nameEnd);

        if (closing) {
            if (!Trim(rest).empty()) return false;
            if (name == "b") return SetFlag(&Style::bold, false, rest);
            if (name == "i") return SetFlag(&Style::italic, false, rest);
            if (name == "color") return Pop(&colorStack_, &style_.color);
            if (name == "size") return Pop(&sizeStack_, &style_.sizeScale);
            return false;
        }
        if (name == "b") return SetFlag(&Style::bold, true, rest);
        if (name == "i") return SetFlag(&Style::italic, true, rest);
        if (name == "br") {
            if (!Trim(rest).empty()) return false;
            LineBreak();
            return true;
        }
        Attributes attrs = SplitAttributes(rest);
        if (!attrs.ok) return false;
        if (name == "color") {
            if (!attrs.value || !attrs.pairs.empty()) return false;
            auto color = Color::Parse(Unquote(*attrs.value));
            if (!color) return false;
            // Saves the outer colour, which is nullopt at the outermost level, so the last
            // </color> returns to the label's own colour.
            colorStack_.push_back(style_.color);
            style_.color = color;
            return true;
        }
        if (name == "size") {
            if (!attrs.value || !attrs.pairs.empty()) return false;
            std::string_view v = Unquote(*attrs.value);
            float scale = 1.0f;
            if (!v.empty() && v.back() == '%') {
                float pct = 0;
                if (!ParseFloat(v.substr(0, v.size() - 1), &pct)) return false;
                scale = pct / 100.0f;
            } else {
                // A bare "px" is left whole and then fails to parse as a number.
                if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
                float px = 0;
                if (!ParseFloat(v, &px)) return false;
                // With a font size of 36, <size=18> gives 0.5, the same as <size=50%>.
                scale = px / fontSize_;
            }
            sizeStack_.push_back(style_.sizeScale);
            // The new scale replaces the outer one instead of multiplying it: 50% inside 50% is
            // still 0.5 of the label's size.
            style_.sizeScale = scale;
            return true;
        }
        if (name == "sprite") return Sprite(attrs);
        return false;
    }

    // Bold and italic are plain flags without a stack, so one </b> ends the bold however many <b>
    // came before it.
    bool SetFlag(bool Style::*flag, bool value, std::string_view rest) {
        if (!Trim(rest).empty()) return false;
        style_.*flag = value;
        return true;
    }

    template <class T>
    static bool Pop(std::vector<T>* stack, T* target) {
        if (stack->empty()) return true;  // a stray closing tag is dropped, as editors do
        *target = stack->back();
        stack->pop_back();
        return true;
    }

    bool Sprite(const Attributes& attrs) {
        TextRun r;
        r.kind = TextRun::Kind::Sprite;
        // Sprites take the style in force at their position, so <size> and <color> around an icon
        // are recorded in its run.
        ApplyStyle(r);
        bool any = false;
        if (attrs.value) {
            // <sprite=3> picks by index; <sprite="coin" ...> names the sprite set.
            int index = 0;
            if (ParseInt(*attrs.value, &index))
                r.spriteIndex = index;
            else
                r.spriteAsset = *attrs.value;
            any = true;
        }
        for (const auto& [key, v] : attrs.pairs) {
            if (key == "index") {
                int index = 0;
                if (!ParseInt(v, &index)) return false;
                r.spriteIndex = index;
            } else if (key == "name") {
                r.spriteName = v;
            } else if (key != "tint" && key != "color") {
                // The keys tint and color pass without being stored; an unknown key makes the
                // whole tag show as text.
                return false;
            }
            any = true;
        }
        // A bare <sprite> names nothing to draw and is shown as written.
        if (!any) return false;
        // Pushed only after all attributes have passed, so a refused tag leaves no run behind.
        runs_.push_back(std::move(r));
        return true;
    }

    std::string_view text_;
    float fontSize_;
    Style style_;
    // Both stacks hold the values to go back to, not the current one, which lives in style_.
    std::vector<std::optional<Color>> colorStack_;
    std::vector<float> sizeStack_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> RichText::Parse(std::string_view text, float fontSize) {
    return Parser(text, fontSize).Run();
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string out;
    for (const auto& r : runs) {
        if (r.kind == TextRun::Kind::Text) out += r.text;
        if (r.kind == TextRun::Kind::LineBreak) out += '\n';
    }
    return out;
}
