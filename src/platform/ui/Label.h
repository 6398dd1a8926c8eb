#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"

// A rich-text label. The text is parsed when it is set, so `runs()` is what the renderer draws
// (see RichText.h for the markup). Font size is in canvas reference pixels. Labels are not
// raycast targets unless asked, so a label on a button never takes the button's taps.
class Label : public Graphic {
public:
    enum class Alignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

    Label() : Graphic(false) {}

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    Alignment alignment() const { return alignment_; }
    void SetAlignment(Alignment a) { alignment_ = a; }
    // Long lines break at spaces to fit the rectangle's width (the renderer lays them out).
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool on) { wordWrap_ = on; }
    bool richText() const { return richText_; }
    // With rich text off the markup is shown as written.
    void SetRichText(bool on);
    // The sprite set that <sprite=N> draws from.
    const std::string& spriteAsset() const { return spriteAsset_; }
    void SetSpriteAsset(std::string name) { spriteAsset_ = std::move(name); }

    const std::vector<TextRun>& runs() const { return runs_; }
    // Bumped whenever the runs or the font size change, so a renderer can keep a laid-out text
    // until then.
    uint64_t version() const { return version_; }
    // The visible characters (tags and sprites dropped, line breaks as "\n").
    std::string visibleText() const { return RichText::PlainText(runs_); }

private:
    void Reparse();
    std::string text_;
    float fontSize_ = 36.0f;
    Alignment alignment_ = Alignment::Center;
    bool richText_ = true;
    bool wordWrap_ = true;
    std::string spriteAsset_;
    std::vector<TextRun> runs_;
    uint64_t version_ = 0;
};
