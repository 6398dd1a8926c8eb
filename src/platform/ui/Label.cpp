/*
 * Keeps the parsed runs in step with the text, font size and markup switch by rebuilding them in
 * Reparse, which also raises the version.
 */
#include "platform/ui/Label.h"

void Label::SetText(std::string text) {
    if (text == text_ && !runs_.empty()) return;
    text_ = std::move(text);
    Reparse();
}

void Label::SetFontSize(float size) {
    fontSize_ = size > 0.0f ? size : 1.0f;
    // Absolute <size=N> tags are stored as scales of the font size, so a new size makes the old
    // scales stale.
    Reparse();
}

void Label::SetRichText(bool on) {
    richText_ = on;
    Reparse();
}

void Label::Reparse() {
    ++version_;
    if (richText_) {
        runs_ = RichText::Parse(text_, fontSize_);
        return;
    }
    // Plain: one run per line.
    runs_.clear();
    TextRun current;
    for (char c : text_) {
        if (c == '\n') {
            if (!current.text.empty()) runs_.push_back(current);
            current.text.clear();
            TextRun lineBreak;
            lineBreak.kind = TextRun::Kind::LineBreak;
            runs_.push_back(lineBreak);
        } else {
            current.text.push_back(c);
        }
    }
    if (!current.text.empty()) runs_.push_back(current);
}
