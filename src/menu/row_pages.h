#pragma once
// Rows that stay where the shop puts them but are too close together for a
// finger: the phone layout shows every other row of each column at a time,
// so each row's touch area can grow into the room of the hidden ones. Two
// page buttons turn between the pages.

#include <string>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/ref.h"
#include "platform/ui.h"

namespace pv {

class RowPages : public Behaviour {
 public:
  std::vector<Ref<GameObject>> rows;  // in the shop's order, a column after another
  int rowsPerColumn = 7;
  int pages = 2;
  int page = 0;
  Ref<Button> previousButton, nextButton;

  const char* className() const override { return "RowPages"; }
  std::vector<std::pair<std::string, std::string>> debugFields() const override;
  void start() override { show(); }
  void lateUpdate() override { show(); }

  void previousPage();
  void nextPage();
  // Whether row i is on the page shown.
  bool onPage(int i) const;

 private:
  void show();
};

}  // namespace pv
