/*
 * Shows and hides a group's windows as one and enters each opening in the manager's history. The
 * enabled flag makes a repeated open or close do nothing.
 */
#include "ui/TovuUiWindowGroup.hpp"

#include "engine/JsonFields.hpp"
#include "ui/TovuUiManager.hpp"

namespace tovu {

void TovuUiWindowGroup::InitWindows(engine::Transform* parent) {
  for (auto& window : windows) window.Init(parent);
}

void TovuUiWindowGroup::OpenWindow() {
  TovuUiManager* manager = TovuUiManager::ExistingInstance();
  if (isEnabledWindow || !manager) return;
  manager->CloseAllGroup();
  // The history holds the group's address, so the group must not move or be freed while it is
  // listed.
  manager->openWindowGroups.push_back(this);
  for (auto& window : windows) window.ChangeState(true);
  isEnabledWindow = true;
}

void TovuUiWindowGroup::CloseWindow() {
  if (!isEnabledWindow || !TovuUiManager::ExistingInstance()) return;
  for (auto& window : windows) window.ChangeState(false);
  isEnabledWindow = false;
}

void TovuUiWindowGroup::OpenLastWindow() {
  if (TovuUiManager* manager = TovuUiManager::ExistingInstance()) manager->OpenLastWindow();
}

void from_json(const nlohmann::json& j, TovuUiWindowGroup& group) {
  engine::json::Required(j, "nameGroup", group.nameGroup);
  // Set before the optional read, so {"nameGroup": "About"} alone gives the name "About".
  group.name = group.nameGroup;
  engine::json::Optional(j, "name", group.name);
  engine::json::Optional(j, "windows", group.windows);
}

}  // namespace tovu
