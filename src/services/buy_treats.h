#pragma once
// Treat packs bought in the store.

#include <memory>
#include <string>

#include "platform/object.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace pv {

class BuyTreats : public Behaviour {
 public:
  // Kept for the app run: the connection outlives the menu scene.
  static store::StoreController* m_StoreController;
  static store::ExtensionProvider* m_StoreExtensionProvider;
  static const std::string productID50k;
  static const std::string productID300k;
  static const std::string productID700k;
  Ref<GameObject> treatsNotification;
  Ref<GameObject> buy50, buy300, buy700;
  Ref<Button> Button50, Button300, Button700;

  void start() override;
  const char* className() const override { return "BuyTreats"; }

  void InitializePurchasing();
  void Buy50k();
  void Buy300k();
  void Buy700k();

  // The store's answers. The store keeps the first listener it was given for
  // the whole app run, so these work without any object of an earlier visit
  // of the menu: the notice is looked up in the scene that is loaded now.
  static void OnInitialized(store::StoreController* controller, store::ExtensionProvider* extensions);
  static void OnInitializeFailed(store::InitializationFailureReason error);
  static store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& args);
  static void OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason failureReason);

  // Forgets the connection (tests start a fresh app run).
  static void resetForTests();

 private:
  static bool IsInitialized();
  void BuyProductID(const std::string& productId);
};

}  // namespace pv
