#include "ui/TovuUiManager.hpp"

#include "engine/Resources.hpp"
#include "engine/input/InputSystem.hpp"

namespace tovu {

namespace {
// Groups returns a reference, so it needs an empty list that outlives the call for when windows is
// null.
const std::vector<TovuUiWindowGroup> kNoUiGroups;
}  // namespace

void TovuUiManager::SubsystemRegistration() {
  TovuLog::Log("TovuUiManager", "SubsystemRegistration");
}

void TovuUiManager::Initialize() {
  InstantiateSingleton(true);
  engine::Log::Info("Ui Manager init");
}

std::string TovuUiManager::Tag() const { return Owner().Name(); }

const std::vector<TovuUiWindowGroup>& TovuUiManager::Groups() const {
  return windows ? *windows : kNoUiGroups;
}

void TovuUiManager::Start() {
  TovuSingleton::Start();
  settings = engine::Resources::Load<TovuUiManagerSettings>(TovuUiManagerSettings::AssetName);
  if (!settings) {
    TovuLog::LogError(SettingsTag, "TovuUiSettings Not Loaded == null");
    return;
  }
  // Points into the settings asset, so it is valid only while settings keeps that asset.
  windows = &settings->groups;
}

void TovuUiManager::Update() {
  auto* input = engine::InputSystem::Current();
  if (input && input->GetKeyDown(engine::Key::Escape)) OpenLastWindow();
}

void TovuUiManager::InitWindows() {
  if (!settings || !windows) return;
  engine::SceneObject* canvas = engine::Engine::Get().Instantiate(settings->mainCanvas);
  canvas_ = canvas;
  // Without a canvas the groups are still initialised, with a null parent.
  engine::Transform* parent = canvas ? &canvas->GetTransform() : nullptr;
  for (auto& group : *windows) group.InitWindows(parent);
  InitWindowFindByName("Lobby");
}

// The first group with a matching name wins; later duplicates are not opened.
void TovuUiManager::InitWindowFindByName(const std::string& names) {
  if (windows)
    for (auto& group : *windows)
      if (group.nameGroup == names) {
        group.OpenWindow();
        TovuLog::Log(Tag(), "Окно " + names + " активировано");
        return;
      }
  TovuLog::LogError(Tag(), "Окно " + names + " не существует!");
}

void TovuUiManager::CloseAllGroup() {
  if (!windows) return;
  for (auto& group : *windows) group.CloseWindow();
}

void TovuUiManager::OpenLastWindow() {
  if (openWindowGroups.empty()) return;
  if (openWindowGroups.size() == 1) {
    TovuLog::Log(Tag(), "Нельзя вернуться назад!");
    return;
  }
  // At least two entries remain here, so size() - 2 is in range: with three, index 1 is the
  // previous group and index 2 the current one.
  TovuUiWindowGroup* previous = openWindowGroups[openWindowGroups.size() - 2];
  TovuUiWindowGroup* current = openWindowGroups.back();
  if (current->name == "Lobby") {
    TovuLog::Log(Tag(), "Выход из приложения");
    return;
  }
  TovuLog::Log(Tag(), "Запус предыдущего окна " + previous->nameGroup);
  previous->OpenWindow();
  // Searched for after OpenWindow and from the front, so if previous is listed more than once, the
  // oldest entry goes.
  auto first = std::find(openWindowGroups.begin(), openWindowGroups.end(), previous);
  if (first != openWindowGroups.end()) openWindowGroups.erase(first);
}

}  // namespace tovu
