#pragma once

namespace engine {
class ComponentRegistry;
}

namespace tarmac {

// The consent screen and the in-game dialogs: component types, their scene fields and the
// button actions scene files bind ("GDPR.AcceptGDPR", "GDPR.ChangeLanguage", ...).
void RegisterDialogComponents(engine::ComponentRegistry& registry);

}  // namespace tarmac
