/*
 * Declares the contract between the game and a purchase back end: abstract classes for both sides
 * and the plain data that passes between them. The game fills a ConfigurationBuilder and hands it,
 * with a StoreListener, to the service from purchasing(). The listener is given a StoreController
 * in OnInitialized, or a reason in OnInitializeFailed.
 */
#pragma once
// In-app purchases of consumable products, as the game uses them. Answers
// come back later, on the main thread, through the listener.

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pv::store {

enum class ProductType { Consumable, NonConsumable, Subscription };

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };

enum class PurchaseFailureReason {
  PurchasingUnavailable,
  ExistingPurchasePending,
  ProductUnavailable,
  SignatureInvalid,
  UserCancelled,
  PaymentDeclined,
  DuplicateTransaction,
  Unknown
};

const char* name(InitializationFailureReason r);
const char* name(PurchaseFailureReason r);
// The optional keeps text that cannot be read apart from the reason Unknown, which is a value of
// its own.
std::optional<PurchaseFailureReason> parsePurchaseFailureReason(const std::string& text);

struct ProductDefinition {
  std::string id;
  std::string storeSpecificId;
  ProductType type = ProductType::Consumable;
};

struct Product {
  ProductDefinition definition;
  bool availableToPurchase = true;
};

struct PurchaseEventArgs {
  Product purchasedProduct;
};

enum class PurchaseProcessingResult { Complete, Pending };

class StoreController {
 public:
  virtual ~StoreController() = default;
  // The product with this identifier, or null.
  virtual const Product* withId(const std::string& id) const = 0;
  // Returns nothing, because the outcome reaches the listener later as ProcessPurchase or
  // OnPurchaseFailed.
  virtual void initiatePurchase(const Product& product) = 0;
};

class ExtensionProvider {
 public:
  virtual ~ExtensionProvider() = default;
};

class StoreListener {
 public:
  virtual ~StoreListener() = default;
  virtual void OnInitialized(StoreController* controller, ExtensionProvider* extensions) = 0;
  virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
  virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
  virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason failureReason) = 0;
};

struct ConfigurationBuilder {
  // Kept in the order added; a repeated id is stored twice, since addProduct() does not look for
  // duplicates.
  std::vector<std::pair<std::string, ProductType>> products;
  // Returns the builder itself so that calls can be chained: addProduct(a, t).addProduct(b, t)
  // leaves two entries.
  ConfigurationBuilder& addProduct(const std::string& id, ProductType type) {
    products.emplace_back(id, type);
    return *this;
  }
};

class PurchasingService {
 public:
  virtual ~PurchasingService() = default;
  // The service keeps the listener and answers it from now on.
  virtual void initialize(std::shared_ptr<StoreListener> listener, const ConfigurationBuilder& config) = 0;
};

PurchasingService& purchasing();
void setPurchasing(std::shared_ptr<PurchasingService> service);

}  // namespace pv::store
