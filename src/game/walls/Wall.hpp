#pragma once
// A coloured wall with hit points. A projectile of its own colour damages it and shrinks it; any
// other colour heals it and makes it grow. Destroyed it pays coins, leaves a decal and counts
// towards the level's completion; reaching a tank it loses the level.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/Engine.hpp"
#include "engine/Ref.hpp"
#include "engine/SceneObject.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/WorldText.hpp"
#include "game/gameplay/GameplayTypes.hpp"
#include "game/walls/Essence.hpp"

namespace vs {

class Wall : public Essence {
 public:
  enum class TypeDamage : std::int32_t { Damage = 0, Heal = 1 };

  // Damage effects stay on this long (game seconds).
  static constexpr float DamageEffectSeconds = 3;
  static constexpr float DecalSeconds = 3;
  // Growth per heal and shrink per hit, on each axis.
  static constexpr float ScaleStep = 0.1f;

  engine::Ref<engine::ui::WorldText> textHeals;   // shows the hit points
  engine::Ref<engine::ui::WorldText> textSymbol;  // the colour's symbol, for play without colours
  float defaultSpeed = 1;
  int defaultHeals = 1;
  // The largest scale healing may grow the wall to (its lane's width over its own); 0: no cap.
  float maxGrowth = 0;
  engine::TemplateRef decalTemplate;
  engine::Ref<engine::SceneObject> particleDamage;
  engine::Ref<engine::SceneObject> particleHeal;
  engine::TemplateRef textDamage;  // floating "+n" / "-n" label
  // The wall's special ability: its template, and the instance once the wall has its colour.
  engine::TemplateRef ability;
  engine::Ref<engine::SceneObject> abilityInstance;
  std::shared_ptr<engine::Material> redMaterial;
  std::shared_ptr<engine::Material> blueMaterial;
  std::shared_ptr<engine::Material> yellowMaterial;
  int maxCoins = 4;  // exclusive upper bound of the coin payout
  engine::Ref<engine::Renderer> renderer;
  engine::TemplateRef particleDestroy;

  int Heals() const { return heals; }
  // Shows the value; 0 or less destroys the wall.
  void SetHeals(int value);
  bool IsMove() const { return isMove; }
  void SetIsMove(bool value) { isMove = value; }
  VSColor Color() const { return color; }
  // Takes the colour's material.
  void SetColorValue(VSColor value);

  // A wall made (while a level is laid out) has its damage label made ready too, one for each
  // wall there is: a heal reaching every wall at once then finds them all waiting.
  void Awake() override;
  // Besides moving: the damage effects whose time is up go off.
  void Update() override;
  void OnDisable() override;
  void Init() override;
  void Damage(TypeDamage typeDamage, int damage);
  // Takes the lane's colour and starts the wall's ability.
  void SetColor(VSColor value);
  void Dead();

  void Move() override;
  void Collision(engine::SceneObject& other) override;

 private:
  // The hit's or the heal's effect on, and off again DamageEffectSeconds later.
  void ShowDamageEffect(TypeDamage typeDamage);
  void ShowLabel(char sign, int amount);
  // Where damage labels go: the UI's spawn layer, or null when there is none.
  static engine::Transform* LabelParent();

  // When the effects shown so far go off, soonest first (game time). Each hit's end takes down
  // whatever shows then, a later hit's effect too, as a player has always seen it.
  std::vector<double> effectEnds_;
  int heals = 0;
  bool isMove = false;
  VSColor color = VSColor::Blue;
};

std::string_view ToString(Wall::TypeDamage type);

}  // namespace vs
