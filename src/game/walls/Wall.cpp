#include "game/walls/Wall.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/EnumNames.hpp"
#include "engine/Random.hpp"
#include "engine/Time.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Text.hpp"
#include "game/audio/VSSoundManager.hpp"
#include "game/boss/ZRBossBattle.hpp"
#include "game/gameplay/Level.hpp"
#include "game/gameplay/VSHaptics.hpp"
#include "game/gameplay/ZRGameManager.hpp"
#include "game/tanks/VSFire.hpp"
#include "game/ui/VSUiManager.hpp"
#include "game/upgrades/VSFormatNum.hpp"
#include "game/walls/Ability.hpp"
#include "game/walls/VSDamageText.hpp"

// The names of the enumerations this file names.
template <>
struct engine::EnumNames<vs::Wall::TypeDamage> {
  static constexpr std::string_view type = "TypeDamage";
  static constexpr engine::EnumName<vs::Wall::TypeDamage> entries[] = {
      {vs::Wall::TypeDamage::Damage, "Damage"},
      {vs::Wall::TypeDamage::Heal, "Heal"},
  };
};

namespace vs {

std::string_view ToString(Wall::TypeDamage type) { return engine::NameOf(type); }

engine::Transform* Wall::LabelParent() {
  VSUiManager* ui = VSUiManager::Instance();
  return ui && ui->contenSpawnUI ? &ui->contenSpawnUI->GetTransform() : nullptr;
}

namespace {
// Labels of earlier hits still showing when every wall shows one at once (three tanks firing
// five shots a second, each label up for a second).
constexpr std::size_t kLabelsStillShowing = 16;
// Hits a wall takes within one effect's time before its list of ends grows (five a second from
// each of three tanks).
constexpr std::size_t kEffectsAtOnce = 48;
}  // namespace

void Wall::Awake() {
  Essence::Awake();
  effectEnds_.reserve(kEffectsAtOnce);
  if (!textDamage || !VSUiManager::Instance()) return;
  const std::size_t walls = engine::Engine::Get().FindObjectsOfType<Wall>(true).size();
  VSDamageText::KeepReady(textDamage, LabelParent(), walls + kLabelsStillShowing);
}

void Wall::Init() {
  SetHeals(defaultHeals);
  isMove = true;
}

void Wall::SetHeals(int value) {
  heals = value;
  if (textHeals) textHeals->text = VSFormatNum::Format(value);
  // Dead runs on every call with 0 or less, not just the first, and each run pays and counts
  // again. Callers must therefore leave a fallen wall alone, as Damage does by returning when the
  // wall is inactive.
  if (value <= 0) Dead();
}

void Wall::SetColorValue(VSColor value) {
  color = value;
  if (renderer) {
    switch (value) {
      case VSColor::Blue:
        renderer->SetSharedMaterial(blueMaterial);
        break;
      case VSColor::Yellow:
        renderer->SetSharedMaterial(yellowMaterial);
        break;
      case VSColor::Red:
        renderer->SetSharedMaterial(redMaterial);
        break;
    }
  }
  if (textSymbol && IsValidColor(value)) textSymbol->text = std::string(VSColorSymbolGlyph(value));
}

void Wall::SetColor(VSColor value) {
  // The colour is set before the ability starts, so its routine finds the wall already in its
  // final colour.
  SetColorValue(value);
  // The wall's own copy of its ability, made once, its routine run on the wall.
  if (ability && !abilityInstance) {
    abilityInstance = engine::Engine::Get().Instantiate(ability, &GetTransform());
    if (abilityInstance && Owner().ActiveInHierarchy())
      if (auto* use = abilityInstance->GetComponent<Ability>()) StartRoutine(use->Use(*this));
  }
}

void Wall::Damage(TypeDamage typeDamage, int damage) {
  if (!Owner().ActiveInHierarchy()) return;
  ShowDamageEffect(typeDamage);
  engine::Transform& t = GetTransform();
  switch (typeDamage) {
    case TypeDamage::Heal: {
      {
        // A healed wall grows, but never wider than its lane: it would cover the next ones.
        float grown = t.LocalScale().x + ScaleStep;
        if (maxGrowth > 0) grown = std::min(grown, std::max(maxGrowth, t.LocalScale().x));
        t.SetLocalScale({grown, grown, grown});
      }
      SetHeals(ZRGameManager::SaturatingAdd(heals, damage));
      ShowLabel('+', damage);
      VSHaptics::Play(VSHaptics::Type::HeavyImpact);
      if (VSSoundManager::HasInstance()) {
        auto* sound = VSSoundManager::Instance();
        sound->PlayFirst(sound->boxesBeingHealedClips);
      }
      break;
    }
    case TypeDamage::Damage: {
      ShowLabel('-', damage);
      SetHeals(ZRGameManager::SaturatingAdd(heals, damage == std::numeric_limits<int>::min()
                                                       ? std::numeric_limits<int>::max()
                                                       : -damage));
      // Only a grown wall shrinks (a little slack for the float steps).
      if (t.LocalScale().x > 1 + 1e-4f) {
        const float shrunk = std::max(1.0f, t.LocalScale().x - ScaleStep);
        t.SetLocalScale({shrunk, shrunk, shrunk});
      }
      VSHaptics::Play(VSHaptics::Type::Success);
      if (VSSoundManager::HasInstance()) {
        auto* sound = VSSoundManager::Instance();
        sound->PlayFirst(sound->boxesBeingHitClips);
      }
      break;
    }
  }
}

void Wall::ShowDamageEffect(TypeDamage typeDamage) {
  if (particleDamage) particleDamage->SetActive(false);
  if (particleHeal) particleHeal->SetActive(false);
  if (typeDamage == TypeDamage::Heal && particleHeal) particleHeal->SetActive(true);
  if (typeDamage == TypeDamage::Damage && particleDamage) particleDamage->SetActive(true);
  effectEnds_.push_back(engine::Time::GameTime() + DamageEffectSeconds);
}

void Wall::Update() {
  Essence::Update();
  if (effectEnds_.empty()) return;
  // The same slack as the scheduler's waits for game time.
  const double now = engine::Time::GameTime() + 1e-6;
  std::size_t ended = 0;
  while (ended < effectEnds_.size() && now >= effectEnds_[ended]) ++ended;
  if (ended == 0) return;
  effectEnds_.erase(effectEnds_.begin(), effectEnds_.begin() + static_cast<std::ptrdiff_t>(ended));
  if (particleDamage) particleDamage->SetActive(false);
  if (particleHeal) particleHeal->SetActive(false);
}

void Wall::OnDisable() {
  // Taken out of play (not merely switched off) the wall drops the effects' timing, as a
  // routine of an object that goes inactive stops; what shows stays as it is.
  if (!Owner().ActiveInHierarchy()) effectEnds_.clear();
  Essence::OnDisable();
}

void Wall::ShowLabel(char sign, int amount) {
  engine::Camera* camera = engine::Camera::Main();
  if (!camera || !textDamage) return;
  const engine::Vec3 screen = camera->WorldToScreenPoint(GetTransform().Position());
  engine::SceneObject* label = VSDamageText::Take(textDamage, LabelParent());
  if (!label) return;
  VSDamageText::PlaceClear(*label, {screen.x, screen.y, 0});
  const std::string text = std::string(1, sign) + VSFormatNum::Format(amount);
  if (auto* floating = label->GetComponent<VSDamageText>())
    floating->Show(text);
  else if (auto* plain = label->GetComponentInChildren<engine::ui::Text>(true))
    plain->text = text;
}

void Wall::Dead() {
  engine::SceneObject& self = Owner();
  self.SetActive(false);
  const engine::Vec3 at = GetTransform().Position();
  auto& engine = engine::Engine::Get();
  if (decalTemplate) {
    const float yaw = static_cast<float>(engine::Random::Range(0, 360));
    if (engine::SceneObject* decal = engine.Instantiate(decalTemplate, {at.x, 0.01f, at.z},
                                                        engine::Quat::Euler(0, yaw, 0))) {
      auto& dt = decal->GetTransform();
      if (dt.ChildCount() > 0 && renderer)
        if (auto* r = dt.GetChild(0)->Owner().GetComponent<engine::Renderer>())
          r->SetSharedMaterial(renderer->SharedMaterial());
      engine::Destroy(*decal, DecalSeconds);
    }
  }
  if (particleDestroy) {
    if (engine::SceneObject* effect =
            engine.Instantiate(particleDestroy, at, engine::Quat::Identity())) {
      engine::Vec3 p = effect->GetTransform().Position();
      effect->GetTransform().SetPosition({p.x, 1, p.z});
    }
  }
  if (ZRGameManager::HasInstance())
    ZRGameManager::Instance()->AddCoin(engine::Random::Range(1, maxCoins));
  // Read before the count: the last one completes the level.
  const Level* level =
      ZRGameManager::HasInstance() ? ZRGameManager::Instance()->CurrentGameLevel() : nullptr;
  const int distance = level ? level->DistanceLevel() : 0;
  CountDestroyed();
  // The boss battle's player grows by this wall's share of the level.
  if (ZRBossBattle::Instance && distance > 0)
    ZRBossBattle::Instance->AddMassPlayer(1.0f / static_cast<float>(distance));
}

void Wall::Move() {
  // False until Init has run, so a wall that is not set up stays where it is.
  if (!isMove) return;
  AdvanceSlowed(defaultSpeed);
}

void Wall::Collision(engine::SceneObject& other) {
  if (!Owner().ActiveInHierarchy()) return;
  if (other.CompareTag("Fire")) {
    if (auto* fire = other.GetComponent<VSFire>()) {
      // A red shot on a blue wall heals it by the same amount that a blue shot would take away.
      Damage(fire->color == color ? TypeDamage::Damage : TypeDamage::Heal, fire->damage);
      fire->Deactivate();
    } else {
      // Without VSFire there is no colour or damage to read, so the projectile is used up and the
      // wall is unchanged.
      other.SetActive(false);
    }
  } else if (other.CompareTag("Tank")) {
    // Two walls may reach the tanks in one step: the level is lost once.
    if (ZRGameManager::CurrentState() == GameplayState::Game)
      ZRGameManager::Instance()->SetGameplayState(GameplayState::Lose);
    // Dead is not called here, so this wall pays no coins and is not counted.
    Owner().SetActive(false);
  }
}

}  // namespace vs
