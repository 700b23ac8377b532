/*
 * Sells treat packs through the platform store and credits them to the saved progress. start()
 * asks for a connection if there is none and wires the buttons; a tap goes through BuyProductID to
 * the store, which answers later through Listener and the static handlers. OnInitialized sets the
 * two shared store pointers, and BuyProductID starts no purchase until both are there. Treats are
 * added in ProcessPurchase, not at the tap, and they are saved before the purchase is reported
 * Complete.
 */
#include "services/buy_treats.h"

#include "data/data_controller.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace pv {

store::StoreController* BuyTreats::m_StoreController = nullptr;
store::ExtensionProvider* BuyTreats::m_StoreExtensionProvider = nullptr;
const std::string BuyTreats::productID50k = "50k_treats";
const std::string BuyTreats::productID300k = "300k_treats";
const std::string BuyTreats::productID700k = "700k_treats";

namespace {
// Forwards to static functions and holds no pointer to a BuyTreats, so the store can keep it after
// the menu object that created it is gone.
class Listener : public store::StoreListener {
 public:
  void OnInitialized(store::StoreController* c, store::ExtensionProvider* e) override {
    BuyTreats::OnInitialized(c, e);
  }
  void OnInitializeFailed(store::InitializationFailureReason r) override { BuyTreats::OnInitializeFailed(r); }
  store::PurchaseProcessingResult ProcessPurchase(const store::PurchaseEventArgs& a) override {
    return BuyTreats::ProcessPurchase(a);
  }
  void OnPurchaseFailed(const store::Product& p, store::PurchaseFailureReason r) override {
    BuyTreats::OnPurchaseFailed(p, r);
  }
};

// The notice of the menu that is loaded now: "Canvas" → "GetMoreTreatsPanel" →
// "TreatsNotification", or null when no menu is loaded.
GameObject* findNotice() {
  for (auto* root : Engine::current().roots()) {
    if (root->name != "Canvas") continue;
    GameObject* panel = root->find("GetMoreTreatsPanel");
    // The first root named "Canvas" settles the search: if the panel is not under it, the result
    // is null and later roots are not tried.
    return panel ? panel->find("TreatsNotification") : nullptr;
  }
  return nullptr;
}

// Prefers a Text on the notice itself, then the first one among its children. A null notice gives
// null, so callers can pass the result of findNotice() straight in.
Text* noticeText(GameObject* notice) {
  if (!notice) return nullptr;
  if (auto* t = notice->getComponent<Text>()) return t;
  auto texts = notice->getComponentsInChildren<Text>();
  return texts.empty() ? nullptr : texts.front();
}

// One row per product. The amount stands twice, as the number credited and inside the message, so
// both have to change together.
struct Pack {
  const std::string* id;
  int treats;
  const char* notice;
};
// The rows keep the addresses of the product ids, not copies, so the table and addProduct work
// from the same strings.
const Pack packs[] = {{&BuyTreats::productID50k, 50000, "Congrats! You have received 50000 treats!"},
                      {&BuyTreats::productID300k, 300000, "Congrats! You have received 300000 treats!"},
                      {&BuyTreats::productID700k, 700000, "Congrats! You have received 700000 treats!"}};
}  // namespace

void BuyTreats::start() {
  // The pointers are static, so a later visit of the menu finds the connection of the first one
  // and does not ask again.
  if (!m_StoreController) InitializePurchasing();
  Button50 = Ref<Button>(buy50->getComponent<Button>());
  Button300 = Ref<Button>(buy300->getComponent<Button>());
  Button700 = Ref<Button>(buy700->getComponent<Button>());
  // The listeners hold a Ref and look the object up at each tap; once it is gone, get() gives null
  // and the tap does nothing.
  Ref<BuyTreats> self(this);
  Button50->addListener([self] {
    if (auto* b = self.get()) b->Buy50k();
  });
  Button300->addListener([self] {
    if (auto* b = self.get()) b->Buy300k();
  });
  Button700->addListener([self] {
    if (auto* b = self.get()) b->Buy700k();
  });
}

