/*
 * Keeps the card hidden until the run is over, then fills it once with the item kinds that took
 * the most lives and a tip about the first of them. The late update hands the cat's counts to
 * costliest, which filters, sorts and cuts them to the number of rows the card has, and tipOf
 * chooses the text for the top entry. The result stays in shown_, which the debug fields read too.
 */
#include "run/lives_lost_card.h"

#include <algorithm>

#include "cat/cat.h"
#include "data/item_kinds.h"
#include "run/game_control.h"

namespace pv {

namespace {

// The place in the table serves as tie-breaker. A name that is not in the table gets the table's
// size and so sorts after every listed kind with the same lives.
size_t tableOrder(const std::string& name) {
  const std::vector<ItemKind>& kinds = itemKinds();
  for (size_t i = 0; i < kinds.size(); ++i)
    if (name == kinds[i].name) return i;
  return kinds.size();
}

}  // namespace

std::vector<std::pair<std::string, std::string>> LivesLostCard::debugFields() const {
  std::string shown;
  for (const auto& [kind, lives] : shown_)
    shown += (shown.empty() ? "" : ", ") + kind + " " + std::to_string(lives);
  return {{"livesLostTo", shown}};
}

std::vector<std::pair<std::string, int>> LivesLostCard::costliest(
    const std::map<std::string, int>& livesLostTo, size_t n) {
  std::vector<std::pair<std::string, int>> out;
  for (const auto& [kind, lives] : livesLostTo)
    if (lives > 0) out.emplace_back(kind, lives);
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    if (a.second != b.second) return a.second > b.second;
    return tableOrder(a.first) < tableOrder(b.first);
  });
  if (out.size() > n) out.resize(n);
  return out;
}

std::string LivesLostCard::tipOf(const std::string& kind, int lives, int wetLightningLives) const {
  // Half the lives is enough: 2 wet ones of 4 give the wet tip (4 >= 4), 1 of 3 does not (2 < 3).
  if (kind == "Lightning" && !wetLightningTip.empty() && 2 * wetLightningLives >= lives)
    return wetLightningTip;
  auto it = tipFor.find(kind);
  return it == tipFor.end() ? "" : it->second;
}

void LivesLostCard::start() {
  if (card) card->setActive(false);
}

void LivesLostCard::lateUpdate() {
  GameControl* run = GameControl::instance;
  bool over = run && run->gameOver;
  if (!over) {
    if (card && card->activeSelf()) card->setActive(false);
    return;
  }
  // Nothing sets filled_ back, so the card is filled once per object, even when there is no cat to
  // read and it stays hidden.
  if (filled_) return;
  // The run is over: what the cat counted is final.
  filled_ = true;
  shown_ = cat ? costliest(cat->livesLostTo(), rows.size()) : std::vector<std::pair<std::string, int>>{};
  if (card) card->setActive(!shown_.empty());
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& r = rows[i];
    bool used = i < shown_.size();
    if (r.row) r.row->setActive(used);
    if (!used) continue;
    const auto& [kind, lives] = shown_[i];
    const ItemKind* row = itemKindNamed(kind);
    // The count is checked first because at() throws for a missing key; a kind without a picture
    // gets an empty sprite.
    if (r.picture) r.picture->sprite = pictureOf.count(kind) ? pictureOf.at(kind) : Sprite{};
    if (r.backing) r.backing->sprite = backingOf.count(kind) ? backingOf.at(kind) : Sprite{};
    // A kind that is unknown or has an empty title is shown by its plain name.
    if (r.line)
      r.line->text = std::string(row && *row->title ? row->title : kind.c_str()) + ": " +
                     std::to_string(lives) + (lives == 1 ? " life" : " lives");
  }
  if (tip) {
    std::string line =
        shown_.empty() ? ""
                       : tipOf(shown_[0].first, shown_[0].second, cat ? cat->livesLostToWetLightning() : 0);
    tip->text = line;
    tip->gameObject()->setActive(!line.empty());
  }
}

}  // namespace pv
