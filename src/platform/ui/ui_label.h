#pragma once
#include <string>
#include <vector>

#include "platform/ui/ui_event_handler.h"
#include "platform/ui/ui_widget.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

enum class UILabelOverflow {
  ResizeFreely,   // the widget takes the size of the text (lines break only at '\n')
  ShrinkContent,  // wrapped to the width; the font shrinks until the text fits the widget
  WrapContent,    // wrapped to the width; the height follows the lines
};

// Text in DejaVu Sans. With a localisation `key` the text comes from the localisation
// table when the label is enabled and again whenever the language changes; a key with
// no text in the current language leaves the text as it was. Setting `text` directly
// keeps working for numbers and read-outs (speed, gear). The text block is centred
// vertically in the widget; each line is aligned by `alignment`. Text turns and scales
// with the widget like any other quad.
class UILabel : public UIWidget, public UILocalizable {
 public:
  static constexpr float MIN_SHRINK_SIZE = 8.0f;

  std::string text;
  std::string key;
  float fontSize = 32.0f;  // units: the height of a line's ascender-to-descender box
  UITextAlignment alignment = UITextAlignment::Center;
  UILabelOverflow overflow = UILabelOverflow::ResizeFreely;

  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // Sets the key and localises at once.
  void SetKey(std::string k);
  void Localize();

  // Lines and font size as laid out last; the size of the printed block in units.
  const std::vector<std::string>& printedLines() const { return lines_; }
  float printedFontSize() const { return printedSize_; }
  Vec2 printedSize() const { return printedBlock_; }

  void OnEnable() override;
  void OnLocalize() override { Localize(); }
  void OnLayout() override;
  void Fill(UIDrawContext& ctx) override;

 private:
  // A glyph's quad relative to the top-left of its line (units, y down) and its part of
  // the font atlas. Made when the text changes, so a frame only places quads.
  struct GlyphQuad {
    int line;
    Rect box;
    Rect uv;
  };
  void Wrap(const class Font& font, float size, float maxWidth, std::vector<std::string>& out) const;
  void LayOutGlyphs(const class Font& font);

  std::vector<std::string> lines_;
  std::vector<GlyphQuad> glyphs_;
  const class Font* laidFont_ = nullptr;
  std::vector<float> lineWidths_;
  float printedSize_ = 0;
  Vec2 printedBlock_{0, 0};
  // What the lines were made from, to redo them only on change.
  std::string laidText_;
  float laidFontSize_ = -1, laidWidth_ = -1, laidHeight_ = -1;
  UILabelOverflow laidOverflow_ = UILabelOverflow::ResizeFreely;
};

}  // namespace engine