void BuyTreats::InitializePurchasing() {
  if (IsInitialized()) return;
  store::ConfigurationBuilder builder;
  // Consumable lets the same pack be bought again and again; a non-consumable product could be
  // bought only once per account.
  builder.addProduct(productID50k, store::ProductType::Consumable);
  builder.addProduct(productID300k, store::ProductType::Consumable);
  builder.addProduct(productID700k, store::ProductType::Consumable);
  store::purchasing().initialize(std::make_shared<Listener>(), builder);
}

bool BuyTreats::IsInitialized() {
  return m_StoreController != nullptr && m_StoreExtensionProvider != nullptr;
}

void BuyTreats::Buy50k() { BuyProductID(productID50k); }
void BuyTreats::Buy300k() { BuyProductID(productID300k); }
void BuyTreats::Buy700k() { BuyProductID(productID700k); }

// Only opens the purchase. A missing connection, an unknown id or an unavailable product ends in a
// log line, and the player's balance is not touched on any path here.
void BuyTreats::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    Debug::log("BuyProductID FAIL. Not initialized.");
  } else {
    const store::Product* product = m_StoreController->withId(productId);
    if (!product || !product->availableToPurchase) {
      Debug::log(
          "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    } else {
      Debug::log("Purchasing product asychronously: '" + product->definition.id + "'");
      m_StoreController->initiatePurchase(*product);
    }
  }
  // Logged after every attempt, also when the store was not ready or the product was refused, so
  // the event counts taps on a pack and not sales.
  analytics().logEvent(
      AnalyticsNames::selectContent,
      {{AnalyticsNames::contentType, std::string("BuyTreats")}, {AnalyticsNames::itemId, productId}});
}

void BuyTreats::OnInitialized(store::StoreController* controller, store::ExtensionProvider* extensions) {
  Debug::log("OnInitialized: PASS");
  m_StoreController = controller;
  m_StoreExtensionProvider = extensions;
}

void BuyTreats::OnInitializeFailed(store::InitializationFailureReason error) {
  Debug::log(std::string("OnInitializeFailed InitializationFailureReason:") + store::name(error));
}

store::PurchaseProcessingResult BuyTreats::ProcessPurchase(const store::PurchaseEventArgs& args) {
  GameObject* notice = findNotice();
  Text* text = noticeText(notice);
  // All three are checked before anything is credited, so a Pending answer leaves the balance
  // unchanged and the treats are not counted twice when the store delivers the same purchase
  // again.
  if (!notice || !text || !DataController::instance) {
    // No menu to show it in: leave the purchase open with the store.
    return store::PurchaseProcessingResult::Pending;
  }
  const std::string& id = args.purchasedProduct.definition.id;
  for (const Pack& pack : packs) {
    if (id == *pack.id) {
      DataController::instance->treats = saturatingAdd(DataController::instance->treats, pack.treats);
      // The save comes before Complete is returned: that answer tells the store the goods are
      // delivered, and it need not offer the purchase again.
      DataController::instance->saveToFile();
      text->text = pack.notice;
      notice->setActive(true);
      break;
    }
  }
  Debug::log("ProcessPurchase: PASS. Product: '" + id + "'");
  return store::PurchaseProcessingResult::Complete;
}

void BuyTreats::OnPurchaseFailed(const store::Product& product, store::PurchaseFailureReason failureReason) {
  Debug::log("OnPurchaseFailed: FAIL. Product: '" + product.definition.storeSpecificId +
             "', PurchaseFailureReason: " + store::name(failureReason));
  GameObject* notice = findNotice();
  Text* text = noticeText(notice);
  // This covers a missing notice too, since noticeText(nullptr) is null; the setActive call below
  // relies on it.
  if (!text) return;
  // Makes room for the longer message. The size stays at 16 on this Text until
  // TreatsNotice::clear() puts its own fontSize back.
  text->fontSize = 16;
  text->text = std::string("Purchase failed for the following reason: ") + store::name(failureReason);
  notice->setActive(true);
}

void BuyTreats::resetForTests() {
  m_StoreController = nullptr;
  m_StoreExtensionProvider = nullptr;
}

}  // namespace pv
