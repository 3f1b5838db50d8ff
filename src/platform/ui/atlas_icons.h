/*
 * Holds the shared sprite names for the UI atlas as text constants, and declares the functions
 * that paint those pictures. AddAll is the one entry point open to other classes; the private
 * functions split the work by theme, the Add ones taking the builder and the Paint ones drawing on
 * a single canvas. The promo cards are named by literals in AtlasPromoArt::AddAll, such as
 * "Promo_Orvik", so they have no constant here.
 */
#pragma once

namespace engine {

// Forward declarations are enough because both classes appear below only as reference parameters.
class AtlasBuilder;
class AtlasCanvas;

// The pictures of the game's UI atlas, painted in code. Names are what scene files and
// screens use in UISprite.spriteName.
class AtlasIcons {
 public:
  // These are plain char pointers, so == between one and another const char* compares addresses;
  // compare through std::string or std::string_view. Changing the text breaks any scene file that
  // spells the old name, and the compiler cannot notice.
  static constexpr const char* WHITE = "white";
  static constexpr const char* PANEL = "panel";
  static constexpr const char* PANEL_OUTLINE = "panel_outline";
  static constexpr const char* BUTTON = "button";
  static constexpr const char* SHADOW = "shadow";
  static constexpr const char* CIRCLE = "circle";
  static constexpr const char* RING = "ring";
  static constexpr const char* BAR = "bar";
  static constexpr const char* ARROW_LEFT = "arrow_left";
  static constexpr const char* ARROW_RIGHT = "arrow_right";
  static constexpr const char* ARROW_UP = "arrow_up";
  static constexpr const char* ARROW_DOWN = "arrow_down";
  static constexpr const char* PEDAL_GAS = "pedal_gas";
  static constexpr const char* PEDAL_BRAKE = "pedal_brake";
  static constexpr const char* STEERING_WHEEL = "steering_wheel";
  static constexpr const char* FLAG_ENGLISH = "flag_english";
  static constexpr const char* FLAG_SPANISH = "flag_spanish";
  static constexpr const char* FLAG_PORTUGUESE = "flag_portuguese";
  static constexpr const char* ICON_CAMERA = "icon_camera";
  static constexpr const char* ICON_RESET = "icon_reset";
  static constexpr const char* ICON_REPAIR = "icon_repair";
  static constexpr const char* ICON_PAUSE = "icon_pause";
  static constexpr const char* BADGE_ABS = "badge_abs";
  static constexpr const char* BADGE_TC = "badge_tc";
  static constexpr const char* BADGE_ESP = "badge_esp";
  static constexpr const char* CHECKBOX = "checkbox";
  static constexpr const char* CHECKMARK = "checkmark";
  static constexpr const char* SLIDER_THUMB = "slider_thumb";
  static constexpr const char* COLOR_PICKER = "color_picker";
  static constexpr const char* PICKER_MARKER = "picker_marker";
  // Menu icons: the control types, music, resume and the way home.
  static constexpr const char* ICON_ARROWS = "icon_arrows";
  static constexpr const char* ICON_WHEEL = "icon_wheel";
  static constexpr const char* ICON_TILT = "icon_tilt";
  static constexpr const char* ICON_MUSIC = "icon_music";
  static constexpr const char* ICON_PLAY = "icon_play";
  static constexpr const char* ICON_HOME = "icon_home";

  // A file path, not a sprite name: AtlasPromoArt hands it to DrawTextCentred for its logos and
  // car numbers.
  static constexpr const char* FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  static void AddAll(AtlasBuilder& b);

 private:
  static void AddShapes(AtlasBuilder& b);
  static void AddArrows(AtlasBuilder& b);
  static void AddDriving(AtlasBuilder& b);
  static void AddFlags(AtlasBuilder& b);
  static void AddHudIcons(AtlasBuilder& b);
  static void AddControls(AtlasBuilder& b);
  static void AddMenuIcons(AtlasBuilder& b);
  static void AddPromos(AtlasBuilder& b);
  static void AddModePictures(AtlasBuilder& b);
  static void PaintSteeringWheel(AtlasCanvas& c);
  static void PaintEnglishFlag(AtlasCanvas& c);
  // The extra flag means this cannot serve directly as a painter taking only a canvas; a lambda
  // has to fix `gas` first.
  static void PaintPedal(AtlasCanvas& c, bool gas);
};

}  // namespace engine
