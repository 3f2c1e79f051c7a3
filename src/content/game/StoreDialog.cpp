#include "content/game/StoreDialog.hpp"

#include <string>

#include "content/game/GameLook.hpp"
#include "content/game/GameUiKit.hpp"
#include "content/game/Texts.hpp"
#include "engine/Engine.hpp"
#include "engine/Time.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiObjects.hpp"

namespace content::game {

namespace {

using namespace engine;
using namespace engine::ui;

constexpr Color kStoreShade{0.02f, 0.03f, 0.08f, 0.75f};
constexpr Color kStoreCard = Color::FromRgb(0xf4f6fb);
constexpr Color kStoreInk = Color::FromRgb(0x1c2740);

// The buttons find the one dialog when pressed.
void AnswerStoreDialog(services::DesktopStore::Answer answer) {
  if (auto* dialog = Engine::Get().FindObjectOfType<StoreDialog>(true)) dialog->Answer(answer);
}

StoreDialog& BuildStoreDialog() {
  SceneObject& canvas = CreateCanvas(StoreDialog::CanvasName, StoreDialog::SortingOrder,
                                     &Engine::Get().PersistentScene());
  auto* dialog = canvas.AddComponent<StoreDialog>();
  SceneObject& panel = Container(canvas.GetTransform(), "StorePanel");
  Backdrop(panel.GetTransform(), "Shade", kStoreShade);
  Image& card =
      Panel(panel.GetTransform(), "Card", {0.5f, 0.5f}, {600, 640}, {0, 0}, kStoreCard, 30);
  card.raycastTarget = false;
  Transform& c = card.GetTransform();
  Label(c, "Store", "DESKTOP STORE", 26, {.anchor = {0.5f, 1}, .size = {560, 40}, .pos = {0, -24}},
        Color::FromRgb(0x6b7a99), FontWeight::Regular)
      .shadow = false;
  Text& title = Label(c, "Title", "", 46, {.anchor = {0.5f, 1}, .size = {560, 70}, .pos = {0, -74}},
                      kStoreInk);
  title.shadow = false;
  Text& description =
      Label(c, "Description", "", 26, {.anchor = {0.5f, 1}, .size = {540, 120}, .pos = {0, -150}},
            Color::FromRgb(0x3a4766), FontWeight::Regular);
  description.shadow = false;
  Text& price =
      Label(c, "Price", "", 58, {.anchor = {0.5f, 0.5f}, .size = {400, 80}, .pos = {0, 10}},
            Color::FromRgb(0x1f8f45));
  price.shadow = false;
  using Answer = services::DesktopStore::Answer;
  TextButton(
      c, "StoreBuyButton", "BUY", {0.5f, 0}, {520, 100}, {0, 160}, palette::kGreen,
      [] { AnswerStoreDialog(Answer::Buy); }, 40);
  TextButton(
      c, "StoreCancelButton", "CANCEL", {0.5f, 0}, {270, 86}, {-140, 40}, Color::FromRgb(0x8a94ab),
      [] { AnswerStoreDialog(Answer::Cancel); }, 30);
  TextButton(
      c, "StoreFailButton", "FAIL (TEST)", {0.5f, 0}, {270, 86}, {140, 40}, palette::kRedButton,
      [] { AnswerStoreDialog(Answer::Fail); }, 26);
  // The notice: a pill above the lobby's buttons, clear of the dialog's card.
  Image& notice = Panel(canvas.GetTransform(), "StoreNotice", {0.5f, 0.5f}, {620, 90}, {0, -420},
                        kStoreInk, 26);
  notice.raycastTarget = false;
  dialog->noticeText = &Label(notice.GetTransform(), "Text", "", 28,
                              {.anchor = {0.5f, 0.5f}, .size = {600, 80}, .pos = {0, 0}});
  dialog->notice = &notice.Owner();
  notice.Owner().SetActive(false);
  dialog->panel = &panel;
  dialog->title = &title;
  dialog->description = &description;
  dialog->price = &price;
  panel.SetActive(false);
  return *dialog;
}

}  // namespace

void StoreDialog::Open(const std::weak_ptr<services::DesktopStore>& store,
                       const services::DesktopStore::DialogRequest& request) {
  if (!Engine::Exists()) return;
  StoreDialog* dialog = Engine::Get().FindObjectOfType<StoreDialog>(true);
  if (!dialog) dialog = &BuildStoreDialog();
  // Replaced on each Open, so an answer goes to the store that asked last. The weak pointer does
  // not keep that store alive.
  dialog->store = store;
  if (dialog->title) dialog->title->text = Tr(request.title);
  if (dialog->description) dialog->description->text = Tr(request.description);
  // Shown as the request gives it, while the title and description go through translation.
  if (dialog->price) dialog->price->text = request.priceString;
  if (dialog->panel) dialog->panel->SetActive(true);
}

void StoreDialog::Answer(services::DesktopStore::Answer answer) {
  if (panel) panel->SetActive(false);
  if (auto s = store.lock()) s->AnswerDialog(answer);
  // A payment that failed says so: the dialog closing alone reads like a purchase made.
  if (answer == services::DesktopStore::Answer::Fail)
    ShowNotice("The payment failed. Nothing was bought.");
}

void StoreDialog::ShowNotice(const std::string& english) {
  if (!Engine::Exists()) return;
  StoreDialog* dialog = Engine::Get().FindObjectOfType<StoreDialog>(true);
  if (!dialog) dialog = &BuildStoreDialog();
  if (dialog->noticeText) dialog->noticeText->text = Tr(english);
  if (dialog->notice) dialog->notice->SetActive(true);
  dialog->noticeLeft_ = NoticeSeconds;
}

void StoreDialog::Update() {
  if (noticeLeft_ <= 0) return;
  // Real time: the notice goes away over a paused game too.
  noticeLeft_ -= Time::UnscaledDeltaTime();
  if (noticeLeft_ <= 0 && notice) notice->SetActive(false);
}

}  // namespace content::game
