// How a purchase ends is said on screen: a payment that failed, and a thank-you for a donation
// delivered, each for a few seconds over the game.
#include <gtest/gtest.h>

#include <memory>

#include "content/GameSceneFixture.hpp"
#include "content/game/MonetisationUi.hpp"
#include "content/game/StoreDialog.hpp"
#include "engine/ui/Text.hpp"
#include "monetisation/TovuPurchaseProcessor.hpp"

namespace content_test {
namespace {

using content::game::StoreDialog;

class StoreNotice : public GameSceneWorld {
 protected:
  void SetUp() override { OpenGame(); }
  StoreDialog* Dialog() { return world.Engine().FindObjectOfType<StoreDialog>(true); }
  bool NoticeShown() { return Dialog() && Dialog()->notice && Dialog()->notice->ActiveSelf(); }
};

TEST_F(StoreNotice, AFailedPaymentSaysSoAndTheNoticeGoesAfterAFewSeconds) {
  StoreDialog::Open(std::weak_ptr<services::DesktopStore>(), {"Support the game", "", "$0.99"});
  ASSERT_TRUE(Dialog());
  EXPECT_FALSE(NoticeShown());
  Dialog()->Answer(services::DesktopStore::Answer::Cancel);
  EXPECT_FALSE(NoticeShown()) << "a cancel needs no word";
  StoreDialog::Open(std::weak_ptr<services::DesktopStore>(), {"Support the game", "", "$0.99"});
  Dialog()->Answer(services::DesktopStore::Answer::Fail);
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(Dialog()->noticeText->text, "The payment failed. Nothing was bought.");
  Shot("store-payment-failed");
  world.StepSeconds(StoreDialog::NoticeSeconds + 0.2);
  EXPECT_FALSE(NoticeShown());
}

TEST_F(StoreNotice, ADeliveredDonationThanksThePlayer) {
  services::Product donation;
  donation.definition.id = content::game::kDonateProductId;
  tovu::TovuPurchaseProcessor* processor = nullptr;
  for (auto* p : world.Engine().FindObjectsOfType<tovu::TovuPurchaseProcessor>())
    if (p->purchaseKey == donation.definition.id) processor = p;
  ASSERT_TRUE(processor);
  EXPECT_TRUE(processor->Purchase(donation)) << "delivered, so the purchase is confirmed";
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(Dialog()->noticeText->text, "Thank you for supporting the game!");
  Shot("store-donation-thanks");
}

}  // namespace
}  // namespace content_test
