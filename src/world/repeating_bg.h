#pragma once
// Makes the two background strips take turns: a strip that has left the
// screen jumps to the right end of its twin.

#include "platform/object.h"

namespace pv {

class RepeatingBg : public Behaviour {
 public:
  const char* className() const override { return "RepeatingBg"; }
  void start() override;
  void update() override;
  float horizontalLength() const { return BGHorizontalLength; }

 private:
  float BGHorizontalLength = 18;
};

}  // namespace pv
