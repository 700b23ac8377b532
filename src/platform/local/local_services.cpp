/*
 * Implements the local store, rewarded videos and friend picker, the dialogs that ask the player
 * about them, and the accessors that choose between these services and an override. A request is
 * parked in its service's pending state; answer(), called by a dialog button or by other code,
 * takes it out, closes the dialog and posts the outcome to the engine, so a requester does not
 * hear the result inside its own call. The dialogs hang under one shared host object that outlives
 * scene changes. That host's update also drives LocalStore::pump, which offers confirmed purchases
 * again when the listener left them pending.
 */
#include "platform/local/local_services.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "platform/engine.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/input_log.h"
#include "platform/log.h"
#include "platform/navigation.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace pv {

namespace store {
// The switch has no default, so a compiler can warn when an enumerator is added without a name;
// the final return covers values outside the enumeration.
const char* name(InitializationFailureReason r) {
  switch (r) {
    case InitializationFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case InitializationFailureReason::NoProductsAvailable:
      return "NoProductsAvailable";
    case InitializationFailureReason::AppNotKnown:
      return "AppNotKnown";
  }
  return "Unknown";
}

namespace {
// The search list for parsePurchaseFailureReason: a reason left out here would have a name but
// could not be parsed back.
constexpr PurchaseFailureReason allReasons[] = {
    PurchaseFailureReason::PurchasingUnavailable, PurchaseFailureReason::ExistingPurchasePending,
    PurchaseFailureReason::ProductUnavailable,    PurchaseFailureReason::SignatureInvalid,
    PurchaseFailureReason::UserCancelled,         PurchaseFailureReason::PaymentDeclined,
    PurchaseFailureReason::DuplicateTransaction,  PurchaseFailureReason::Unknown};
}

// These spellings are also what parsePurchaseFailureReason matches and what LocalStore::answer
// puts in its input log entry, so changing one changes both.
const char* name(PurchaseFailureReason r) {
  switch (r) {
    case PurchaseFailureReason::PurchasingUnavailable:
      return "PurchasingUnavailable";
    case PurchaseFailureReason::ExistingPurchasePending:
      return "ExistingPurchasePending";
    case PurchaseFailureReason::ProductUnavailable:
      return "ProductUnavailable";
    case PurchaseFailureReason::SignatureInvalid:
      return "SignatureInvalid";
    case PurchaseFailureReason::UserCancelled:
      return "UserCancelled";
    case PurchaseFailureReason::PaymentDeclined:
      return "PaymentDeclined";
    case PurchaseFailureReason::DuplicateTransaction:
      return "DuplicateTransaction";
    case PurchaseFailureReason::Unknown:
      return "Unknown";
  }
  return "Unknown";
}

// Inverse of name(), found by comparing the text with the name of each listed reason. The match is
// exact: "UserCancelled" is found, "usercancelled" gives nullopt.
std::optional<PurchaseFailureReason> parsePurchaseFailureReason(const std::string& text) {
  for (auto r : allReasons)
    if (text == name(r)) return r;
  return std::nullopt;
}
}  // namespace store

namespace ads {
const char* name(ShowResult r) {
  switch (r) {
    case ShowResult::Failed:
      return "Failed";
    case ShowResult::Skipped:
      return "Skipped";
    case ShowResult::Finished:
      return "Finished";
  }
  return "Unknown";
}
}  // namespace ads

