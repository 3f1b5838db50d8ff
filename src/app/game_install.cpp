#include "app/game_install.h"

#include <cstdio>

#include "ads/register_ads_components.h"
#include "app/register_dialog_components.h"
#include "app/register_scene_flow_components.h"
#include "app/register_zone_components.h"
#include "game_base/register_base_components.h"
#include "game_base/title_settings_loader.h"
#include "game_base/title_settings_service.h"
#include "world/register_world_components.h"
#include "menus/register_game_menu_components.h"
#include "menus/register_workshop_components.h"
#include "menus/register_main_menu_components.h"
#include "menus/widgets/register_widget_components.h"
#include "platform/ads/ad_networks.h"
#include "platform/audio/audio_components.h"
#include "platform/core/log.h"
#include "platform/net/net_service.h"
#include "platform/net/url.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/traffic/traffic_components.h"
#include "platform/ui/ui_components.h"
#include "platform/vehicle/vehicle_components.h"
#include "remote/register_remote_components.h"
#include "vehicle/register_drive_components.h"

namespace tarmac {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  // The platform's types first: game types build on them.
  engine::RegisterAudioComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  engine::RegisterRenderComponents(registry);
  engine::RegisterUiComponents(registry);
  engine::RegisterTrafficComponents(registry);
  engine::RegisterVehicleComponents(registry);
  // Then each game module's own, from the bottom of the module order up.
  RegisterBaseComponents(registry);
  RegisterAdsComponents(registry);
  RegisterRemoteComponents(registry);
  RegisterDriveComponents(registry);
  RegisterWidgetComponents(registry);
  RegisterMainMenuComponents(registry);
  RegisterGameMenuComponents(registry);
  RegisterWorkshopComponents(registry);
  RegisterWorldComponents(registry);
  RegisterSceneFlowComponents(registry);
  RegisterDialogComponents(registry);
  RegisterZoneComponents(registry);
}

void InstallEndpoints(engine::Engine& engine, const TitleSettings& title, const engine::LaunchOptions& options) {
  // The title profile's addresses first, the command line's over them. An address that
  // may not be used is dropped with an error naming the service, never the address (its
  // query may carry a key).
  std::vector<std::pair<std::string, std::string>> all(title.endpoints.begin(), title.endpoints.end());
  for (const std::string& text : options.endpoints) {
    std::string name, url;
    if (engine::net::NetService::SplitEndpoint(text, name, url)) all.emplace_back(name, url);
  }
  engine::net::NetService& net = engine::net::NetService::Of(engine);
  for (const auto& [name, url] : all) {
    if (std::string why = engine::net::Url::CheckAllowed(url); !why.empty()) {
      engine::Log::Error("Endpoint " + name + " ignored: " + why);
      continue;
    }
    net.SetEndpoint(name, url);
  }
}

void InstallAdNetworks(engine::Engine& engine, const engine::LaunchOptions& options) {
  // The data folder's file first, then the command line, which wins.
  engine::AdNetworkSettings ads;
  std::string file = engine.app().persistentDataPath() + "/" + engine::AdNetworkSettings::FILE_NAME;
  if (std::string err = ads.LoadFile(file); !err.empty()) engine::Log::Warning("Ad networks: " + err);
  for (const auto& [name, value] : options.adNetworkSettings)
    if (std::string err = ads.Set(name, value); !err.empty()) engine::Log::Warning("Ad networks: " + err);
  engine::AdNetworks::Install(engine, ads);
  engine::Log::Info("Ad networks: " + ads.ToString());
}

bool InstallGame(engine::Engine& engine, const engine::LaunchOptions& options) {
  return InstallGame(engine, options, TitleSettingsLoader::DefaultDirectory());
}

bool InstallGame(engine::Engine& engine, const engine::LaunchOptions& options,
                 const std::filesystem::path& titleDirectory) {
  // The title first: without its settings (store identity, ad and cloud ids, consent
  // pages) the game cannot be the right title, so it does not start at all.
  TitleSettingsLoader loader(titleDirectory);
  TitleSettingsLoader::Result title = loader.Load(options.title);
  if (!title.ok()) {
    std::fprintf(stderr, "tarmac: cannot start title %d: %s\n", options.title, title.error.c_str());
    std::fflush(stderr);
    engine.app().Quit();
    return false;
  }
  engine::Log::Info("Title " + std::to_string(options.title) + ": " + title.settings->analytics.productName);
  InstallEndpoints(engine, *title.settings, options);
  TitleSettingsService::Install(engine, std::move(*title.settings));
  InstallAdNetworks(engine, options);
  RegisterGameComponents(engine.registry());
  return true;
}

std::string DemoScript() {
  // Accept the terms, pick free driving, drive off with a lane change, brake, pause and
  // resume, then end the run.
  return "1.0 click BtAccept\n"
         "3.0 click BtDrive\n"
         "4.0 click BtFreeMode\n"
         "9.0 log demo: driving\n"
         "9.0 keydown UpArrow\n"
         "14.0 keydown LeftArrow\n"
         "14.3 keyup LeftArrow\n"
         "14.8 keydown RightArrow\n"
         "15.1 keyup RightArrow\n"
         "18.5 keyup UpArrow\n"
         "18.5 keydown DownArrow\n"
         "20.0 keyup DownArrow\n"
         "20.5 key C\n"
         "22.0 key Escape\n"
         "24.0 key Escape\n"
         "25.0 log demo: done\n"
         "25.0 quit\n";
}

}  // namespace tarmac