namespace local {

namespace {
// Read afresh at each request and answer; switching it neither opens nor closes a dialog for a
// request already waiting.
bool interactiveMode = false;
std::unique_ptr<LocalStore> theStore;
std::unique_ptr<LocalAds> theAds;
std::unique_ptr<LocalSocial> theSocial;

void post(std::function<void()> call) { Engine::current().post(std::move(call)); }

// ---- The stand-ins' own objects: a kept-alive host with a top canvas. ----

class ServicesHost : public Behaviour {
 public:
  const char* className() const override { return "LocalServices"; }
  void update() override { localStore().pump(); }
};

// Slides a picture and counts down in place of a video. When the time is up it swaps Skip for
// Close but does not end the ad: that takes a call to LocalAds::answer, from a button or
// elsewhere.
class VideoPlayer : public Behaviour {
 public:
  const char* className() const override { return "LocalVideo"; }
  float length = 5;
  float shown = 0;
  Ref<Text> countdown;
  Ref<GameObject> picture;
  Ref<GameObject> closeButton;
  Ref<GameObject> skipButton;
  void update() override {
    shown += Time::unscaledDeltaTime();
    // Moves right at 120 units a second and jumps back after 600: at 2 s the offset is 240, so x
    // is -60; at 5 s it wraps to -300 again.
    if (picture)
      picture->getComponent<RectTransform>()->anchoredPosition.x =
          -300 + (static_cast<int>(shown * 120) % 600);
    float left = length - shown;
    // Adding one after truncation keeps the count from reaching zero while time remains: 4.2 s
    // left shows 5, and 0.3 s shows 1.
    if (countdown)
      countdown->text =
          left > 0 ? "Video ends in " + std::to_string(static_cast<int>(left) + 1) : "Thanks for watching!";
    if (left <= 0) {
      if (closeButton) closeButton->setActive(true);
      if (skipButton) skipButton->setActive(false);
      // Skip is inactive from here on and Navigation::reachable rejects inactive objects, so Back
      // has to be pointed at Close.
      if (auto* keys = gameObject()->getComponent<DialogKeys>()) keys->back = closeButton;
    }
  }
};

Ref<GameObject> host;

// Reuses the live host or builds another if it is gone or destroyed, so it can be called whenever
// a host is needed. LocalStore::initialize calls it too, because without a host nothing would run
// pump().
GameObject* hostObject() {
  if (GameObject* h = host.get(); h && !h->destroyed()) return h;
  GameObject* h = createObject("LocalServices");
  h->addComponent<Canvas>()->sortOrder = 100;
  h->addComponent<ServicesHost>();
  // pump() notices a new scene from this object's update, so the host has to survive the change of
  // scene.
  dontDestroyOnLoad(h);
  host = Ref<GameObject>(h);
  return h;
}

// Both anchors get the same point, so the rectangle has a fixed size and does not stretch with its
// parent.
RectTransform* placeRect(GameObject* g, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
  auto* rt = g->addComponent<RectTransform>();
  rt->anchorMin = rt->anchorMax = anchor;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

GameObject* panel(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, Color c,
                  float radius = 18) {
  GameObject* g = createObject(name, parent);
  placeRect(g, pos, size);
  auto* img = g->addComponent<Image>();
  img->color = c;
  img->cornerRadius = radius;
  return g;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
            int fontSize, Color c) {
  GameObject* g = createObject(name, parent);
  placeRect(g, pos, size);
  auto* t = g->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = c;
  return t;
}

Button* button(GameObject* parent, const std::string& name, const std::string& text, Vec2 pos, Vec2 size,
               Color face, std::function<void()> onClick) {
  GameObject* g = panel(parent, name, pos, size, face, 14);
  auto* b = g->addComponent<Button>();
  b->addListener(std::move(onClick));
  label(g, "Text", text, {0, 0}, size, 26, Color::white())->bold = true;
  return b;
}

// A full-screen dimmed backdrop with a card; returns the card.
GameObject* dialog(const std::string& name, Vec2 size) {
  GameObject* root = panel(hostObject(), name, {0, 0}, {1280, 720}, {0.05f, 0.04f, 0.10f, 0.80f}, 0);
  return panel(root, "Card", {0, 0}, size, {0.99f, 0.95f, 0.88f, 1});
}

// Looks at the host without creating one, so with no dialog open, as when headless, this does
// nothing. The name must match the one the show function gave the backdrop.
void closeDialog(const std::string& name) {
  if (GameObject* h = host.get())
    if (GameObject* d = h->find(name)) destroy(d);
}

constexpr Color ink{0.20f, 0.15f, 0.25f, 1};
constexpr Color good{0.35f, 0.75f, 0.40f, 1};
constexpr Color bad{0.90f, 0.35f, 0.35f, 1};
constexpr Color neutral{0.45f, 0.45f, 0.55f, 1};

// What the player is asked to buy: the game's packs by their contents, anything else by its identifier.
std::string productTitle(const std::string& productId) {
  if (productId == "50k_treats") return "a pack of 50 000 treats";
  if (productId == "300k_treats") return "a pack of 300 000 treats";
  if (productId == "700k_treats") return "a pack of 700 000 treats";
  return "\"" + productId + "\"";
}

// The buttons carry no product identifier: they answer whatever is at the front of the store's
// queue. The dialog must therefore be opened for the front purchase, as both callers do.
void showStoreDialog(const std::string& productId) {
  GameObject* card = dialog("StoreDialog", {640, 360});
  label(card, "Title", "Local store", {0, 130}, {600, 50}, 34, ink)->bold = true;
  label(card, "Question",
        "Buy " + productTitle(productId) + "?\nNothing is charged: this store runs on this device.", {0, 40},
        {600, 110}, 24, ink);
  Button* buy = button(card, "ConfirmPurchaseButton", "Buy", {-200, -110}, {170, 70}, good,
                       [] { (void)localStore().answer(LocalStore::Answer::Approve); });
  Button* cancel = button(card, "CancelPurchaseButton", "Cancel", {0, -110}, {170, 70}, neutral,
                          [] { (void)localStore().answer(LocalStore::Answer::Cancel); });
  // dialog() returns the card, so its parent is the backdrop, the object closeDialog destroys; the
  // key bindings go away with it.
  auto* keys = card->parent()->addComponent<DialogKeys>();
  // Tells Navigation that this is a real dialog: Up and Down no longer reach the run's buttons,
  // and a keyboard or pad player starts with the confirm button focused.
  keys->dialog = true;
  keys->confirm = Ref<GameObject>(buy->gameObject());
  keys->back = Ref<GameObject>(cancel->gameObject());
  button(card, "FailPurchaseButton", "Fail", {200, -110}, {170, 70}, bad, [] {
    (void)localStore().answer(LocalStore::Answer::Fail, store::PurchaseFailureReason::PaymentDeclined);
  });
}

void showVideo() {
  GameObject* root = panel(hostObject(), "VideoDialog", {0, 0}, {1280, 720}, {0.02f, 0.02f, 0.05f, 1}, 0);
  auto* player = root->addComponent<VideoPlayer>();
  GameObject* pic = createObject("Picture", root);
  placeRect(pic, {0, 40}, {220, 220});
  auto* img = pic->addComponent<Image>();
  img->sprite = Sprite{"ui_paw", {1, 1}, ""};
  img->raycastTarget = false;
  player->picture = Ref<GameObject>(pic);
  label(root, "Title", "A short video from our sponsor", {0, 290}, {1000, 60}, 34, Color::white());
  player->countdown = Ref<Text>(label(root, "Countdown", "", {0, -150}, {600, 50}, 30, Color::white()));
  Button* skip = button(root, "SkipVideoButton", "Skip", {520, 300}, {180, 64}, neutral,
                        [] { (void)localAds().answer(ads::ShowResult::Skipped); });
  player->skipButton = Ref<GameObject>(skip->gameObject());
  Button* close = button(root, "CloseVideoButton", "Close", {0, -250}, {220, 70}, good,
                         [] { (void)localAds().answer(ads::ShowResult::Finished); });
  // VideoPlayer::update activates it once the countdown is over.
  close->gameObject()->setActive(false);
  player->closeButton = Ref<GameObject>(close->gameObject());
  // Esc skips while it plays; once it is over Enter and Esc close it.
  auto* keys = root->addComponent<DialogKeys>();
  keys->dialog = true;
  // While Close is inactive it cannot be reached, so Confirm with nothing focused moves the focus
  // instead of closing the video.
  keys->confirm = player->closeButton;
  keys->back = player->skipButton;
}

void showFriendPicker() {
  GameObject* card = dialog("FriendPicker", {700, 600});
  label(card, "Title", "Invite friends who don't play yet", {0, 250}, {660, 50}, 30, ink)->bold = true;
  auto friends = LocalSocial::friends();
  // Entry i of picked and of names belongs to the same row. Both are shared with the Send handler,
  // which runs after this function has returned; it reads the toggles before answer() destroys the
  // dialog they live in.
  auto picked = std::make_shared<std::vector<Toggle*>>();
  auto names = std::make_shared<std::vector<std::string>>();
  int shown = 0;
  for (auto& f : friends) {
    // The card has room for eight rows, 48 units apart: the last is at 180 - 7 * 48 = -156, above
    // the buttons at -250. Further friends are not offered.
    if (shown == 8) break;
    GameObject* row = createObject("Friend" + std::to_string(shown), card);
    placeRect(row, {0, 180.0f - shown * 48.0f}, {560, 42});
    picked->push_back(row->addComponent<Toggle>());
    names->push_back(f);
    // Just the label is shortened, at 40 bytes rather than 40 characters; names holds the full
    // identifier, which is what gets sent.
    std::string display = f.size() > 40 ? cutBetweenCharacters(f, 40) + "..." : f;
    Text* t = label(row, "Label", display, {30, 0}, {500, 42}, 24, ink);
    t->alignment = Text::Align::Left;
    ++shown;
  }
  Button* send = button(card, "SendInvitesButton", "Send", {-120, -250}, {200, 70}, good, [picked, names] {
    // With nothing ticked this stays an empty list, which answer() treats as a completed request,
    // unlike the nullopt that Cancel passes.
    std::vector<std::string> ids;
    for (size_t i = 0; i < picked->size(); ++i)
      if ((*picked)[i]->isOn()) ids.push_back((*names)[i]);
    (void)localSocial().answer(ids);
  });
  Button* cancel = button(card, "CancelInvitesButton", "Cancel", {120, -250}, {200, 70}, neutral,
                          [] { (void)localSocial().answer(std::nullopt); });
  auto* keys = card->parent()->addComponent<DialogKeys>();
  keys->dialog = true;
  keys->confirm = Ref<GameObject>(send->gameObject());
  keys->back = Ref<GameObject>(cancel->gameObject());
}
}  // namespace

void setInteractive(bool on) { interactiveMode = on; }
bool interactive() { return interactiveMode; }

// ---- Store ----

void LocalStore::initialize(std::shared_ptr<store::StoreListener> listener,
                            const store::ConfigurationBuilder& config) {
  // The argument may have been moved from here, so the code below uses listener_.
  if (!listener_) listener_ = std::move(listener);  // the first listener keeps answering
  hostObject();
  // The reason is copied, not cleared, so further initialisations fail as well until
  // failInitialization(std::nullopt) is called.
  if (initFailure_) {
    auto reason = *initFailure_;
    auto l = listener_;
    post([l, reason] { l->OnInitializeFailed(reason); });
    return;
  }
  products_.clear();
  // The store-specific identifier is made from the game's own: "50k_treats" becomes
  // "local.50k_treats". answer() and confirmUnknown() build theirs the same way.
  for (auto& [id, type] : config.products) products_.push_back({{id, "local." + id, type}, true});
  initialized_ = true;
  auto l = listener_;
  // This object is both the controller and the extension provider. The captured shared pointer
  // keeps the listener alive until the call runs.
  post([this, l] { l->OnInitialized(this, this); });
}

// Returns null for an unknown identifier. The pointer leads into products_, which initialize()
// rebuilds, so it must not be kept across another initialisation.
const store::Product* LocalStore::withId(const std::string& id) const {
  for (auto& p : products_)
    if (p.definition.id == id) return &p;
  return nullptr;
}

// Queues the identifier alone; answer() looks the product up again. A dialog opens here only if
// the queue was empty: a second purchase waits until answer() has dealt with the first and shows
// the next.
void LocalStore::initiatePurchase(const store::Product& product) {
  pending_.push_back(product.definition.id);
  if (interactive() && pending_.size() == 1) showStoreDialog(product.definition.id);
}

Result<> LocalStore::answer(Answer a, store::PurchaseFailureReason reason) {
  // Made before the check below, so an answer that finds nothing waiting makes an entry too. The
  // reason is included for a failure alone.
  InputLog::Entry input("store", a == Answer::Approve ? std::vector<std::string>{"approve"}
                                 : a == Answer::Cancel
                                     ? std::vector<std::string>{"cancel"}
                                     : std::vector<std::string>{"fail", store::name(reason)});
  if (pending_.empty()) return fail("no purchase is waiting for an answer");
  // Copied out because pop_front destroys the queued string.
  std::string id = pending_.front();
  pending_.pop_front();
  closeDialog("StoreDialog");
  if (interactive() && !pending_.empty()) showStoreDialog(pending_.front());
  const store::Product* p = withId(id);
  // The identifier may not be among products_, so a consumable is made up for it rather than
  // dropping the answer. It is a copy, since the posted calls outlive this function.
  store::Product product = p ? *p : store::Product{{id, "local." + id, store::ProductType::Consumable}, true};
  auto l = listener_;
  if (!l) return {};
  switch (a) {
    case Answer::Approve:
      deliver(product);
      break;
    case Answer::Cancel:
      post([l, product] { l->OnPurchaseFailed(product, store::PurchaseFailureReason::UserCancelled); });
      break;
    case Answer::Fail:
      post([l, product, reason] { l->OnPurchaseFailed(product, reason); });
      break;
  }
  return {};
}

// Goes past the queue straight to deliver(), so no purchase needs to be waiting, and an unfinished
// one is offered again like any other.
void LocalStore::confirmUnknown(const std::string& productId) {
  deliver({{productId, "local." + productId, store::ProductType::Consumable}, true});
}

// Offers a confirmed purchase to the listener. If the reply is Pending, the product is kept and
// the current scene noted, which makes pump() hold off until the active scene differs; with any
// other reply it is finished.
void LocalStore::deliver(const store::Product& product) {
  auto l = listener_;
  if (!l) return;
  post([this, l, product] {
    store::PurchaseEventArgs args{product};
    if (l->ProcessPurchase(args) == store::PurchaseProcessingResult::Pending) {
      unfinished_.push_back(product);
      sceneOfLastTry_ = Engine::current().activeScene();
    }
  });
}

// Left pending in scene A, a purchase costs one comparison a frame there; once B is active,
// everything unfinished is offered again. If it is still pending, B becomes the noted scene.
void LocalStore::pump() {
  if (unfinished_.empty() || Engine::current().activeScene() == sceneOfLastTry_) return;
  // The list is emptied before delivering because the posted calls may add to it again. Until they
  // run it stays empty, so another pump() cannot offer the same purchase twice.
  auto again = std::move(unfinished_);
  unfinished_.clear();
  for (auto& p : again) deliver(p);
}

// ---- Rewarded video ----

bool LocalAds::isReady(const std::string& placementId) const {
  if (placementId != "rewardedVideo") return false;
  // Until setReady() is called, videos are ready in the window and not ready headless; after that
  // its value decides. A video already being shown makes the answer false either way.
  return ready_.value_or(interactive()) && !pending_;
}

void LocalAds::show(const std::string& placementId, const ads::ShowOptions& options) {
  // A non-empty pending_ is what marks a video as showing, so a request without a callback could
  // not be tracked.
  if (!options.resultCallback) return;
  if (!isReady(placementId)) {
    // Copied because options may be gone when the posted call runs. A request made during a video
    // ends up here, while the first video goes on undisturbed.
    auto cb = options.resultCallback;
    post([cb] { cb(ads::ShowResult::Failed); });
    return;
  }
  pending_ = options.resultCallback;
  if (interactive()) showVideo();
}

void LocalAds::setReady(bool ready) {
  InputLog::Entry input("ad", {ready ? "ready" : "notready"});
  ready_ = ready;
}

Result<> LocalAds::answer(ads::ShowResult result) {
  InputLog::Entry input("ad", {result == ads::ShowResult::Finished  ? "finished"
                               : result == ads::ShowResult::Skipped ? "skipped"
                                                                    : "failed"});
  if (!pending_) return fail("no video is being shown");
  auto cb = std::move(pending_);
  // A moved-from std::function has an unspecified state, and pending_ doubles as the showing flag,
  // so it is cleared explicitly. This happens before the callback runs, which lets the callback
  // ask for another video.
  pending_ = nullptr;
  closeDialog("VideoDialog");
  post([cb, result] { cb(result); });
  return {};
}

// ---- Social network ----

void LocalSocial::init(std::function<void()> onInitComplete, std::function<void(bool)> onGameShown) {
  onGameShown_ = std::move(onGameShown);
  // Completion is reported even when failure was requested; the caller has to check
  // isInitialized() to tell the two apart.
  initialized_ = !failInit_;
  if (onInitComplete) post(std::move(onInitComplete));
}

// Takes effect at once, without a dialog or a posted answer, whatever permissions are asked for.
void LocalSocial::logInWithReadPermissions(const std::vector<std::string>& permissions) {
  (void)permissions;
  loggedIn_ = true;
  Debug::log("Signed in to the local friend list");
}

void LocalSocial::logOut() {
  loggedIn_ = false;
  Debug::log("Signed out of the local friend list");
}

void LocalSocial::appRequest(const std::string& message, const std::vector<std::string>& filters,
                             std::function<void(const social::AppRequestResult&)> callback) {
  (void)message;
  (void)filters;  // every local friend is someone who does not play yet
  if (pending_) {
    // One picker at a time: a second request fails at once.
    post([callback] { callback(social::AppRequestResult{std::nullopt, true}); });
    return;
  }
  pending_ = std::move(callback);
  if (interactive()) {
    // Called directly, before the picker appears; answer() gives the matching true when the picker
    // closes in interactive mode.
    if (onGameShown_) onGameShown_(false);
    showFriendPicker();
  }
}

// An empty list yields cancelled = false with no recipients; nullopt yields cancelled = true. The
// identifiers are passed on as given, without a check against friends().
Result<> LocalSocial::answer(std::optional<std::vector<std::string>> picked) {
  std::vector<std::string> words{picked ? "picked" : "cancel"};
  if (picked) words.insert(words.end(), picked->begin(), picked->end());
  InputLog::Entry input("invite", std::move(words));
  if (!pending_) return fail("no friend picker is open");
  auto cb = std::move(pending_);
  pending_ = nullptr;
  closeDialog("FriendPicker");
  if (interactive() && onGameShown_) onGameShown_(true);
  social::AppRequestResult result;
  result.cancelled = !picked;
  result.to = std::move(picked);
  post([cb, result] { cb(result); });
  return {};
}

std::vector<std::string> LocalSocial::friends() {
  std::vector<std::string> out;
  std::unordered_set<std::string> seen;
  fileio::ReadError error = fileio::ReadError::None;
  const auto file = Files::dataPath("friends.txt");
  auto text = fileio::readPlainFile(file, kMaxFriendsFileBytes, &error);
  // A missing file is an ordinary case and stays silent; any other read failure is logged. Both
  // end with the built-in list.
  if (!text && error != fileio::ReadError::Missing)
    Debug::logWarning("Friends not read (" + text.why() + "); the built-in list is used");
  // Only the start of a line can become an identifier.
  std::string_view rest = text ? std::string_view(*text) : std::string_view();
  // Walks the text through views, copying one line at a time. A last line without a newline is
  // read too, and the loop ends early once enough different friends are found.
  while (!rest.empty() && out.size() < kMaxFriends) {
    const auto nl = rest.find('\n');
    std::string_view lineView = rest.substr(0, nl);
    rest = nl == std::string_view::npos ? std::string_view() : rest.substr(nl + 1);
    // A very long line is not copied whole. The few bytes past the limit let cutBetweenCharacters
    // see whether the cut falls inside a character.
    std::string line(lineView.substr(0, kMaxFriendIdBytes + 8));
    // Trailing blanks are trimmed before the cut, so with a limit of 128 a 128-byte identifier
    // followed by a carriage return survives intact. A clipped copy is not trimmed, as its end is
    // not the line's end.
    if (lineView.size() <= kMaxFriendIdBytes + 8)
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    line = cutBetweenCharacters(line, kMaxFriendIdBytes);
    // Duplicates are judged after the cut, so two long lines that shorten to the same text count
    // as one friend. Blank lines are skipped.
    if (!line.empty() && seen.insert(line).second) out.push_back(std::move(line));
  }
  // Also reached when the file was read but held nothing except blank lines.
  if (out.empty())
    out = {"mia.whiskers", "leo.pawson", "luna.meowington", "oscar.furr", "nala.tabby", "milo.purrs"};
  return out;
}

// For "aé" (bytes 61 C3 A9) and a limit of 2, the byte at index 2 is a continuation, so end drops
// to 1, where C3 starts the character, and "a" is returned. A limit of 3 returns the text
// unchanged.
std::string cutBetweenCharacters(const std::string& text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  std::size_t end = maxBytes;
  // Back off over continuation bytes (10xxxxxx) to the start of the character.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

// Created on first use; the reference holds until resetLocalServices() destroys the object.
LocalStore& localStore() {
  if (!theStore) theStore = std::make_unique<LocalStore>();
  return *theStore;
}
LocalAds& localAds() {
  if (!theAds) theAds = std::make_unique<LocalAds>();
  return *theAds;
}
LocalSocial& localSocial() {
  if (!theSocial) theSocial = std::make_unique<LocalSocial>();
  return *theSocial;
}

// References obtained from the accessors end here, and the next call to each makes a new object.
// The host is just forgotten, so the next hostObject() builds another; overrides set below are not
// touched.
void resetLocalServices() {
  theStore.reset();
  theAds.reset();
  theSocial.reset();
  host = nullptr;
}

}  // namespace local

// ---- The services in use: the stand-ins unless something else is set. ----

namespace {
// Null means the local service is used. Shared ownership keeps an override alive while it is
// installed.
std::shared_ptr<store::PurchasingService> storeOverride;
std::shared_ptr<ads::AdService> adsOverride;
std::shared_ptr<social::SocialNetwork> socialOverride;
}  // namespace

// Chosen anew at each call, so a reference kept from earlier does not follow a later
// setPurchasing(). While an override is set, this does not create the local store.
store::PurchasingService& store::purchasing() {
  return storeOverride ? *storeOverride : static_cast<PurchasingService&>(local::localStore());
}
// Passing null goes back to the local store. The previous override is released here and destroyed
// if nobody else holds it.
void store::setPurchasing(std::shared_ptr<PurchasingService> s) { storeOverride = std::move(s); }

ads::AdService& ads::advertisement() {
  return adsOverride ? *adsOverride : static_cast<AdService&>(local::localAds());
}
void ads::setAdvertisement(std::shared_ptr<AdService> s) { adsOverride = std::move(s); }

social::SocialNetwork& social::network() {
  return socialOverride ? *socialOverride : static_cast<SocialNetwork&>(local::localSocial());
}
void social::setNetwork(std::shared_ptr<SocialNetwork> s) { socialOverride = std::move(s); }

}  // namespace pv
